#pragma once
// The facts of each throw, told as typed events to our own layers (the shot feedback, the
// hints, the autoplayer): a ball readied in a shooter's hands, its launch, each surface it
// touches, a basket and its landings. The components that see a fact happen tell it here;
// the listeners learn a ball's kind and what became of it from the event, never from its
// name. The rules keep working through the names, flags and class values they always used;
// nothing here changes them.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace eng {
class Template;
}

namespace shot {

enum class BallKind { Ordinary, Fire };
enum class Surface { Rim, Board, Floor, Other };

// What has become of one thrown ball so far.
struct Flight {
  eng::ObjRef ball;
  BallKind kind = BallKind::Ordinary;
  int shooter = 0;
  bool touched = false;  // anything since the throw
  bool scored = false;
  bool landed = false;   // on the floor at least once
  bool missed = false;   // landed for the first time without having scored
  bool rim = false, board = false;  // touched them
  eng::Vec3 from{0.f};              // where it was thrown from
  bool crossed = false;             // came down through the ring's height
  eng::Vec3 passed{0.f};            // there, from the ring's centre
  bool charged = false;  // its miss cost a ball of the limited-balls match
};

struct Ready {
  eng::GameObject& ball;
  int shooter;
  BallKind kind;
};
struct Launch {
  const Flight& flight;
};
struct Touch {
  const Flight& flight;
  Surface surface;
  float speed;  // of the impact
};
struct Basket {
  const Flight& flight;  // its kind is the ball's; `touched` says whether it went in clean
  float speed;           // of the ball as it drops through
};
struct Landing {
  const Flight& flight;
  bool first;  // its first contact with the floor since the throw
};

// Subscribed for as long as it lives.
class Listener {
 public:
  Listener();
  Listener(const Listener&) = delete;
  Listener& operator=(const Listener&) = delete;
  virtual ~Listener();

  virtual void readied(const Ready&) {}
  virtual void launched(const Launch&) {}
  virtual void touched(const Touch&) {}
  virtual void basket(const Basket&) {}
  virtual void landed(const Landing&) {}
  virtual void charged(const Flight&) {}
};

// Told by the components that see it happen.
void ready(eng::GameObject& ball, int shooter, const eng::Template& from);
void launch(eng::GameObject& ball, int shooter);
void basket(eng::GameObject& ball);
// Charges a ball's miss once: false for a ball that scored, was charged before, or was
// never thrown (a held ball, anything else on the floor).
bool charge(const std::shared_ptr<const Flight>& flight);

// The flight of a thrown ball, or null; held for as long as the caller needs it, even
// after its ball is gone.
std::shared_ptr<const Flight> flightOf(const eng::GameObject& ball);
// How a ball that did not go in missed, as its shooter sees it: where it came down through
// the ring's height, along the line from the spot to the ring or across it (left and right
// as the shooter faces the ring), and whether it touched the rim or the board on its way.
enum class Way { Short, Long, Left, Right };
struct Miss {
  Way way;
  bool rim, board;
};
Miss howMissed(const Flight& f);

// Whether a fire ball is in a shooter's hands or in the air (thrown, and neither through
// the ring nor down on the floor yet): what the fire-ball call and the flames show.
bool fireBallInPlay();

// The kind of ball a template makes, or a ball is (by the names the rules give them).
BallKind kindOf(const eng::Template& t);
BallKind kindOf(const eng::GameObject& ball);

}  // namespace shot

// Marks a surface a ball can touch (the rim, the board, the floor), so that what a ball
// touched is known by type, not by the names or components of what it hit.
class ShotSurface : public eng::Component {
 public:
  std::string kind;  // "rim", "board" or "floor"
  shot::Surface surface() const;
  void awake() override;  // the rim's centre is the ring's, for where a ball passed it
};

// Rides along with a thrown ball from its launch: tells each of its contacts and notes
// where it came down through the ring's height.
class FlightProbe : public eng::Component {
 public:
  void update() override;
  void onCollisionEnter(const eng::Collision& c) override;

 private:
  float lastY_ = -1e9f;
};

void registerShotEvents();
