/*
 * Plays generated sine tones through SdlAudio and checks the outcome from SDL_mixer's side:
 * channel volumes, pause flags, the music stream and the mixed samples. The fixture writes three
 * WAV files to a scratch folder, opens the audio on it and gathers log lines. Its tests create
 * sources, drive them by id and ask which channels or stream they hold. The mixer's state and the
 * environment belong to the whole process, so a test that sets a hook or a driver variable undoes
 * it at the end. The last two tests open the device themselves because they choose the driver.
 */
#include <gtest/gtest.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/decode_budget.h"
#include "platform/sdl/sdl_audio.h"
#include "support/render_env.h"

namespace {

using namespace eng;

// A mono 16-bit sine tone as a WAV file.
void writeTone(const std::filesystem::path& path, float seconds) {
  // Two bytes a sample: 3 seconds make 66150 samples and 132300 bytes.
  const std::uint32_t rate = 22050, samples = std::uint32_t(float(rate) * seconds), bytes = samples * 2;
  std::ofstream out(path, std::ios::binary);
  // Both helpers write the host's own byte order, which is the order WAV uses when the host is
  // little-endian.
  auto u32 = [&out](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&out](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk and 8
  // for the data chunk's header give 36, plus the samples.
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  // The format chunk's 16 bytes follow in fixed order: PCM, one channel, sample rate, bytes per
  // second, bytes per frame, bits per sample. The rate and the two byte figures must agree with
  // the samples written below.
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(bytes);
  // The peak of 8000 stays well above the 1000 that heardSound() waits for, even at a quarter of
  // the volume, where it is about 2000.
  for (std::uint32_t i = 0; i < samples; ++i)
    u16(std::uint16_t(std::int16_t(8000 * std::sin(float(i) * 0.06f))));
}

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The environment has to be set before the device is opened, because SDL picks its audio
    // driver from it.
    bbtest::headlessEnvironment();
    dir_ = bbtest::scratchDir("audio");
    writeTone(dir_ / "tone.wav", 3.f);
    writeTone(dir_ / "music.wav", 8.f);  // over half a megabyte once converted to stereo
    writeTone(dir_ / "song.wav", 7.f);
    audio_ = SdlAudio::open([this](const std::string& l) { log_.push_back(l); }, dir_.string());
    // On failure the first log line tells why. A fatal failure in SetUp skips the test's body, but
    // TearDown still runs.
    ASSERT_NE(audio_, nullptr) << (log_.empty() ? "" : log_[0]);
  }
  void TearDown() override {
    // The audio is closed before the folder its clips came from is deleted.
    audio_.reset();
    std::filesystem::remove_all(dir_);
  }

  // Every channel the source sounds on carries `volume`.
  void expectChannelVolume(int source, int volume) {
    // A volume of -1 asks without changing anything. With no playing channel the loop checks
    // nothing, so callers first assert how many there are.
    for (int ch : audio_->playingChannels(source)) EXPECT_EQ(Mix_Volume(ch, -1), volume) << "channel " << ch;
  }

  std::filesystem::path dir_;
  std::vector<std::string> log_;
  // Declared last and so destroyed first: its log callback points back at `log_`, which must still
  // exist.
  std::unique_ptr<SdlAudio> audio_;
};

// The looping clip and two one-shots give the first source three voices, and the other source is
// the control that must stay at full volume. Half volume is 64 of MIX_MAX_VOLUME's 128.
TEST_F(AudioTest, VolumeAndMuteReachEveryPlayingVoiceOfTheSourceOnly) {
  const int music = audio_->createSource("court"), other = audio_->createSource("hoop");
  audio_->play(music, "tone", true);
  audio_->playOneShot(music, "tone");
  audio_->playOneShot(music, "tone");
  audio_->playOneShot(other, "tone");
  ASSERT_EQ(audio_->playingChannels(music).size(), 3u);
  ASSERT_EQ(audio_->playingChannels(other).size(), 1u);

  audio_->setVolume(music, 0.5f);
  expectChannelVolume(music, MIX_MAX_VOLUME / 2);
  expectChannelVolume(other, MIX_MAX_VOLUME);
  audio_->setMute(music, true);
  expectChannelVolume(music, 0);
  // A one-shot started while muted is silent too.
  audio_->playOneShot(music, "tone");
  ASSERT_EQ(audio_->playingChannels(music).size(), 4u);
  expectChannelVolume(music, 0);
  audio_->setMute(music, false);
  // Unmuting brings back the 0.5 set earlier, not full volume, so mute and volume are kept apart.
  // The one-shot started in silence must come up to it as well.
  expectChannelVolume(music, MIX_MAX_VOLUME / 2);
}

TEST_F(AudioTest, PlayRestartsTheOwnClipAndStopLeavesOneShotsRunning) {
  const int s = audio_->createSource("menu");
  audio_->play(s, "tone", true);
  audio_->play(s, "tone", true);
  EXPECT_EQ(audio_->playingChannels(s).size(), 1u) << "the own clip has one voice";
  audio_->pause(s);
  const std::vector<int> own = audio_->playingChannels(s);
  ASSERT_EQ(own.size(), 1u) << "a paused clip keeps its channel";
  EXPECT_TRUE(Mix_Paused(own[0]));
  // Playing after a pause must clear the pause too, or the restarted clip would sit silent on its
  // channel.
  audio_->play(s, "tone", false);
  ASSERT_EQ(audio_->playingChannels(s).size(), 1u);
  EXPECT_FALSE(Mix_Paused(audio_->playingChannels(s)[0]));
  audio_->playOneShot(s, "tone");
  audio_->stop(s);
  EXPECT_EQ(audio_->playingChannels(s).size(), 1u) << "the one-shot plays on";
  // stop() ended the own clip alone, whereas destroying the source must silence its one-shots as
  // well.
  audio_->destroySource(s);
  EXPECT_TRUE(audio_->playingChannels(s).empty());
}

TEST_F(AudioTest, ASuspendPausesEverythingAndTheResumeLeavesWhatTheGameHadPaused) {
  const int music = audio_->createSource("court"), menu = audio_->createSource("menu");
  audio_->play(music, "tone", true);
  audio_->playOneShot(music, "tone");
  audio_->play(menu, "tone", true);
  audio_->pause(menu);  // the game's own pause (music switched off)
  // The channels are noted before the suspend, so that the last check can show the same voices
  // went on in place instead of being started anew.
  const std::vector<int> sounding = audio_->playingChannels(music);
  const int paused = audio_->playingChannels(menu).at(0);
  ASSERT_EQ(sounding.size(), 2u);
  audio_->suspend(true);
  for (int ch : sounding) EXPECT_TRUE(Mix_Paused(ch)) << "channel " << ch;
  audio_->suspend(false);
  for (int ch : sounding) EXPECT_FALSE(Mix_Paused(ch)) << "channel " << ch;
  EXPECT_TRUE(Mix_Paused(paused));
  EXPECT_EQ(audio_->playingChannels(music), sounding);
}

TEST_F(AudioTest, OneShotsOverlapBeyondTheFirstChannels) {
  const int s = audio_->createSource("crowd");
  // SDL_mixer starts with eight channels, so 40 overlapping one-shots need more to be allocated.
  // The empty log shows that none was reported as dropped.
  for (int i = 0; i < 40; ++i) audio_->playOneShot(s, "tone");
  EXPECT_EQ(audio_->playingChannels(s).size(), 40u);
  EXPECT_TRUE(log_.empty());
}

TEST_F(AudioTest, AMissingClipIsLoggedOnceAndPlaysNothing) {
  const int s = audio_->createSource("floor");
  audio_->play(s, "no_such_clip", false);
  audio_->playOneShot(s, "no_such_clip");
  EXPECT_TRUE(audio_->playingChannels(s).empty());
  // Two failed requests, one through play and one through playOneShot, share a single log line, so
  // a clip asked for again and again cannot fill the log.
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_NE(log_[0].find("no_such_clip"), std::string::npos);
}

// The loudest sample the mixer has put out since `reset`, from its post-mix hook.
std::atomic<int> loudest{0};
// Runs on the mixer's thread, which is why `loudest` is atomic. `len` is in bytes and a sample
// takes two, left and right alike. Widening to int first lets -32768 have an absolute value.
void SDLCALL listen(void*, Uint8* stream, int len) {
  const auto* s = reinterpret_cast<const std::int16_t*>(stream);
  int peak = loudest.load();
  for (int i = 0; i < len / 2; ++i) peak = std::max(peak, std::abs(int(s[i])));
  loudest = peak;
}

// Waits for the mixer's thread to mix some sound, with a ceiling against a hang only.
bool heardSound() {
  // Starting from zero makes the wait depend on sound mixed from here on, not on an earlier peak.
  loudest = 0;
  const auto ceiling = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (loudest < 1000 && std::chrono::steady_clock::now() < ceiling)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return loudest >= 1000;
}

TEST_F(AudioTest, ALongOwnClipStreamsAndOnlyOneSourceStreamsAtATime) {
  const int menu = audio_->createSource("menu"), court = audio_->createSource("court");
  struct Case {
    int source;
    const char* clip;
    bool streams;
    std::size_t channels;
  };
  // A short clip plays whole on a channel; the first long one streams; a second long one,
  // while the stream is taken, plays whole on a channel.
  for (const Case& c : {Case{menu, "tone", false, 1}, Case{menu, "music", true, 0}, Case{court, "song", false, 1}}) {
    audio_->play(c.source, c.clip, true);
    EXPECT_EQ(audio_->streaming(c.source), c.streams) << c.clip;
    EXPECT_EQ(audio_->playingChannels(c.source).size(), c.channels) << c.clip;
  }
  Mix_SetPostMix(listen, nullptr);
  EXPECT_TRUE(heardSound()) << "the stream and the channel sound";
  // With the court silent, what is heard further down can come only from the menu's stream.
  audio_->stop(court);
  audio_->setVolume(menu, 0.25f);
  // A stream has no channel, so its volume is read from the music side: a quarter of 128 is 32.
  EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 4);
  audio_->setMute(menu, true);
  EXPECT_EQ(Mix_VolumeMusic(-1), 0);
  audio_->setMute(menu, false);
  EXPECT_TRUE(heardSound()) << "the stream alone sounds";

  // The stream freed is the next long clip's, whichever source plays it.
  audio_->stop(menu);
  EXPECT_FALSE(audio_->streaming(menu));
  // The same clip that played whole on a channel above now streams, so the choice is made at each
  // play and not once per clip.
  audio_->play(court, "song", false);
  EXPECT_TRUE(audio_->streaming(court));
  EXPECT_TRUE(audio_->playingChannels(court).empty());
  audio_->destroySource(court);
  EXPECT_FALSE(Mix_PlayingMusic());
  // The hook is taken off before TearDown closes the mixer.
  Mix_SetPostMix(nullptr, nullptr);
  EXPECT_TRUE(log_.empty()) << log_.front();
}

// Two pauses are told apart here. One made by suspend ends with the resume, while one made by the
// game outlasts a full suspend and resume and ends only when the source plays again.
TEST_F(AudioTest, AStreamKeepsTheGamesPauseThroughASuspend) {
  const int s = audio_->createSource("menu");
  audio_->play(s, "music", true);
  ASSERT_TRUE(audio_->streaming(s));
  audio_->suspend(true);
  EXPECT_TRUE(Mix_PausedMusic());
  audio_->suspend(false);
  EXPECT_FALSE(Mix_PausedMusic());
  audio_->pause(s);  // the music switched off
  EXPECT_TRUE(audio_->streaming(s)) << "a paused stream stays the source's";
  audio_->suspend(true);
  audio_->suspend(false);
  EXPECT_TRUE(Mix_PausedMusic());
  audio_->play(s, "music", true);
  EXPECT_FALSE(Mix_PausedMusic());
  EXPECT_TRUE(audio_->streaming(s));
}

// What a WAV clip holds converted to the mixer's format, as its header tells before decoding.
TEST_F(AudioTest, AWavHeaderTellsTheBytesOfTheConvertedClip) {
  for (const char* name : {"tone", "music"}) {
    const std::string path = (dir_ / (std::string(name) + ".wav")).string();
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    ASSERT_NE(chunk, nullptr) << Mix_GetError();
    // Mix_LoadWAV converts to the open device's format, so the rate and channel count passed here
    // must be the device's. For "tone", 66150 frames of two 16-bit channels make 264600 bytes.
    EXPECT_EQ(soundBytes(path, 22050, 2), double(chunk->alen)) << name;
    Mix_FreeChunk(chunk);
  }
}

TEST(AudioOpenTest, WithoutADriverThereIsNoDeviceAndOneLogLine) {
  const char* before = std::getenv("SDL_AUDIODRIVER");
  // Copied because setenv may invalidate the pointer getenv returned. `before` itself is later
  // tested only for null, so that a variable that was unset ends up unset again.
  const std::string saved = before ? before : "";
  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  std::vector<std::string> log;
  auto audio = SdlAudio::open([&log](const std::string& l) { log.push_back(l); });
  EXPECT_EQ(audio, nullptr);
  EXPECT_EQ(log.size(), 1u);
  if (before) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else unsetenv("SDL_AUDIODRIVER");
}

// The device opened beside the first frame: the music asked for before it was open plays
// once it is taken; a device that will not open says so once, when taken, not before.
TEST(AudioOpenTest, OpenedBesideTheGameTheMusicPlaysOnceTakenAndAFailureSaysSoOnce) {
  bbtest::headlessEnvironment();
  const auto dir = bbtest::scratchDir("audio_beside");
  writeTone(dir / "music.wav", 8.f);  // long enough to stream
  const char* before = std::getenv("SDL_AUDIODRIVER");
  const std::string saved = before ? before : "";
  struct Case {
    const char* driver;
    const char* file;  // the disk driver's output
    bool opens;
  };
  // The disk driver exists but cannot create its output in a missing folder, so the failure comes
  // from opening the device and not from choosing a driver.
  for (const Case& c : {Case{"dummy", "", true}, Case{"disk", "/nonexistent-folder/out.raw", false}}) {
    setenv("SDL_AUDIODRIVER", c.driver, 1);
    setenv("SDL_DISKAUDIOFILE", c.file, 1);
    // Declared before `audio` and so destroyed after it, since the callback holds a reference to
    // it.
    std::vector<std::string> log;
    auto audio = std::make_unique<LateAudio>();
    // True for the failing driver as well: at this point the opening has merely been started, and
    // its result is not yet known.
    ASSERT_TRUE(SdlAudio::openBeside(*audio, [&log](const std::string& l) { log.push_back(l); }, true, dir.string()))
        << c.driver;
    const int music = audio->createSource("Menu");
    // Asked for before settle() takes the device, so the request has to be remembered and carried
    // over. The clip is long enough to stream, which lets Mix_PlayingMusic tell whether it
    // arrived.
    audio->play(music, "music", true);
    audio->settle();
    EXPECT_EQ(Mix_PlayingMusic(), c.opens ? 1 : 0) << c.driver;
    // Counts just the lines that begin with the failure text and also say "running silent", so
    // other log lines do not disturb the result.
    const auto silent = std::count_if(log.begin(), log.end(), [](const std::string& l) {
      return l.find("audio: cannot open the audio device") == 0 && l.find("running silent") != std::string::npos;
    });
    EXPECT_EQ(silent, c.opens ? 0 : 1) << c.driver;
  }
  unsetenv("SDL_DISKAUDIOFILE");
  if (before) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else unsetenv("SDL_AUDIODRIVER");
  std::filesystem::remove_all(dir);
}

}  // namespace
