// The sound and music switches of the settings window: images, stored values, music.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/audio/source.h"
#include "platform/core/game_object.h"
#include "platform/prefs/prefs.h"
#include "ui/main_menu.h"
#include "support/menu_layout.h"

namespace {

using namespace uitest;

// In the settings window's draw list: the sound switch, then the music switch, last.
constexpr size_t kSoundCmd = 13, kMusicCmd = 14;

struct Key {
  const char* name;
  eng::Vec2 at;
  size_t cmd;
  bool music;
};
const Key kSound{"Sound", menu::kSoundSwitch, kSoundCmd, false};
const Key kMusic{"Music", menu::kMusicSwitch, kMusicCmd, true};

struct Case {
  Key key;
  std::optional<std::string> stored;  // nothing: never written
  const char* shownAtStart;
  const char* storedAtStart;
  const char* shownAfterPress;
  const char* storedAfterPress;
};

TEST(SwitchRule, ImageAndStoredValueFromEveryKindOfValue) {
  std::vector<Case> cases;
  for (const Key& k : {kSound, kMusic}) {
    cases.push_back({k, std::nullopt, "on", "ON", "off", "OFF"});
    cases.push_back({k, "", "on", "ON", "off", "OFF"});
    cases.push_back({k, "ON", "on", "ON", "off", "OFF"});
    cases.push_back({k, "OFF", "off", "OFF", "on", "ON"});
    cases.push_back({k, "maybe", "off", "maybe", "off", "maybe"});  // left alone
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key.name) + " stored as " + (c.stored ? "\"" + *c.stored + "\"" : "nothing"));
    Game::Options o;
    if (c.stored) o.prefs.push_back({c.key.name, *c.stored});
    Game g(o);
    eng::AudioSource& music = *g.engine().find("Menu")->getComponent<eng::AudioSource>();
    const bool mutedAtStart = music.mute;
    g.tap(menu::kSettings);
    EXPECT_EQ(eng::Prefs::getString(c.key.name), c.storedAtStart);
    EXPECT_EQ(g.drawList().at(c.key.cmd).texture.name(), c.shownAtStart);

    g.tap(c.key.at);
    // Stored at once; the new image shows from the next pass on.
    EXPECT_EQ(eng::Prefs::getString(c.key.name), c.storedAfterPress);
    EXPECT_EQ(g.drawList().at(c.key.cmd).texture.name(), c.shownAtStart);
    g.run(1);
    EXPECT_EQ(g.drawList().at(c.key.cmd).texture.name(), c.shownAfterPress);

    // Only the music switch touches the menu music, and never its mute switch.
    EXPECT_EQ(g.logCount("Music Settings"), c.key.music ? 1 : 0);
    EXPECT_EQ(music.mute, mutedAtStart);
    EXPECT_EQ(music.isPlaying(), c.key.music ? std::string(c.storedAfterPress) != "OFF" : true);
  }
}

TEST(SwitchRule, MusicSwitchPressedTwiceComesBackOn) {
  Game g({.prefs = {{"Music", "ON"}}});
  eng::AudioSource& music = *g.engine().find("Menu")->getComponent<eng::AudioSource>();
  g.tap(menu::kSettings);
  const struct {
    const char* stored;
    bool playing;
  } after[] = {{"OFF", false}, {"ON", true}};
  for (const auto& a : after) {
    g.tap(menu::kMusicSwitch);
    EXPECT_EQ(eng::Prefs::getString("Music"), a.stored);
    EXPECT_EQ(music.isPlaying(), a.playing);
  }
  g.run(1);
  EXPECT_EQ(g.drawList().at(kMusicCmd).texture.name(), "on");
  EXPECT_EQ(g.logCount("Music Settings"), 2);
}

}  // namespace
