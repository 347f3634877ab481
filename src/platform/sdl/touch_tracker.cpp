#include "platform/sdl/touch_tracker.h"

namespace eng {

int TouchTracker::find(std::int64_t key) const {
  for (int i = static_cast<int>(entries_.size()) - 1; i >= 0; --i) {
    const Entry& e = entries_[i];
    // Finished entries may still be waiting under the same key, so they are passed over.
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
    // Entries awaiting their final report still count, so an id is not reused before its end was
    // sent.
    for (const Entry& e : entries_) taken = taken || e.id == id;
    if (!taken) return id;
  }
}

void TouchTracker::down(std::int64_t key, Vec2 pos, int fixedId, double time) {
  // A second down without an up means the up was lost: the old contact ends there.
  if (Entry* old = live(key)) {
    old->lifted = true;
    old->liftedAt = time;
  }
  if (entries_.size() >= kMostTouches) return;  // no finger left for it: its moves and lift find nothing
  Entry e{key, fixedId >= 0 ? fixedId : freeId(), pos, pos, pos};
  e.beganAt = time;
  entries_.push_back(e);
}

void TouchTracker::move(std::int64_t key, Vec2 pos, double time) {
  if (Entry* e = live(key)) {
    e->pos = pos;
    e->moves.addMove(pos, time);
  }
}

void TouchTracker::up(std::int64_t key, Vec2 pos, double time) {
  if (Entry* e = live(key)) {
    if (pos != e->pos) e->moves.addMove(pos, time);
    e->pos = pos;
    e->lifted = true;
    e->liftedAt = time;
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
    auto moved = [&] {
      e.reported = e.pos;
      e.movedSent = true;
      Touch t = e.moves;
      t.fingerId = e.id;
      t.position = e.pos;
      t.phase = TouchPhase::Moved;
      out.push_back(t);
      e.moves.clearMoves();
    };
    if (!e.beganSent) {
      e.beganSent = true;
      e.reported = e.began;
      out.push_back({e.id, TouchPhase::Began, e.began, e.beganAt});
    } else if (e.lifted && !e.movedSent && e.pos != e.reported) {
      // A flick can go down, move and lift between two frames: the game sees its move a
      // frame before the lift, as it would have with frames in between.
      moved();
    } else if (e.lifted || e.canceled) {
      out.push_back({e.id, e.lifted ? TouchPhase::Ended : TouchPhase::Canceled, e.pos, e.lifted ? e.liftedAt : kNow});
      done = true;
    } else if (e.pos != e.reported) {
      moved();
    } else {
      e.moves.clearMoves();  // moves that came back to where it was
      out.push_back({e.id, TouchPhase::Stationary, e.pos});
    }
    if (!done) entries_[keep++] = e;
  }
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(keep), entries_.end());
}

}  // namespace eng
