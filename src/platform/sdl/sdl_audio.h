#pragma once
// Sound through SDL2_mixer. Each source owns the mixer channels it plays on: its own clip
// on one, one-shots on any free ones; volume and mute reach all of them, playing or not.
// A long own clip (the music) is streamed from its file as the mixer's one music stream
// instead, while no other source streams: converted whole, half a minute of it would hold
// 2.8 MB for as long as the game runs.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/device.h"
#include "platform/audio/late_device.h"
#include "platform/sdl/log_sink.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace eng {

class SdlAudio : public AudioDevice {
 public:
  static std::string defaultSoundDir();  // <build assets>/sounds
  // Null, after one log line, when no audio device can be opened: the game runs silent.
  static std::unique_ptr<SdlAudio> open(LogSink log, std::string soundDir = defaultSoundDir());
  // The same, with the device opened on a thread of its own (`onThread`) while the game goes
  // on, for `late`: the game's sounds reach it once late.take() has taken it. False, after
  // one log line, when there is no audio driver at all (`late` then keeps quiet).
  static bool openBeside(LateAudio& late, LogSink log, bool onThread, std::string soundDir = defaultSoundDir());
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  int createSource(const std::string& owner) override;
  void destroySource(int source) override;
  void play(int source, const std::string& clip, bool loop) override;
  void pause(int source) override;
  void stop(int source) override;
  void playOneShot(int source, const std::string& clip) override;
  void setVolume(int source, float volume) override;
  void setMute(int source, bool mute) override;
  void suspend(bool on) override;

  // For tests and diagnostics: the mixer channels the source is sounding on now, and
  // the mixer volume (0..128) it gives them.
  std::vector<int> playingChannels(int source) const;
  int mixerVolume(int source) const;
  // Whether the source's own clip plays (or stands paused) on the music stream.
  bool streaming(int source) const;

 private:
  struct Source {
    std::string owner;
    float volume = 1;
    bool muted = false;
    int main = -1;  // channel of its own clip
  };
  // The bytes a clip would take converted over which its own-clip play is streamed.
  static constexpr double kStreamBytes = 512 * 1024;
  SdlAudio(LogSink log, std::string soundDir);
  Source* find(int source);
  const Source* find(int source) const;
  Mix_Chunk* clip(const std::string& name);
  int freeChannel();
  bool owns(int source, int channel) const;
  void start(int source, Source& s, Mix_Chunk* chunk, bool loop, bool main);
  bool longClip(const std::string& name);
  bool stream(int source, const std::string& name, bool loop);
  void endStream();

  LogSink log_;
  std::string dir_;
  std::unordered_map<int, Source> sources_;
  std::unordered_map<std::string, Mix_Chunk*> clips_;
  std::vector<int> suspendedChannels_;
  std::unordered_map<std::string, bool> long_;
  Mix_Music* stream_ = nullptr;
  int streamOwner_ = -1;
  bool streamPaused_ = false, streamSuspended_ = false;
  std::vector<int> owner_;  // per channel: the source that last started it, or -1
  int nextId_ = 1;
  bool warnedFull_ = false;
};

}  // namespace eng
