#include "shared/shot_events.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/object_template.h"
#include "platform/core/registry.h"
#include "platform/core/transform.h"
#include "platform/physics/physics.h"

namespace shot {

namespace {

// These lists are never destroyed: a component that outlives the program's static objects
// (an engine torn down after main returns) still unregisters from a live list.
std::vector<Listener*>& listeners() {
  static auto* all = new std::vector<Listener*>;
  return *all;
}

// The balls thrown and not yet destroyed; a few at a time.
std::vector<std::shared_ptr<Flight>>& flights() {
  static auto* all = new std::vector<std::shared_ptr<Flight>>;
  return *all;
}

// The balls readied in a shooter's hands, until thrown or gone.
struct Held {
  eng::ObjRef ball;
  BallKind kind;
};
std::vector<Held>& held() {
  static auto* all = new std::vector<Held>;
  return *all;
}

eng::ObjRef& ring() {
  static auto* r = new eng::ObjRef;
  return *r;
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
  flights().push_back(std::make_shared<Flight>(
      Flight{.ball = ball.ref(), .kind = kindOf(ball), .shooter = shooter, .from = ball.transform().position()}));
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

Miss howMissed(const Flight& f) {
  Miss m{Way::Short, f.rim, f.board};
  const eng::GameObject* r = ring().tryGet();
  if (!f.crossed || !r) return m;  // never up to the ring's height: short
  eng::Vec3 toRing = r->transform().position() - f.from;
  toRing.y = 0.f;
  if (glm::length(toRing) < 1e-4f) return m;
  const eng::Vec3 ahead = glm::normalize(toRing);
  const eng::Vec3 right = glm::cross(eng::Vec3(0.f, 1.f, 0.f), ahead);  // as the cameras see it
  const float along = glm::dot(f.passed, ahead), across = glm::dot(f.passed, right);
  if (std::abs(across) > std::abs(along)) m.way = across > 0.f ? Way::Right : Way::Left;
  else m.way = along > 0.f ? Way::Long : Way::Short;
  return m;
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

void ShotSurface::awake() {
  if (surface() == shot::Surface::Rim) shot::ring() = gameObject().ref();
}

void FlightProbe::update() {
  shot::Flight* f = shot::find(gameObject());
  const eng::GameObject* r = shot::ring().tryGet();
  if (!f || !r || f->crossed) return;
  const eng::Vec3 p = transform().position(), centre = r->transform().position();
  if (lastY_ >= centre.y && p.y < centre.y) {
    f->crossed = true;
    f->passed = p - centre;
    f->passed.y = 0.f;
  }
  lastY_ = p.y;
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
    f->rim = f->rim || surface == shot::Surface::Rim;
    f->board = f->board || surface == shot::Surface::Board;
    shot::tell([&](shot::Listener& l) { l.touched({*f, surface, speed}); });
  }
  f->touched = true;
}

void registerShotEvents() {
  eng::TypeBuilder<ShotSurface>("ShotSurface").field("kind", &ShotSurface::kind);
  eng::TypeBuilder<FlightProbe>("FlightProbe");
}
