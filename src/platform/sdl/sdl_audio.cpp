#include "platform/core/resources.h"
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>

#include "platform/core/math.h"
#include "platform/sdl/decode_budget.h"
#include "platform/sdl/system_messages.h"

namespace eng {
namespace {

constexpr int kChannels = 32;
constexpr int kMaxChannels = 128;
// The rate the game's clips are made at (tools/artgen). Mixing at it spares resampling
// each clip when it loads: 15 ms for the 8 s of music at 44.1 kHz, 25 at 48, on the
// first frame. Clips made at a higher rate would lose their top octave: raise it then.
constexpr int kRate = 22050;
constexpr int kBufferFrames = 512;  // some 23 ms, as 1024 at 44.1 kHz

}  // namespace

std::string SdlAudio::defaultSoundDir() { return AssetPaths::defaults().built + "/sounds"; }

namespace {

void silent(const LogSink& log, const char* what, const std::string& why) {
  if (log) log(std::string("audio: ") + what + " (" + why + "); running silent");
}

// The device itself, on any thread: "" once open, else SDL's reason (kept per thread).
std::string openMixer() {
  if (Mix_OpenAudio(kRate, MIX_DEFAULT_FORMAT, 2, kBufferFrames) != 0) return SDL_GetError();
  Mix_AllocateChannels(kChannels);
  // SDL_mixer stamps a pause with SDL_GetTicks(), and a stamp of 0 reads as not paused:
  // with sound the first subsystem up, nothing could pause in its first millisecond.
  while (SDL_GetTicks() == 0) SDL_Delay(1);
  return "";
}

// No device: nothing is heard. The subsystem ends with the run, not at once: ending it
// waits for ALSA's card-watching thread to wake (up to 100 ms), which would stall a frame.
class Unopened : public AudioDevice {
 public:
  ~Unopened() override { SDL_QuitSubSystem(SDL_INIT_AUDIO); }
  int createSource(const std::string&) override { return 0; }
  void destroySource(int) override {}
  void play(int, const std::string&, bool) override {}
  void pause(int) override {}
  void stop(int) override {}
  void playOneShot(int, const std::string&) override {}
  void setVolume(int, float) override {}
  void setMute(int, bool) override {}
};

}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::open(LogSink log, std::string soundDir) {
  routeAlsaMessages(log);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    silent(log, "no audio driver", SDL_GetError());
    return nullptr;
  }
  if (const std::string why = openMixer(); !why.empty()) {
    silent(log, "cannot open the audio device", why);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  return std::unique_ptr<SdlAudio>(new SdlAudio(std::move(log), std::move(soundDir)));
}

bool SdlAudio::openBeside(LateAudio& late, LogSink log, bool onThread, std::string soundDir) {
  // SDL's subsystems start and end on this thread only (their counts are shared, unguarded);
  // the other thread only opens the device.
  routeAlsaMessages(log);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    silent(log, "no audio driver", SDL_GetError());
    return false;
  }
  auto open = [](const LateAudio::Log& anyThread) {
    // ALSA speaks on the thread that calls it: from here on, this one and SDL's mixing thread.
    routeAlsaMessages(anyThread);
    return openMixer();
  };
  auto make = [soundDir = std::move(soundDir)](const std::string& why,
                                               const LateAudio::Log& log) -> std::unique_ptr<AudioDevice> {
    if (why.empty()) return std::unique_ptr<SdlAudio>(new SdlAudio(log, soundDir));
    silent(log, "cannot open the audio device", why);
    return std::make_unique<Unopened>();
  };
  late.begin(std::move(open), std::move(make), std::move(log), onThread);
  return true;
}

SdlAudio::SdlAudio(LogSink log, std::string soundDir)
    : log_(std::move(log)), dir_(std::move(soundDir)), owner_(kChannels, -1) {}

SdlAudio::~SdlAudio() {
  endStream();
  Mix_HaltChannel(-1);
  for (auto& [name, chunk] : clips_)
    if (chunk) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

SdlAudio::Source* SdlAudio::find(int source) {
  auto it = sources_.find(source);
  return it == sources_.end() ? nullptr : &it->second;
}

const SdlAudio::Source* SdlAudio::find(int source) const {
  auto it = sources_.find(source);
  return it == sources_.end() ? nullptr : &it->second;
}

bool SdlAudio::owns(int source, int channel) const {
  return channel >= 0 && channel < static_cast<int>(owner_.size()) &&
         owner_[static_cast<std::size_t>(channel)] == source && Mix_Playing(channel);
}

Mix_Chunk* SdlAudio::clip(const std::string& name) {
  if (auto it = clips_.find(name); it != clips_.end()) return it->second;
  const std::string path = soundFile(dir_, name);
  const std::string tooLarge = soundOverBudget(path, kRate, 2);
  Mix_Chunk* chunk = tooLarge.empty() ? Mix_LoadWAV(path.c_str()) : nullptr;
  if (!chunk && log_) log_("audio: cannot read clip " + (tooLarge.empty() ? path + " (" + Mix_GetError() + ")" : tooLarge));
  clips_.emplace(name, chunk);
  return chunk;
}

bool SdlAudio::longClip(const std::string& name) {
  if (auto it = long_.find(name); it != long_.end()) return it->second;
  return long_[name] = soundBytes(soundFile(dir_, name), kRate, 2) > kStreamBytes;
}

// Reads the file as it plays, a few kB at a time; false if it cannot (the stream is
// another source's, or the file will not open): the clip then plays whole on a channel.
bool SdlAudio::stream(int source, const std::string& name, bool loop) {
  if (streamOwner_ >= 0 && !streaming(streamOwner_)) endStream();  // a clip played once has ended
  if (streamOwner_ >= 0 || !longClip(name)) return false;
  Mix_Music* m = Mix_LoadMUS(soundFile(dir_, name).c_str());
  if (!m) return false;
  stream_ = m;
  streamOwner_ = source;
  streamPaused_ = false;
  Mix_VolumeMusic(mixerVolume(source));
  if (Mix_PlayMusic(m, loop ? -1 : 1) != 0) {
    endStream();
    return false;
  }
  return true;
}

void SdlAudio::endStream() {
  if (!stream_) return;
  Mix_HaltMusic();
  Mix_FreeMusic(stream_);
  stream_ = nullptr;
  streamOwner_ = -1;
  streamPaused_ = streamSuspended_ = false;
}

bool SdlAudio::streaming(int source) const {
  return stream_ && streamOwner_ == source && (streamPaused_ || Mix_PlayingMusic());
}

// A paused channel still counts as playing, so a paused clip keeps its channel.
int SdlAudio::freeChannel() {
  for (std::size_t i = 0; i < owner_.size(); ++i)
    if (!Mix_Playing(static_cast<int>(i))) return static_cast<int>(i);
  if (owner_.size() < static_cast<std::size_t>(kMaxChannels)) {
    const auto first = static_cast<int>(owner_.size());
    owner_.resize(owner_.size() + 16, -1);
    Mix_AllocateChannels(static_cast<int>(owner_.size()));
    return first;
  }
  return -1;
}

void SdlAudio::start(int source, Source& s, Mix_Chunk* chunk, bool loop, bool main) {
  const int ch = freeChannel();
  if (ch < 0) {
    if (!warnedFull_ && log_) log_("audio: all mixer channels busy; a sound of " + s.owner + " was dropped");
    warnedFull_ = true;
    return;
  }
  owner_[static_cast<std::size_t>(ch)] = source;
  if (main) s.main = ch;
  Mix_Volume(ch, mixerVolume(source));
  Mix_PlayChannel(ch, chunk, loop ? -1 : 0);
}

int SdlAudio::createSource(const std::string& owner) {
  const int id = nextId_++;
  sources_[id].owner = owner;
  return id;
}

void SdlAudio::destroySource(int source) {
  if (streamOwner_ == source) endStream();
  for (int ch = 0; ch < static_cast<int>(owner_.size()); ++ch)
    if (owns(source, ch)) Mix_HaltChannel(ch);
  sources_.erase(source);
}

void SdlAudio::play(int source, const std::string& name, bool loop) {
  Source* s = find(source);
  if (!s) return;
  stop(source);
  if (stream(source, name, loop)) return;
  if (Mix_Chunk* chunk = clip(name)) start(source, *s, chunk, loop, true);
}

void SdlAudio::pause(int source) {
  if (streamOwner_ == source) {
    Mix_PauseMusic();
    streamPaused_ = true;
  }
  if (Source* s = find(source); s && owns(source, s->main)) Mix_Pause(s->main);
}

void SdlAudio::stop(int source) {
  Source* s = find(source);
  if (!s) return;
  if (streamOwner_ == source) endStream();
  if (owns(source, s->main)) Mix_HaltChannel(s->main);
  s->main = -1;
}

void SdlAudio::playOneShot(int source, const std::string& name) {
  Source* s = find(source);
  if (!s) return;
  if (Mix_Chunk* chunk = clip(name)) start(source, *s, chunk, false, false);
}

void SdlAudio::setVolume(int source, float volume) {
  Source* s = find(source);
  if (!s) return;
  s->volume = clamp01(volume);
  const int v = mixerVolume(source);
  for (int ch = 0; ch < static_cast<int>(owner_.size()); ++ch)
    if (owns(source, ch)) Mix_Volume(ch, v);
  if (streamOwner_ == source) Mix_VolumeMusic(v);
}

void SdlAudio::setMute(int source, bool mute) {
  Source* s = find(source);
  if (!s) return;
  s->muted = mute;
  setVolume(source, s->volume);
}

void SdlAudio::suspend(bool on) {
  if (on) {
    // Channels the game had paused itself stay paused after the resume.
    suspendedChannels_.clear();
    for (int ch = 0; ch < int(owner_.size()); ++ch)
      if (Mix_Playing(ch) && !Mix_Paused(ch)) {
        Mix_Pause(ch);
        suspendedChannels_.push_back(ch);
      }
    if (stream_ && !streamPaused_ && !streamSuspended_) {
      Mix_PauseMusic();
      streamSuspended_ = true;
    }
  } else {
    for (int ch : suspendedChannels_) Mix_Resume(ch);
    suspendedChannels_.clear();
    if (streamSuspended_ && !streamPaused_) Mix_ResumeMusic();
    streamSuspended_ = false;
  }
}

std::vector<int> SdlAudio::playingChannels(int source) const {
  std::vector<int> out;
  for (int ch = 0; ch < static_cast<int>(owner_.size()); ++ch)
    if (owns(source, ch)) out.push_back(ch);
  return out;
}

int SdlAudio::mixerVolume(int source) const {
  const Source* s = find(source);
  if (!s || s->muted) return 0;
  return roundToInt<int>(s->volume * MIX_MAX_VOLUME);
}

}  // namespace eng
