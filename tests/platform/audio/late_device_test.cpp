// The sound device that opens on a thread of its own: nothing reaches it before it is
// taken, and then what every source was told so far, in order.
#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

#include "platform/audio/late_device.h"

namespace {

using eng::AudioDevice;
using eng::LateAudio;

// The sound card's side, the outer edge: every call written down, ids from 100 on.
class RecordingDevice : public AudioDevice {
 public:
  explicit RecordingDevice(std::vector<std::string>& calls) : calls_(calls) {}
  int createSource(const std::string& owner) override {
    calls_.push_back("create " + owner + " " + std::to_string(next_));
    return next_++;
  }
  void destroySource(int s) override { note("destroy", s); }
  void play(int s, const std::string& clip, bool loop) override { note("play " + clip + (loop ? " loop" : ""), s); }
  void pause(int s) override { note("pause", s); }
  void stop(int s) override { note("stop", s); }
  void playOneShot(int s, const std::string& clip) override { note("once " + clip, s); }
  void setVolume(int s, float v) override { note("volume " + std::to_string(int(v * 100)), s); }
  void setMute(int s, bool m) override { note(m ? "mute" : "unmute", s); }
  void suspend(bool on) override { calls_.push_back(on ? "suspend" : "resume"); }

 private:
  void note(const std::string& what, int s) { calls_.push_back(what + " " + std::to_string(s)); }
  std::vector<std::string>& calls_;
  int next_ = 100;
};

// A device whose opening waits for the test to let it finish.
struct Opening {
  std::promise<std::string> answer;  // "" to open, else why not
  std::vector<std::string> calls, log;
  std::vector<std::string> made;  // the answers Make was given

  void begin(LateAudio& audio, bool onThread = true) {
    auto open = [this](const LateAudio::Log& anyThread) {
      anyThread("audio: opening");
      return answer.get_future().get();
    };
    auto make = [this](const std::string& why, const LateAudio::Log&) -> std::unique_ptr<AudioDevice> {
      made.push_back(why);
      if (!why.empty()) return nullptr;
      return std::make_unique<RecordingDevice>(calls);
    };
    audio.begin(open, make, [this](const std::string& l) { log.push_back(l); }, onThread);
  }
};

TEST(LateAudio, WhatSourcesWereToldBeforeTheDeviceOpenedReachesItOnceTaken) {
  Opening o;
  auto audio = std::make_unique<LateAudio>();
  // Told before the opening has even begun (the game's first scene is made beside the window).
  const int music = audio->createSource("Menu");
  audio->setVolume(music, 0.5f);
  audio->play(music, "musicMenu", true);
  EXPECT_FALSE(audio->take());
  audio->settle();  // nothing to wait for yet
  o.begin(*audio);
  const int click = audio->createSource("Button");
  audio->playOneShot(click, "click");  // dropped: heard late it would be out of place
  audio->setMute(click, true);
  const int paused = audio->createSource("Crowd");
  audio->play(paused, "cheer", false);
  audio->pause(paused);
  const int stopped = audio->createSource("Horn");
  audio->play(stopped, "horn", false);
  audio->stop(stopped);
  const int gone = audio->createSource("Gone");
  audio->play(gone, "x", true);
  audio->destroySource(gone);
  audio->suspend(true);
  // Still opening: nothing taken, nothing heard, and the opener's line waits.
  EXPECT_FALSE(audio->take());
  EXPECT_EQ(audio->opened(), nullptr);
  EXPECT_TRUE(o.calls.empty());
  o.answer.set_value("");
  audio->settle();
  EXPECT_NE(audio->opened(), nullptr);
  EXPECT_EQ(o.log, (std::vector<std::string>{"audio: opening"}));
  const std::vector<std::string> handed = {
      "create Menu 100",   "volume 50 100",   "unmute 100", "play musicMenu loop 100",
      "create Button 101", "volume 100 101",  "mute 101",   "create Crowd 102",
      "volume 100 102",    "unmute 102",      "play cheer 102", "pause 102",
      "create Horn 103",   "volume 100 103",  "unmute 103", "suspend"};
  EXPECT_EQ(o.calls, handed);
  // From now on each call goes straight through, under the device's own ids.
  o.calls.clear();
  audio->playOneShot(click, "click");
  audio->pause(music);
  const int late = audio->createSource("Late");
  audio->play(late, "whistle", false);
  audio->destroySource(click);
  EXPECT_TRUE(audio->take());
  EXPECT_EQ(o.calls, (std::vector<std::string>{"once click 101", "pause 100", "create Late 104", "play whistle 104",
                                               "destroy 101"}));
  EXPECT_EQ(o.made, (std::vector<std::string>{""}));
}

TEST(LateAudio, ADeviceThatWouldNotOpenLeavesTheGameSilentAndItsLinesReachTheLog) {
  for (const bool onThread : {true, false}) {
    Opening o;
    if (!onThread) o.answer.set_value("no card");  // opened at once, on this thread
    auto audio = std::make_unique<LateAudio>();
    o.begin(*audio, onThread);
    const int s = audio->createSource("Menu");
    audio->play(s, "musicMenu", true);
    EXPECT_TRUE(o.log.empty()) << onThread;  // lines wait for the thread that plays
    if (onThread) {
      EXPECT_FALSE(audio->take());
      o.answer.set_value("no card");
    }
    audio->settle();
    EXPECT_EQ(o.made, (std::vector<std::string>{"no card"})) << onThread;
    EXPECT_EQ(o.log, (std::vector<std::string>{"audio: opening"})) << onThread;
    EXPECT_EQ(audio->opened(), nullptr) << onThread;
    audio->play(s, "musicMenu", true);  // silent, and harmless
    audio->destroySource(s);
    EXPECT_TRUE(audio->take()) << onThread;
    EXPECT_TRUE(o.calls.empty()) << onThread;
  }
}

TEST(LateAudio, ADeviceOpenedButNeverTakenIsStillMadeSoThatItCloses) {
  Opening o;
  {
    auto audio = std::make_unique<LateAudio>();
    o.begin(*audio);
    audio->createSource("Menu");
    o.answer.set_value("");
  }
  EXPECT_EQ(o.made, (std::vector<std::string>{""}));
  EXPECT_TRUE(o.calls.empty());  // made to be closed, told nothing
  EXPECT_TRUE(o.log.empty());
}

}  // namespace
