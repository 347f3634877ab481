#pragma once
// One throw by a finger on a fresh timed court: down, a quick drag along the swipe's
// direction, held a number of frames after the drag, lifted further along the same line.
// Only shooter k's ball is on court, so the result is that throw's alone.
#include <cmath>
#include <functional>
#include <string>

#include "support/court.h"
#include "support/launcher_view.h"
#include "match/score.h"
#include "platform/physics/physics.h"
#include "shooting/new_ball.h"

namespace court {

constexpr float kGameDt = 1.f / 60.f;  // the game's own frame time
constexpr int kDragFrame = 3;

struct TouchThrow {
  int shooter;
  int holdFrames;   // frames from the drag to the lift
  float direction;  // degrees from straight up, leftward positive
};

struct TouchResult {
  bool thrown = false, scored = false, touchedRim = false;
};

// The screen point `length` pixels from `from` along the direction.
inline eng::Vec2 along(eng::Vec2 from, float degrees, float length) {
  const float a = degrees * 3.14159265f / 180.f;
  return from + eng::Vec2(-std::sin(a), std::cos(a)) * length;
}

inline std::string touchScript(const TouchThrow& t) {
  const eng::Vec2 start(640.f, 300.f);
  // Half a frame early, so each event lands in the frame meant for it.
  auto at = [](int frame) { return (double(frame) - 0.5) * double(kGameDt); };
  return touchLine(at(kDragFrame - 1), 1, "began", start) +
         touchLine(at(kDragFrame), 1, "moved", along(start, t.direction, 80.f)) +
         touchLine(at(kDragFrame + t.holdFrames), 1, "ended", along(start, t.direction, 100.f));
}

// `inFlight` is called after each frame of the flight, until the ball lands.
using FlightWatch = std::function<void(Court&, eng::GameObject& ball)>;

inline TouchResult throwByTouch(const TouchThrow& t, const std::string& scene = "PlayMode",
                                const FlightWatch& inFlight = {}) {
  Options o;
  o.dt = kGameDt;
  Court c(scene, touchScript(t), o);
  c.run(1);
  NewBall& launcher = c.the<NewBall>();
  TouchResult r;
  if (scene == "PlayMode" && !drawShooter(launcher, t.shooter)) return r;
  if (scene != "PlayMode") launcher.shootBall = t.shooter;
  eng::ObjRef ball = ballOf(launcher, t.shooter);
  for (const auto& obj : c.e().objects())
    if (obj.get() != ball.tryGet() && obj->getComponent<eng::Rigidbody>()) c.e().destroy(*obj);
  const int start = Score::score;
  while (ball && ball->transform().parent() && c.frameCount() < kDragFrame + t.holdFrames + 4) c.run(1);
  if (!ball || ball->transform().parent()) return r;
  r.thrown = true;
  const std::string thud = "\"Floor\" oneshot thud";
  // Until it lands, or has scored, or has fallen far below the ring (no bounce off the
  // floor comes back up to it).
  for (int f = 0; f < int(4.f / kGameDt) && c.records({thud}).empty() && ball && Score::score == start; ++f) {
    c.run(1);
    if (!ball) break;
    if (inFlight) inFlight(c, *ball);
    const eng::Rigidbody* body = ball->getComponent<eng::Rigidbody>();
    if (body && body->velocity().y < 0.f && ball->transform().position().y < 1.2f) break;
  }
  r.scored = Score::score != start;
  r.touchedRim = !c.records({"\"Rim\" oneshot rim"}).empty();
  return r;
}

}  // namespace court
