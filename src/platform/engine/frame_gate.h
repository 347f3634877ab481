#pragma once
// A frame gate: something in front of the game that may hold it still for a while and
// draw over it, as a phone's full-screen ad does, or a browser page that is hidden or
// held upright. The loop knows nothing of what a gate is; every frame, after the input
// is read, it ticks each gate in the order they were added, and while any of them holds:
//   - the game stands still: no game time, physics, per-frame hooks, routines, scheduled
//     calls or GUI passes, and the sound is suspended;
//   - the topmost holding gate (the last added) takes the frame's input; the game gets none;
//   - the last picture of the game stays under what the gates draw.
// While none holds, each gate, topmost first, may take out of the frame's input what lands
// on what it shows (a banner's taps) before the game reads it. Every frame, held or not,
// each gate draws over the game in order, last on top.
#include <string>
#include <vector>

#include "platform/gui/draw.h"
#include "platform/input/state.h"

namespace eng {

class FrameGate {
 public:
  virtual ~FrameGate() = default;
  // Once a frame, after the input is read: seconds of unscaled time since the start.
  virtual void tick(double unscaledTime) { (void)unscaledTime; }
  // Whether the game stands still this frame.
  virtual bool holds() const = 0;
  // The frame's input, while this gate is the topmost one holding the game.
  virtual void takeInput(const InputFrame& in) { (void)in; }
  // While no gate holds the game: takes out of `in` what is this gate's.
  virtual void claimInput(InputFrame& in) { (void)in; }
  // Appends what it shows to the frame's GUI list, over the game.
  virtual void drawOver(gui::DrawList& out, int screenW, int screenH) const {
    (void)out, (void)screenW, (void)screenH;
  }
  // The pictures it draws now: the renderer holds them while some gate lists them.
  virtual void prefetch(std::vector<std::string>& out) const { (void)out; }
};

}  // namespace eng
