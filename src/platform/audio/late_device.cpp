/*
 * Keeps a record of every source and passes calls on to the real device once there is one. begin()
 * starts the opening, take() collects its result and replays the records through hand(), and
 * settle() does the same after waiting. Callers hold ids made here; each record maps to the
 * device's own id. Only the buffered log lines are locked, so the other calls belong on one
 * thread.
 */
#include "platform/audio/late_device.h"

#include <algorithm>
#include <chrono>

namespace eng {

void LateAudio::begin(Open open, Make make, Log log, bool onThread) {
  make_ = std::move(make);
  log_ = std::move(log);
  // The opener's log lines wait here for the thread that plays.
  Log anyThread = [lines = lines_](const std::string& line) {
    const std::lock_guard lock(lines->mutex);
    lines->lines.push_back(line);
  };
  opening_ = std::async(onThread ? std::launch::async : std::launch::deferred,
                        [open = std::move(open), anyThread = std::move(anyThread)] { return open(anyThread); });
  // Waiting runs the deferred opening here. Without it take() would keep seeing "deferred", which
  // is not "ready", and the device would not be taken.
  if (!onThread) opening_.wait();
}

LateAudio::~LateAudio() {
  // A device opened but never taken is still made, so that it closes as it should.
  if (!taken_ && opening_.valid()) device_ = make_(opening_.get(), nullptr);
}

void LateAudio::passLines() {
  std::vector<std::string> lines;
  {
    // Swapped out under the lock and written after it, so a slow log does not hold up the opening
    // thread.
    const std::lock_guard lock(lines_->mutex);
    lines.swap(lines_->lines);
  }
  for (const std::string& l : lines)
    if (log_) log_(l);
}

bool LateAudio::take() {
  passLines();
  if (taken_) return true;
  if (!opening_.valid() || opening_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
  // Set before making the device, as get() may be called only once on a future.
  taken_ = true;
  device_ = make_(opening_.get(), log_);
  passLines();
  if (!device_) return true;
  // The map has no order of its own, so order_ recreates the sources as they were made.
  for (int id : order_) hand(sources_.at(id));
  // Comes last, so the clips just restarted are suspended too.
  if (suspended_) device_->suspend(true);
  return true;
}

void LateAudio::settle() {
  // Also the way out once the device is taken, since get() leaves the future invalid.
  if (!opening_.valid()) return;
  opening_.wait();
  take();
}

// What the source was told so far, told again to the device.
void LateAudio::hand(Source& s) {
  s.real = device_->createSource(s.owner);
  device_->setVolume(s.real, s.volume);
  device_->setMute(s.real, s.muted);
  if (s.own == Own::Stopped) return;
  device_->play(s.real, s.clip, s.loop);
  // A paused clip is started first, so that the device has something to resume; it is paused at
  // its beginning.
  if (s.own == Own::Paused) device_->pause(s.real);
}

AudioDevice* LateAudio::device() { return taken_ ? device_.get() : nullptr; }

LateAudio::Source* LateAudio::find(int source) {
  const auto it = sources_.find(source);
  return it == sources_.end() ? nullptr : &it->second;
}

int LateAudio::createSource(const std::string& owner) {
  const int id = next_++;
  Source& s = sources_[id];
  s.owner = owner;
  order_.push_back(id);
  if (AudioDevice* d = device()) s.real = d->createSource(owner);
  return id;
}

void LateAudio::destroySource(int source) {
  Source* s = find(source);
  if (!s) return;
  if (AudioDevice* d = device()) d->destroySource(s->real);
  sources_.erase(source);
  // Both must go together: take() looks up each listed id with at(), which throws for a missing
  // one.
  std::erase(order_, source);
}

void LateAudio::play(int source, const std::string& clip, bool loop) {
  Source* s = find(source);
  if (!s) return;
  s->clip = clip;
  s->loop = loop;
  s->own = Own::Playing;
  if (AudioDevice* d = device()) d->play(s->real, clip, loop);
}

void LateAudio::pause(int source) {
  Source* s = find(source);
  if (!s) return;
  // A stopped source stays stopped, or hand() would start a clip nobody asked for.
  if (s->own == Own::Playing) s->own = Own::Paused;
  if (AudioDevice* d = device()) d->pause(s->real);
}

void LateAudio::stop(int source) {
  Source* s = find(source);
  if (!s) return;
  s->own = Own::Stopped;
  if (AudioDevice* d = device()) d->stop(s->real);
}

void LateAudio::playOneShot(int source, const std::string& clip) {
  Source* s = find(source);
  if (!s) return;
  if (AudioDevice* d = device()) d->playOneShot(s->real, clip);
}

void LateAudio::setVolume(int source, float volume) {
  Source* s = find(source);
  if (!s) return;
  s->volume = std::clamp(volume, 0.f, 1.f);
  if (AudioDevice* d = device()) d->setVolume(s->real, volume);
}

void LateAudio::setMute(int source, bool mute) {
  Source* s = find(source);
  if (!s) return;
  s->muted = mute;
  if (AudioDevice* d = device()) d->setMute(s->real, mute);
}

void LateAudio::suspend(bool on) {
  suspended_ = on;
  if (AudioDevice* d = device()) d->suspend(on);
}

}  // namespace eng
