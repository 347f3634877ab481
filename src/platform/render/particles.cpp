/*
 * Simulates one emitter a frame at a time: living particles are aged and moved, those past their
 * life are dropped, and new ones are started if emission is on. Emission short of a whole particle
 * is carried into the next frame. Switching emission off only stops new particles, so those
 * already in the air live out their time.
 */
#include "platform/render/particles.h"

#include <algorithm>
#include <cmath>

#include "platform/core/loop.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"

namespace eng {

void ParticleSystem::setEmission(bool on) {
  if (on != enableEmission) gameObject().loop().record("particles", gameObject().name(), on ? "emission on" : "emission off");
  enableEmission = on;
}

float ParticleSystem::nextRandom() {
  // Its own generator, so eye candy never changes the game's random draws.
  seed_ = seed_ * 1664525u + 1013904223u;
  // The top 24 bits fit a float exactly, so the result runs from 0 to just under 1 and is never
  // rounded up to 1.
  return float(seed_ >> 8) / float(1u << 24);
}

void ParticleSystem::update() {
  const float dt = gameObject().loop().deltaTime();
  if (dt <= 0) return;
  for (auto& p : particles_) {
    p.age += dt;
    p.vel.y += gravity * dt;
    p.pos += p.vel * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
  if (!enableEmission) return;
  if (particles_.capacity() == 0) particles_.reserve(toInt<size_t>(rate * lifetime * 1.5f) + 8);
  // A frame emits what its time is worth and no more: a long frame does not flood the
  // system, and the carry never grows past a frame's share.
  carry_ = std::min(carry_ + rate * dt, kMostPerFrame);
  const Vec3 origin = transform().position();
  const Quat rot = transform().rotation();
  // At rate 60 and a dt of 0.025 s the carry gains 1.5: one particle starts now and 0.5 waits for
  // the next frame.
  while (carry_ >= 1.f) {
    carry_ -= 1.f;
    const float a = nextRandom() * 6.2831853f;
    const float c = std::cos(spread * nextRandom());
    // With c as the height along +y, s is the sideways length that makes the direction a unit
    // vector; max keeps a rounding error from giving a negative root.
    const float s = std::sqrt(std::max(0.f, 1 - c * c));
    const Vec3 dir = rot * Vec3(s * std::cos(a), c, s * std::sin(a));
    particles_.push_back({origin, dir * speed * (0.6f + 0.4f * nextRandom()), 0.f, lifetime * (0.7f + 0.3f * nextRandom())});
  }
}

void registerParticleComponents() {
  TypeBuilder<ParticleSystem>("ParticleSystem")
      .field("enableEmission", &ParticleSystem::enableEmission)
      .field("rate", &ParticleSystem::rate, range::kPerSecond)
      .field("lifetime", &ParticleSystem::lifetime, Range{0, 60})
      .field("speed", &ParticleSystem::speed, range::kFactor)
      .field("spread", &ParticleSystem::spread, Range{0, 6.2832})
      .field("size", &ParticleSystem::size, range::kSize)
      .field("gravity", &ParticleSystem::gravity, range::kFactor)
      .field("startColor", &ParticleSystem::startColor)
      .field("endColor", &ParticleSystem::endColor)
      .field("additive", &ParticleSystem::additive);
}

}  // namespace eng
