#pragma once
// A sound device opened on a thread of its own, so that a slow one does not hold up the
// first frame (with no sound card, ALSA's probing of every card takes about 100 ms). Until
// it is open this stands in: it keeps what each source was last told (owner, volume, mute,
// its own clip playing or paused) and hands that over once the device is taken, so the
// menu's music starts then. One-shots asked for before are dropped: a click heard late is
// worse than none.
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/device.h"

namespace eng {

class LateAudio : public AudioDevice {
 public:
  using Log = std::function<void(const std::string&)>;
  // Runs on the opening thread: "" once the device is open, else why not. `anyThread` is a
  // log it (and whatever it hands it to) may write from any thread.
  using Open = std::function<std::string(const Log& anyThread)>;
  // Runs on the thread that plays, with Open's answer: the device, or null to stay silent
  // (having said why on `log`, which is null once the run is being taken down).
  using Make = std::function<std::unique_ptr<AudioDevice>(const std::string& why, const Log& log)>;

  // Keeps what it is told until begin() and the device's opening.
  LateAudio() = default;
  // Starts opening the device. `log` is written on the thread that plays only. With
  // `onThread` false (no threads here) the device opens at once, and is still taken by the
  // first take().
  void begin(Open open, Make make, Log log, bool onThread = true);
  ~LateAudio() override;  // waits for the opening to end
  LateAudio(const LateAudio&) = delete;
  LateAudio& operator=(const LateAudio&) = delete;

  // Once a frame: takes the device if it is open by now, and passes on what the opening
  // thread logged. True once the device (or silence) has been taken; false before begin().
  bool take();
  // Waits for the opening to end, then takes it: before a run's end, so that a device that
  // would not open still has its line in the log.
  void settle();
  // The device once taken (null before, and when there is none: silent), for diagnostics.
  AudioDevice* opened() { return device(); }

  int createSource(const std::string& owner) override;
  void destroySource(int source) override;
  void play(int source, const std::string& clip, bool loop) override;
  void pause(int source) override;
  void stop(int source) override;
  void playOneShot(int source, const std::string& clip) override;
  void setVolume(int source, float volume) override;
  void setMute(int source, bool mute) override;
  void suspend(bool on) override;

 private:
  enum class Own { Stopped, Playing, Paused };
  struct Source {
    std::string owner;
    float volume = 1;
    bool muted = false;
    std::string clip;
    bool loop = false;
    Own own = Own::Stopped;
    int real = -1;  // the device's id, once taken
  };
  struct Lines {
    std::mutex mutex;
    std::vector<std::string> lines;
  };
  void passLines();
  void hand(Source& s);
  AudioDevice* device();  // null until taken, and when silent
  Source* find(int source);

  Make make_;
  Log log_;
  std::shared_ptr<Lines> lines_ = std::make_shared<Lines>();
  std::future<std::string> opening_;
  bool taken_ = false;
  std::unique_ptr<AudioDevice> device_;
  std::unordered_map<int, Source> sources_;
  std::vector<int> order_;  // ids in the order they were made
  bool suspended_ = false;
  int next_ = 1;
};

}  // namespace eng
