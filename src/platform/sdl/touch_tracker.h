#pragma once
// Turns raw down/move/up reports into touches with exactly one phase per frame: a touch
// that goes down and up within one frame is reported Began, then Ended the frame after; one
// that moved but was never reported moving gets a Moved before its Ended, so no flick
// loses its swipe. Each report keeps its event's time, and a Moved every move since the
// last frame, so a swipe is measured where and when the finger was, not where a frame
// found it.
#include <cstdint>
#include <vector>

#include "platform/input/state.h"

namespace eng {

class TouchTracker {
 public:
  // `key` identifies the contact to the device; `fixedId` >= 0 forces the reported
  // fingerId (the mouse uses one that no finger gets), otherwise the lowest free id.
  // `time`: the event's, on the device's clock (kNow: at the next frame's poll).
  void down(std::int64_t key, Vec2 pos, int fixedId = -1, double time = kNow);
  void move(std::int64_t key, Vec2 pos, double time = kNow);
  void up(std::int64_t key, Vec2 pos, double time = kNow);
  void cancelAll();
  // Appends this frame's touches and forgets those that ended.
  void emit(std::vector<Touch>& out);
  bool active(std::int64_t key) const;

 private:
  struct Entry {
    std::int64_t key;
    int id;
    Vec2 began, pos, reported;
    double beganAt = kNow, liftedAt = kNow;
    Touch moves;  // the moves not reported yet
    bool beganSent = false, movedSent = false, lifted = false, canceled = false;
  };
  int find(std::int64_t key) const;
  Entry* live(std::int64_t key);
  int freeId() const;

  std::vector<Entry> entries_;
};

}  // namespace eng
