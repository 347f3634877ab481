// Music and Sounds on the real courts: mute at load by the stored switches, and the
// play/pause that "MusicSettings" and "SoundSettings" apply.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/court.h"
#include "platform/audio/source.h"
#include "platform/prefs/prefs.h"
#include "platform/prefs/store.h"
#include "ui/music.h"
#include "ui/sounds.h"

using court::Court;

TEST(CourtMusic, StoredSwitchesMuteAtLoadAndMessagesPauseOrPlay) {
  struct Case {
    const char* music;  // stored before the program starts; "" for never stored
    bool muted;
    const char* settings;  // what "MusicSettings" asks of the source
  };
  const Case cases[] = {{"", false, "play "}, {"ON", false, "play "}, {"OFF", true, "pause"}, {"off", false, "play "}};
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.music);
    const std::string keep = court::makeTempDir();
    court::Options o;
    o.prefsPath = keep + "/prefs.sqlite";
    if (*tc.music) eng::PrefsStore::open(o.prefsPath, [](const std::string&) {})->setString("Music", tc.music);
    {
      Court c("PlayMode", "", o);
      eng::ObjRef courtObj = c.e().findWithTag("Court");
      ASSERT_TRUE(courtObj);
      ASSERT_NE(courtObj->getComponent<Music>(), nullptr);
      auto* source = courtObj->getComponent<eng::AudioSource>();
      ASSERT_NE(source, nullptr);
      EXPECT_EQ(source->mute, tc.muted);
      c.run(1);
      const std::string who = "\"" + courtObj->name() + "\"";
      const size_t before = c.records({"audio", who, tc.settings}).size();
      courtObj->sendMessage("MusicSettings");
      EXPECT_EQ(c.records({"audio", who, tc.settings}).size(), before + 1);
      EXPECT_EQ(source->mute, tc.muted);  // the settings leave the mute switch alone
      EXPECT_EQ(c.logCount("Music Settings"), 1);
    }
    std::filesystem::remove_all(keep);
  }
}

TEST(CourtMusic, SoundsFollowsTheSoundSwitchWhenEnabled) {
  Court c("PlayMode");
  c.run(1);
  struct Case {
    const char* sound;
    bool muted;
    const char* settings;
  };
  const Case cases[] = {{"OFF", true, "pause"}, {"ON", false, "play fx"}, {"", false, "play fx"}};
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.sound);
    eng::Prefs::setString("Sound", tc.sound);
    eng::GameObject& o = c.e().createObject(std::string("Effects") + tc.sound);
    auto& src = o.addComponent<eng::AudioSource>();
    src.clip = eng::AudioClip("fx");
    o.addComponent<Sounds>();  // created during play: its enable hook applies the switch
    EXPECT_EQ(src.mute, tc.muted);
    o.sendMessage("SoundSettings");
    EXPECT_EQ(c.records({"audio", "\"" + o.name() + "\"", tc.settings}).size(), 1u);
  }
  EXPECT_EQ(c.logCount("Sound Settings"), 3);
  // Without an audio source on its object the switch is a missing reference.
  c.e().createObject("Silent").addComponent<Music>();
  EXPECT_EQ(c.logCount("Error in enable of Music on \"Silent\""), 1);
}
