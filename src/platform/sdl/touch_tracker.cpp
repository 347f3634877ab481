#include "platform/sdl/touch_tracker.h"

namespace eng {

int TouchTracker::find(std::int64_t key) const {
  for (int i = static_cast<int>(entries_.size()) - 1; i >= 0; --i) {
    const Entry& e = entries_[i];
    if (e.key == key && !e.lifted && !e.canceled) return i;
  }
  return -1;
}

TouchTracker::Entry* TouchTracker::live(std::int64_t key) {
  const int i = find(key);
  return i < 0 ? nullptr : &entries_[i];
}

bool TouchTracker::active(std::int64_t key) const { return find(key) >= 0; }

int TouchTracker::freeId() const {
  for (int id = 0;; ++id) {
    bool taken = false;
    for (const Entry& e : entries_) taken = taken || e.id == id;
    if (!taken) return id;
  }
}

void TouchTracker::down(std::int64_t key, Vec2 pos, int fixedId) {
  // A second down without an up means the up was lost: the old contact ends there.
  if (Entry* old = live(key)) old->lifted = true;
  if (entries_.size() >= kMostTouches) return;  // no finger left for it: its moves and lift find nothing
  entries_.push_back({key, fixedId >= 0 ? fixedId : freeId(), pos, pos, pos});
}

void TouchTracker::move(std::int64_t key, Vec2 pos) {
  if (Entry* e = live(key)) e->pos = pos;
}

void TouchTracker::up(std::int64_t key, Vec2 pos) {
  if (Entry* e = live(key)) {
    e->pos = pos;
    e->lifted = true;
  }
}

void TouchTracker::cancelAll() {
  for (Entry& e : entries_)
    if (!e.lifted) e.canceled = true;
}

void TouchTracker::emit(std::vector<Touch>& out) {
  std::size_t keep = 0;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    bool done = false;
    if (!e.beganSent) {
      e.beganSent = true;
      e.reported = e.began;
      out.push_back({e.id, TouchPhase::Began, e.began});
    } else if (e.lifted && !e.movedSent && e.pos != e.reported) {
      // A flick can go down, move and lift between two frames: the game sees its move a
      // frame before the lift, as it would have with frames in between.
      e.reported = e.pos;
      e.movedSent = true;
      out.push_back({e.id, TouchPhase::Moved, e.pos});
    } else if (e.lifted || e.canceled) {
      out.push_back({e.id, e.lifted ? TouchPhase::Ended : TouchPhase::Canceled, e.pos});
      done = true;
    } else if (e.pos != e.reported) {
      e.reported = e.pos;
      e.movedSent = true;
      out.push_back({e.id, TouchPhase::Moved, e.pos});
    } else {
      out.push_back({e.id, TouchPhase::Stationary, e.pos});
    }
    if (!done) entries_[keep++] = e;
  }
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(keep), entries_.end());
}

}  // namespace eng
