/*
 * Turns swipes and button presses into basketball throws for five shooters. A swipe that goes far
 * enough, soon enough makes the current shooter aim, and lifting the finger throws; a button does
 * the same for its own shooter. Both paths end in shoot(), which needs the ball attached to its
 * holder, frees it, sets its velocity and schedules its removal. Power and sideways bend come from
 * speedFactor and swipeFactore, which Powerbar writes earlier in the frame. In arcade and play
 * scenes UpdatePlayerPos() draws a shooter at random and hangs a fresh ball on its holder.
 */
#include "shooting/new_ball.h"

#include <array>
#include <string>
#include <string_view>

#include "platform/animation/animation.h"
#include "platform/core/application.h"
#include "platform/core/debug_log.h"
#include "platform/core/game_object.h"
#include "platform/core/objects.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/core/random.h"
#include "platform/core/registry.h"
#include "platform/scene/scene_manager.h"
#include "shared/gesture.h"
#include "shared/scenes.h"
#include "shared/shot_events.h"


namespace {

// One row per shooting position: its members, base-throw offset and who is next (its
// button is the same row of the gesture table).
struct Shooter {
  const char* playerName;
  const char* ballName;
  const char* holderName;
  const char* controlName;
  const char* opName;
  void (NewBall::*op)();
  eng::ObjRef NewBall::*player;
  eng::ObjRef NewBall::*ball;
  eng::ObjRef NewBall::*holder;
  bool NewBall::*canControl;
  eng::Vec3 offset;
  // Numbered from 1 like shootBall, so it is stored there as it stands; 1, 2 and 3 take turns in a
  // ring, while 4 and 5 hand over to 1.
  int next;
};

const std::array<Shooter, 5> kShooters{{
    {"player1", "ball1", "b1Parent", "canControl1", "ShootBall1",
     &NewBall::ShootBall1, &NewBall::player1, &NewBall::ball1,
     &NewBall::b1Parent, &NewBall::canControl1, {-2.f, 0.f, 0.f}, 2},
    {"player2", "ball2", "b2Parent", "canControl2", "ShootBall2",
     &NewBall::ShootBall2, &NewBall::player2, &NewBall::ball2,
     &NewBall::b2Parent, &NewBall::canControl2, {0.f, 0.f, 0.f}, 3},
    {"player3", "ball3", "b3Parent", "canControl3", "ShootBall3",
     &NewBall::ShootBall3, &NewBall::player3, &NewBall::ball3,
     &NewBall::b3Parent, &NewBall::canControl3, {2.1f, 0.f, 0.f}, 1},
    {"player4", "ball4", "b4Parent", "canControl4", "ShootBall4",
     &NewBall::ShootBall4, &NewBall::player4, &NewBall::ball4,
     &NewBall::b4Parent, &NewBall::canControl4, {2.28f, -0.8f, 1.f}, 1},
    {"player5", "ball5", "b5Parent", "canControl5", "ShootBall5",
     &NewBall::ShootBall5, &NewBall::player5, &NewBall::ball5,
     &NewBall::b5Parent, &NewBall::canControl5, {-6.1f, -1.43f, -1.8f}, 1},
}};

// update() reads the button table with this table's index, so a differing length must stop the
// build.
static_assert(std::tuple_size_v<decltype(kShooters)> == gesture::kButtons.size());

// Maps 1..5 to rows 0..4. Anything else, such as the initial 0 of shootBall, gives null, which
// callers test before use.
const Shooter* shooterAt(int k) { return k >= 1 && k <= 5 ? &kShooters[size_t(k - 1)] : nullptr; }

void queueClip(const eng::ObjRef& figure, const char* clip) {
  figure->require<eng::Animation>().playQueued(clip);
}

}  // namespace

void NewBall::start() {
  indicatorPos = {1.60017f, -0.03944671f, -1.55632f};
  const float w = float(eng::Screen::width()), h = float(eng::Screen::height());
  // The screen corners under the HUD's back and pause buttons (on a 1280x800 screen).
  leftRect = {16.f, h - 96.f, 80.f, 80.f};
  rightRect = {w - 96.f, h - 96.f, 80.f, 80.f};
  isBallShootedFirst = false;
  UpdatePlayerPos();
}

void NewBall::update() {
  if (MatchState::isGameOver || MatchState::isGamePaused) return;
  if (eng::Application::platform() == eng::Platform::Android && eng::Input::backKeyDown())
    eng::SceneManager::loadScene(Scenes::MainMenu);

  for (int i = 0; i < eng::Input::touchCount(); ++i) {
    const eng::Touch touch = eng::Input::getTouch(i);
    switch (touch.phase) {
      // Times are the touch's own (the finger's, however slow the frames come).
      case eng::TouchPhase::Began:
        isSwipe = true;
        fingerStartTime = float(touch.time);
        fingerStartPos = touch.position;
        break;
      case eng::TouchPhase::Moved: {
        // One aim per gesture: without the second test a further move could draw another shooter
        // and queue the clip again.
        if (!isSwipe || isPlayerAimed) break;
        const auto swiped = gesture::passedAt(touch, fingerStartPos, fingerStartTime, minSwipeDist, maxSwipeTime);
        if (!swiped) break;
        if (isBallShootedFirst) {
          // Touch y counts up from the bottom, the rectangles from the top: at height 800 a touch
          // at y 56 becomes 744, inside the corner squares' 704..784.
          const eng::Vec2 p(swiped->position.x, float(eng::Screen::height()) - swiped->position.y);
          // Tested where the swipe passed its distance, not where the finger landed. The draw must
          // precede the aim below, so that the new shooter gets the clip.
          if (!leftRect.contains(p) && !rightRect.contains(p)) UpdatePlayerPos();
        }
        if (const Shooter* s = shooterAt(shootBall)) queueClip(this->*s->player, "aim");
        isPlayerAimed = true;
        break;
      }
      case eng::TouchPhase::Ended:
        if (!isPlayerAimed) break;
        // A shooter whose holder is empty throws nothing, so no shot waits to be judged.
        // Flagged before the throw: a throw that fails midway still leaves its shot waiting.
        if (!shooterAt(shootBall) || ballReady(shootBall)) LandingState::isNewBallShoot = true;
        if (shooterAt(shootBall)) shoot(shootBall);
        // Set even when nothing was thrown, so after an empty holder the next swipe can draw a
        // shooter with a fresh ball.
        isBallShootedFirst = true;
        isPlayerAimed = false;
        break;
      case eng::TouchPhase::Stationary:
      case eng::TouchPhase::Canceled:
        break;
    }
  }

  // The buttons aim and throw their own shooter, current or not.
  for (size_t i = 0; i < kShooters.size(); ++i) {
    const Shooter& s = kShooters[i];
    // Cleared by shoot() and set again by the next draw, so until then the button cannot repeat a
    // throw; the touch path above does not consult it.
    if (!(this->*s.canControl)) continue;
    const std::string_view button = gesture::kButtons[i];
    if (eng::Input::getButtonDown(button))
      queueClip(this->*s.player, "aim");
    else if (eng::Input::getButtonUp(button) && shoot(int(i) + 1))
      LandingState::isNewBallShoot = true;
  }
}

// Parenthood is the test: shoot() detaches the ball, so one in flight fails here although its slot
// still refers to it. Slots that no longer resolve to an object, and k outside 1..5, give false
// too.
bool NewBall::ballReady(int k) const {
  const Shooter* s = shooterAt(k);
  if (!s) return false;
  eng::GameObject* ball = (this->*s->ball).tryGet();
  eng::GameObject* holder = (this->*s->holder).tryGet();
  return ball && holder && ball->transform().parent() == &holder->transform();
}

bool NewBall::shoot(int k) {
  // Empty slot, ball already removed or still in flight: skip the throw altogether.
  if (!ballReady(k)) return false;
  const Shooter& s = kShooters[size_t(k - 1)];
  queueClip(this->*s.player, "shoot");
  eng::GameObject& ball = *(this->*s.ball);
  ball.transform().setParent(nullptr);
  auto& body = ball.require<eng::Rigidbody>();
  body.setUseGravity(true);
  // Power raises y and lowers z by the same amount. For shooter 5 with yVel 10, zVel 5 and
  // speedFactor 2, y is 10 + 2 - 1.43 = 10.57 and z is 5 - 2 - 1.8 = 1.2, in the launcher's own
  // axes.
  const eng::Vec3 local(swipeFactore + s.offset.x, (yVel + speedFactor) + s.offset.y,
                        (zVel - speedFactor) + s.offset.z);
  body.setVelocity(transform().transformDirection(local));
  // The routine gets this ball's own reference rather than the slot, which may hold the next ball
  // before destroyTime runs out.
  startRoutine(DestroyBall(ball.ref()), "DestroyBall");
  this->*s.canControl = false;
  shootBall = s.next;
  queueClip(this->*s.player, "idle");
  swipeFactore = 0.f;
  // In the editor an arcade or play scene draws the next shooter at once, replacing the s.next
  // stored above; on a device the draw waits for the next swipe.
  if (eng::Application::isEditor()) {
    UpdatePlayerPos();
    UpdateTurnIfVsMode(indicatorPos.at(1));
  }
  // Takes k, since shootBall already names the next shooter.
  shot::launch(ball, k);
  return true;
}

eng::Routine NewBall::DestroyBall(eng::ObjRef ball) {
  co_await eng::WaitForSeconds{destroyTime};
  eng::Objects::destroy(*ball);
}

void NewBall::UpdateTurnIfVsMode(float x) {
  if (!isVsMode()) return;
  eng::Transform& t = turnIndicator->transform();
  eng::Vec3 p = t.position();
  p.x = x;
  t.setPosition(p);
}

void NewBall::UpdatePlayerPos() {
  if (!isArcadeOrPlayMode()) return;
  // The indexing below needs 1..5, so 6 is the excluded end of the range.
  shootBall = eng::Random::range(1, 6);
  for (const Shooter& s : kShooters) this->*s.canControl = true;
  eng::Debug::log("Arcade Mode  ::  " + std::to_string(shootBall));
  for (size_t i = 0; i < kShooters.size(); ++i) {
    const eng::ObjRef& figure = this->*kShooters[i].player;
    const bool drawn = int(i) + 1 == shootBall;
    figure->setActive(drawn);
    if (drawn) queueClip(figure, "idle");
  }
  // Ready the drawn shooter's ball; what the slot held before is left to its own routine.
  const Shooter& s = kShooters[size_t(shootBall - 1)];
  eng::Transform& at = launchPos.at(size_t(shootBall - 1))->transform();
  eng::ObjRef copy = eng::Objects::instantiate(tempBasketBall, at.position(), at.rotation());
  this->*s.ball = copy;
  // Attaching it to the holder is what makes ballReady() true for this shooter.
  copy->transform().setParent(&(this->*s.holder)->transform(), true);
  shot::ready(*copy, shootBall, tempBasketBall);
}

bool NewBall::isArcadeOrPlayMode() const { return Scenes::isArcadeOrPlayMode(); }

bool NewBall::isVsMode() const { return Scenes::isVsMode(); }

void registerNewBall() {
  eng::TypeBuilder<NewBall> t("NewBall");
  t.field("tempFollowBall", &NewBall::tempFollowBall)
      .field("followBall", &NewBall::followBall)
      .field("turnIndicator", &NewBall::turnIndicator)
      .field("launchPos", &NewBall::launchPos)
      .field("indicatorPos", &NewBall::indicatorPos, eng::range::kPlace);
  // The table supplies both names and pointers, so a new row registers itself.
  for (const Shooter& s : kShooters)
    t.field(s.ballName, s.ball).field(s.controlName, s.canControl).field(s.playerName, s.player)
        .field(s.holderName, s.holder).op(s.opName, s.op);
  t.field("destroyTime", &NewBall::destroyTime, eng::range::kSeconds)
      .field("yVel", &NewBall::yVel, eng::range::kFactor)
      .field("zVel", &NewBall::zVel, eng::range::kFactor)
      .field("gameCamera", &NewBall::gameCamera)
      .field("shootBall", &NewBall::shootBall, eng::range::kFactor)
      .field("fingerStartTime", &NewBall::fingerStartTime, eng::range::kSeconds)
      .field("fingerStartPos", &NewBall::fingerStartPos, eng::range::kPlace)
      .field("isBallShootedFirst", &NewBall::isBallShootedFirst)
      .field("isPlayerAimed", &NewBall::isPlayerAimed)
      .field("isSwipe", &NewBall::isSwipe)
      .field("minSwipeDist", &NewBall::minSwipeDist, eng::range::kPixels)
      .field("maxSwipeTime", &NewBall::maxSwipeTime, eng::range::kSeconds)
      .field("leftRect", &NewBall::leftRect, eng::range::kPlace)
      .field("rightRect", &NewBall::rightRect, eng::range::kPlace)
      .op("UpdateTurnIfVsMode", &NewBall::UpdateTurnIfVsMode)
      .op("UpdatePlayerPos", &NewBall::UpdatePlayerPos)
      .classValue("tempBasketBall", &NewBall::tempBasketBall)
      .classValue("speedFactor", &NewBall::speedFactor)
      .classValue("swipeFactore", &NewBall::swipeFactore);
}
