#pragma once
// A particle emitter: the game switches its emission on and off; the particles
// themselves are simulated for the renderer only.
#include <cstdint>
#include <vector>

#include "platform/core/component.h"

namespace eng {

class ParticleSystem : public Component {
 public:
  bool enableEmission = false;
  float rate = 60.f;        // particles per second while emitting
  float lifetime = 0.8f;    // seconds
  float speed = 1.5f;       // initial speed, spread over a cone around +y
  float spread = 0.6f;      // cone half-angle in radians
  float size = 0.08f;
  float gravity = -2.f;     // along world y
  Color startColor{1, 1, 1, 1};
  Color endColor{1, 1, 1, 0};
  bool additive = false;

  void setEmission(bool on);
  bool emitting() const { return enableEmission; }
  void update() override;

  struct Particle {
    Vec3 pos, vel;
    float age, life;
  };
  const std::vector<Particle>& particles() const { return particles_; }

 private:
  float nextRandom();
  std::vector<Particle> particles_;
  float carry_ = 0;
  static constexpr float kMostPerFrame = 1000.f;  // particles one frame may start
  std::uint32_t seed_ = 12345;
};

void registerParticleComponents();

}  // namespace eng
