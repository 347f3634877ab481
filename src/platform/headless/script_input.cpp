/*
 * Reads a text script of timed input events and plays it back as frames of input. parseInputScript
 * checks each line and stops at the first fault with a DataError naming the line; loadInputScript
 * adds the path. ScriptInput::poll then takes the events that are due, updates the touches, held
 * buttons and mouse state it keeps between frames, and copies them into the frame. Several phases
 * of one touch due together are spread over successive frames.
 */
#include "platform/headless/script_input.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <fstream>
#include <sstream>

#include "platform/core/data_file.h"
#include "platform/core/errors.h"

namespace eng {

namespace {

[[noreturn]] void fail(int line, const std::string& what) {
  throw DataError("line " + std::to_string(line) + ": " + what);
}

std::string shortToken(const std::string& tok) { return tok.size() > 40 ? tok.substr(0, 40) + "..." : tok; }

double number(std::istringstream& in, int line, const char* what) {
  std::string tok;
  if (!(in >> tok)) fail(line, std::string("missing ") + what);
  double v = 0;
  try {
    size_t used = 0;
    v = std::stod(tok, &used);
    // stod stops at the first character it can't use: "12abc" gives 12 with 2 of 5 characters
    // used, and is refused here.
    if (used != tok.size()) throw std::invalid_argument(tok);
  } catch (const std::exception&) {
    fail(line, std::string("'") + shortToken(tok) + "' is not a number (" + what + ")");
  }
  // Times, ids and positions all end up as floats or ints.
  if (!std::isfinite(v) || std::fabs(v) > double(std::numeric_limits<float>::max()))
    fail(line, std::string("'") + shortToken(tok) + "' is not a finite number in range (" + what + ")");
  return v;
}

int integer(std::istringstream& in, int line, const char* what) {
  // The value stays a double until the range and whole-number checks are done: 2147483648 fails
  // the first and 1.5 the second.
  const double v = number(in, line, what);
  if (v < double(std::numeric_limits<int>::min()) || v > double(std::numeric_limits<int>::max()))
    fail(line, std::string(what) + " is out of range");
  if (v != std::trunc(v)) fail(line, std::string(what) + " must be a whole number");
  return toInt<int>(v);
}

bool phaseOf(const std::string& w, TouchPhase& p) {
  static const std::pair<const char*, TouchPhase> kPhases[] = {{"began", TouchPhase::Began},
                                                              {"moved", TouchPhase::Moved},
                                                              {"stationary", TouchPhase::Stationary},
                                                              {"ended", TouchPhase::Ended},
                                                              {"canceled", TouchPhase::Canceled}};
  for (auto& [name, phase] : kPhases)
    if (w == name) {
      p = phase;
      return true;
    }
  return false;
}

}  // namespace

std::vector<ScriptEvent> parseInputScript(const std::string& text) {
  std::vector<ScriptEvent> out;
  std::istringstream lines(text);
  std::string raw;
  int lineNo = 0;
  while (std::getline(lines, raw)) {
    ++lineNo;
    if (auto hash = raw.find('#'); hash != std::string::npos) raw.resize(hash);
    std::istringstream in(raw);
    std::string first;
    if (!(in >> first)) continue;
    // Reading a line's only word sets the end-of-file flag, which str() does not reset. Without
    // this, a line of just "5" would be reported as missing its time, not its event kind.
    in.clear();
    in.str(raw);
    ScriptEvent e;
    e.line = lineNo;
    e.t = number(in, lineNo, "time");
    if (e.t < 0) fail(lineNo, "time must not be negative");
    std::string kind;
    if (!(in >> kind)) fail(lineNo, "missing event kind");
    if (kind == "touch") {
      e.kind = ScriptEvent::Kind::Touch;
      e.id = integer(in, lineNo, "touch id");
      std::string ph;
      if (!(in >> ph) || !phaseOf(ph, e.phase)) fail(lineNo, "touch phase must be began, moved, stationary, ended or canceled");
      e.pos.x = float(number(in, lineNo, "x"));
      e.pos.y = float(number(in, lineNo, "y"));
    } else if (kind == "button") {
      e.kind = ScriptEvent::Kind::Button;
      if (!(in >> e.name)) fail(lineNo, "missing button name");
      std::string dir;
      in >> dir;
      if (dir == "down") e.down = true;
      else if (dir == "up") e.up = true;
      else fail(lineNo, "button event must be down or up");
    } else if (kind == "mouse") {
      e.kind = ScriptEvent::Kind::Mouse;
      e.id = integer(in, lineNo, "mouse button");
      // Keeps the id within the three mouse buttons that poll() uses it to index.
      if (e.id < 0 || e.id > 2) fail(lineNo, "mouse button must be 0, 1 or 2");
      std::string dir;
      in >> dir;
      if (dir == "down") e.down = true;
      else if (dir == "up") e.up = true;
      else if (dir != "move") fail(lineNo, "mouse event must be down, up or move");
      // Coordinates are required for down and up as well as move; a move leaves both flags false,
      // so poll() only updates the position.
      e.pos.x = float(number(in, lineNo, "x"));
      e.pos.y = float(number(in, lineNo, "y"));
    } else if (kind == "back") {
      e.kind = ScriptEvent::Kind::Back;
    } else if (kind == "quit") {
      e.kind = ScriptEvent::Kind::Quit;
    } else {
      fail(lineNo, "unknown event '" + shortToken(kind) + "'");
    }
    std::string extra;
    // Anything left on the line is an error, so a stray extra value is not silently ignored.
    if (in >> extra) fail(lineNo, "unexpected '" + shortToken(extra) + "'");
    out.push_back(std::move(e));
  }
  return out;
}

std::vector<ScriptEvent> loadInputScript(const std::string& path) {
  const std::string text = readDataFile(path);
  try {
    return parseInputScript(text);
  } catch (const DataError& e) {
    throw DataError(path + ": " + e.what());
  }
}

// Button and mouse edges are only added to the frame, while touches and held states are
// overwritten from what is kept here.
void ScriptInput::poll(InputFrame& f, double now) {
  // Touches that ended last frame are gone; the rest are held still unless moved.
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (auto& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.time = kNow;
    t.clearMoves();
  }
  std::vector<int> touchedThisFrame, waiting;
  size_t i = next_;
  std::vector<size_t> deferred;
  // Stops at the first event still to come, so an earlier time listed after a later one waits for
  // it. The small slack lets an event at 0.3 fire when summed frame times fall a hair short.
  for (; i < events_.size() && events_[i].t <= now + 1e-9; ++i) {
    const ScriptEvent& e = events_[i];
    switch (e.kind) {
      case ScriptEvent::Kind::Touch: {
        auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == e.id; });
        // The break leaves only the switch: the event counts as used and is dropped, not put off.
        if (it == touches_.end() && touches_.size() >= kMostTouches) break;  // no finger left for it
        auto has = [&](const std::vector<int>& ids) { return std::find(ids.begin(), ids.end(), e.id) != ids.end(); };
        if (has(touchedThisFrame)) {
          // Moves in a row join this frame's Moved, as a device's do; any other phase waits.
          if (e.phase == TouchPhase::Moved && it->phase == TouchPhase::Moved && !has(waiting)) {
            it->addMove(e.pos, e.t);
            break;
          }
          // Began, moved and ended for one touch, all due at once, come out as three frames: each
          // frame takes the first and puts the rest off.
          deferred.push_back(i);  // one phase per touch per frame
          waiting.push_back(e.id);
          continue;
        }
        touchedThisFrame.push_back(e.id);
        // Takes the iterator insert returns, as growing the vector may invalidate the old one.
        if (it == touches_.end()) it = touches_.insert(touches_.end(), Touch{e.id, e.phase, e.pos});
        it->phase = e.phase;
        if (e.phase == TouchPhase::Moved) it->addMove(e.pos, e.t);
        it->position = e.pos;
        it->time = e.t;
        break;
      }
      case ScriptEvent::Kind::Button:
        if (e.down) {
          f.buttonsDown.push_back(e.name);
          // A second down without an up between them is reported again as an edge, but the name is
          // held only once.
          if (std::find(held_.begin(), held_.end(), e.name) == held_.end()) held_.push_back(e.name);
        } else {
          f.buttonsUp.push_back(e.name);
          std::erase(held_, e.name);
        }
        break;
      case ScriptEvent::Kind::Mouse:
        mouse_ = e.pos;
        if (e.down) { f.mouseDown[e.id] = true; mouseHeld_[e.id] = true; }
        if (e.up) { f.mouseUp[e.id] = true; mouseHeld_[e.id] = false; }
        break;
      case ScriptEvent::Kind::Back: f.backDown = true; break;
      case ScriptEvent::Kind::Quit: f.quit = true; break;
    }
  }
  // Deferred touch events keep their order and go first next frame.
  if (!deferred.empty()) {
    // Collects the put-off touches and then the events not yet reached. Other events passed in
    // this walk have already been applied and are left out, so they don't fire twice.
    std::vector<ScriptEvent> rest;
    for (size_t d : deferred) rest.push_back(events_[d]);
    for (size_t k = i; k < events_.size(); ++k) rest.push_back(events_[k]);
    events_.erase(events_.begin() + long(next_), events_.end());
    // After the erase the end of the list is where the put-off events will start, so next_ is set
    // before they are appended.
    next_ = events_.size();
    for (auto& e : rest) events_.push_back(std::move(e));
  } else {
    next_ = i;
  }
  f.touches = touches_;
  f.buttonsHeld = held_;
  f.mousePosition = mouse_;
  for (int b = 0; b < 3; ++b) f.mouseHeld[b] = mouseHeld_[b];
}

}  // namespace eng
