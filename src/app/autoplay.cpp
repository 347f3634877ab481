#include "app/autoplay.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "app/find_component.h"
#include "app/house_ads_gate.h"
#include "shared/court_plan.h"
#include "match/score.h"
#include "platform/ads/house_ads.h"
#include "platform/engine/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics.h"
#include "shooting/new_ball.h"
#include "shooting/powerbar.h"
#include "shared/scenes.h"

namespace app {

using plan::kScoringShots;
using plan::ScoringShot;
using plan::scoringShot;

namespace {

// In the timed match the next swipe starts once the ball has begun to fall, as a player
// racing the clock does: the fire ball needs five baskets within 12 seconds, and the next
// ball reaches the ring long after this one has passed it. In the limited-balls match the
// player waits until the ball rolls or rests instead: the floor judges every contact
// there, and a bounce of the last ball after the next launch would count as that throw's
// miss.
constexpr float kOnFloor = 0.16f;  // ball centre height (the ball's radius is 0.12)
constexpr float kSettled = 0.4f;   // vertical speed below which it no longer bounces
constexpr double kRest = 0.5;      // before the next throw, so the landing is judged first
constexpr double kLongestFlight = 6.0;

constexpr std::array<eng::ObjRef NewBall::*, 5> kBalls{&NewBall::ball1, &NewBall::ball2, &NewBall::ball3,
                                                       &NewBall::ball4, &NewBall::ball5};

}  // namespace

Autoplay::Autoplay(std::unique_ptr<eng::InputSource> inner, std::uint32_t seed, float accuracy)
    : inner_(std::move(inner)), rng_(seed), accuracy_(accuracy) {}

Autoplay::Gesture Autoplay::plan(int shooter) {
  if (shooter < 1 || shooter > int(kScoringShots.size())) return {gesture::kPowerBands.front().aim, gesture::kDrag};
  const ScoringShot& shot = scoringShot(shooter);
  float speedFactor = shot.speedFactor;
  if (std::uniform_real_distribution<float>(0.f, 1.f)(rng_) >= accuracy_) {
    // Misjudged: one of the other three power bands.
    std::array<float, gesture::kPowerBands.size() - 1> others{};
    size_t n = 0;
    for (const gesture::PowerBand& b : gesture::kPowerBands)
      if (b.speedFactor != shot.speedFactor && n < others.size()) others[n++] = b.speedFactor;
    speedFactor = others[std::uniform_int_distribution<size_t>(0, n - 1)(rng_)];
  }
  return {gesture::aimFor(speedFactor), gesture::slideFor(shot.swipeFactore)};
}

// The throw that the lift made (a shooter with no ball in hand throws none).
void Autoplay::launched(const shot::Launch& e) {
  if (step_ == Step::Flying && e.flight.ball == ball_) ++throws_;
}

void Autoplay::touch(eng::InputFrame& frame, eng::TouchPhase phase, eng::Vec2 at) {
  frame.touches.push_back({kFinger, phase, at});
}

void Autoplay::poll(eng::InputFrame& frame, double now) {
  if (inner_) inner_->poll(frame, now);
  eng::Engine* engine = eng::Engine::currentOrNull();
  // Between throws the screens may want a tap: play in the menu, restart after the end;
  // an ad over the game is closed whatever the throw was doing (the game stands still).
  if ((step_ == Step::Idle || (engine && houseAds(*engine) && houseAds(*engine)->covering())) && screens_.poll(frame, now)) return;
  NewBall* launcher = engine ? findComponent<NewBall>(*engine) : nullptr;
  if (!launcher) {
    // No court (a menu, a scene change): let go of anything held.
    if (step_ == Step::Pressed || step_ == Step::Dragged || step_ == Step::Holding)
      touch(frame, eng::TouchPhase::Canceled, end_);
    step_ = Step::Idle;
    return;
  }
  switch (step_) {
    case Step::Idle: {
      const bool ready = launcher->isBallShootedFirst || launcher->ballReady(launcher->shootBall);
      if (!ready || Score::isGameOver || Score::isGamePaused || now < restUntil_) return;
      start_ = end_ = {float(frame.screenWidth) * 0.5f, float(frame.screenHeight) * 0.4f};
      touch(frame, eng::TouchPhase::Began, start_);
      step_ = Step::Pressed;
      return;
    }
    case Step::Pressed:
      // The launcher recognises the swipe here and, after the first throw, draws the shooter.
      end_ = start_ + gesture::kDrag;
      touch(frame, eng::TouchPhase::Moved, end_);
      dragAt_ = now;
      step_ = Step::Dragged;
      return;
    case Step::Dragged: {
      const int shooter = launcher->shootBall;
      const Gesture g = plan(shooter);
      ball_ = shooter >= 1 && shooter <= 5 ? launcher->*kBalls[size_t(shooter - 1)] : eng::ObjRef();
      const Powerbar* bar = findComponent<Powerbar>(*engine);
      const float speed = bar && bar->barSpeed > 0 ? bar->barSpeed : 130.f;
      liftAt_ = dragAt_ + double(g.power / speed);
      const eng::Vec2 lift = start_ + g.slide;
      touch(frame, lift == end_ ? eng::TouchPhase::Stationary : eng::TouchPhase::Moved, lift);
      end_ = lift;
      step_ = Step::Holding;
      return;
    }
    case Step::Holding:
      if (now + 1e-9 < liftAt_) {
        touch(frame, eng::TouchPhase::Stationary, end_);
        return;
      }
      touch(frame, eng::TouchPhase::Ended, end_);
      flightEnds_ = now + kLongestFlight;
      step_ = Step::Flying;
      return;
    case Step::Flying: {
      eng::GameObject* ball = ball_.tryGet();
      const eng::Rigidbody* body = ball ? ball->getComponent<eng::Rigidbody>() : nullptr;
      const bool judged = Scenes::isArcadeMode();
      const float y = ball ? ball->transform().position().y : 0.f;
      const bool down = !ball || !body || ball->transform().parent() ||
                        (judged ? y < kOnFloor && std::abs(body->velocity().y) < kSettled : body->velocity().y < 0.f);
      if (down || now >= flightEnds_) {
        restUntil_ = now + kRest;
        step_ = Step::Idle;
      }
      return;
    }
  }
}

}  // namespace app
