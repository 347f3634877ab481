#include "shared/shot_events.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/object_template.h"
#include "platform/core/registry.h"
#include "platform/core/transform.h"
#include "platform/physics/physics.h"

namespace shot {

namespace {

std::vector<Listener*>& listeners() {
  static std::vector<Listener*> all;
  return all;
}

// The balls thrown and not yet destroyed; a few at a time.
std::vector<std::shared_ptr<Flight>>& flights() {
  static std::vector<std::shared_ptr<Flight>> all;
  return all;
}

// The balls readied in a shooter's hands, until thrown or gone.
struct Held {
  eng::ObjRef ball;
  BallKind kind;
};
std::vector<Held>& held() {
  static std::vector<Held> all;
  return all;
}

Flight* find(const eng::GameObject& ball) {
  for (const auto& f : flights())
    if (f->ball.tryGet() == &ball) return f.get();
  return nullptr;
}

// A copy of the list, so that a listener may come or go while being told.
template <class F>
void tell(F&& f) {
  const std::vector<Listener*> now = listeners();
  for (Listener* l : now)
    if (std::find(listeners().begin(), listeners().end(), l) != listeners().end()) f(*l);
}

}  // namespace

Listener::Listener() { listeners().push_back(this); }

Listener::~Listener() { std::erase(listeners(), this); }

// The rules tell the two kinds of ball apart by their names; this is the one place that
// reads them for our own layers.
BallKind kindOf(const eng::Template& t) { return t.name() == "Flameball" ? BallKind::Fire : BallKind::Ordinary; }
BallKind kindOf(const eng::GameObject& ball) {
  return ball.name() == "Flameball(Clone)" ? BallKind::Fire : BallKind::Ordinary;
}

void ready(eng::GameObject& ball, int shooter, const eng::Template& from) {
  const Ready r{ball, shooter, kindOf(from)};
  std::erase_if(held(), [](const Held& h) { return !h.ball.tryGet(); });
  held().push_back({ball.ref(), r.kind});
  tell([&](Listener& l) { l.readied(r); });
}

void launch(eng::GameObject& ball, int shooter) {
  std::erase_if(flights(), [](const auto& f) { return !f->ball.tryGet(); });
  std::erase_if(held(), [&](const Held& h) { return !h.ball.tryGet() || h.ball.tryGet() == &ball; });
  if (find(ball)) return;  // thrown once only
  flights().push_back(std::make_shared<Flight>(Flight{.ball = ball.ref(), .kind = kindOf(ball), .shooter = shooter}));
  if (!ball.getComponent<FlightProbe>()) ball.addComponent<FlightProbe>();
  const Flight& f = *flights().back();
  tell([&](Listener& l) { l.launched({f}); });
}

void basket(eng::GameObject& ball) {
  Flight* f = find(ball);
  if (!f || f->scored) return;
  f->scored = true;
  float speed = 0.f;
  if (auto* rb = ball.getComponent<eng::Rigidbody>()) speed = glm::length(rb->velocity());
  tell([&](Listener& l) { l.basket({*f, speed}); });
}

bool charge(const std::shared_ptr<const Flight>& flight) {
  if (!flight || flight->scored || flight->charged) return false;
  // Ours to change: every flight is made here.
  Flight& f = const_cast<Flight&>(*flight);
  f.charged = true;
  tell([&](Listener& l) { l.charged(f); });
  return true;
}

bool fireBallInPlay() {
  for (const Held& h : held())
    if (h.kind == BallKind::Fire && h.ball.tryGet() && h.ball->transform().parent()) return true;
  for (const auto& f : flights())
    if (f->kind == BallKind::Fire && f->ball.tryGet() && !f->scored && !f->landed) return true;
  return false;
}

std::shared_ptr<const Flight> flightOf(const eng::GameObject& ball) {
  for (const auto& f : flights())
    if (f->ball.tryGet() == &ball) return f;
  return nullptr;
}

}  // namespace shot

shot::Surface ShotSurface::surface() const {
  if (kind == "rim") return shot::Surface::Rim;
  if (kind == "board") return shot::Surface::Board;
  if (kind == "floor") return shot::Surface::Floor;
  return shot::Surface::Other;
}

void FlightProbe::onCollisionEnter(const eng::Collision& c) {
  if (!c.otherObject) return;
  shot::Flight* f = shot::find(gameObject());
  if (!f) return;
  const ShotSurface* s = c.otherObject->getComponent<ShotSurface>();
  const shot::Surface surface = s ? s->surface() : shot::Surface::Other;
  const float speed = glm::length(c.relativeVelocity);
  if (surface == shot::Surface::Floor) {
    const bool first = !f->landed;
    if (first && !f->scored) f->missed = true;
    shot::tell([&](shot::Listener& l) { l.landed({*f, first}); });
    f->landed = true;
  } else {
    shot::tell([&](shot::Listener& l) { l.touched({*f, surface, speed}); });
  }
  f->touched = true;
}

void registerShotEvents() {
  eng::TypeBuilder<ShotSurface>("ShotSurface").field("kind", &ShotSurface::kind);
  eng::TypeBuilder<FlightProbe>("FlightProbe");
}
