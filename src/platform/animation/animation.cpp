#include "platform/animation/animation.h"

#include <algorithm>
#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "platform/core/engine_services.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"

namespace eng {

namespace {
std::map<std::string, AnimClip> loadLibrary() {
  std::map<std::string, AnimClip> lib;
  std::ifstream in(AssetPaths::defaults().source + "/animations.json");
  if (!in) return lib;
  const auto j = nlohmann::json::parse(in, nullptr, false);
  if (!j.is_object()) return lib;
  for (auto& [name, c] : j.items()) {
    AnimClip clip;
    clip.name = name;
    clip.length = c.value("length", 1.f);
    clip.loop = c.value("loop", false);
    if (!c.contains("tracks") || !c["tracks"].is_object()) continue;
    for (auto& [joint, keys] : c["tracks"].items()) {
      AnimClip::Track tr{joint, {}};
      for (auto& k : keys) tr.keys.push_back({k[0].get<float>(), Vec3(k[1].get<float>(), k[2].get<float>(), k[3].get<float>())});
      clip.tracks.push_back(std::move(tr));
    }
    lib[name] = std::move(clip);
  }
  return lib;
}

Transform* findDescendant(Transform& t, const std::string& name) {
  for (Transform* c : t.children()) {
    if (c->gameObject().name() == name) return c;
    if (Transform* d = findDescendant(*c, name)) return d;
  }
  return nullptr;
}
}  // namespace

const AnimClip* findClip(const std::string& name) {
  static const std::map<std::string, AnimClip> lib = loadLibrary();
  auto it = lib.find(name);
  return it == lib.end() ? nullptr : &it->second;
}

void Animation::start() {
  if (!defaultClip.empty() && current_.empty()) begin(defaultClip);
}

void Animation::begin(const std::string& name) {
  current_ = name;
  t_ = 0;
  pose();
}

void Animation::playQueued(const std::string& name) {
  Services::record(gameObject().engine(), "animation", gameObject().name(), "queue " + name);
  const AnimClip* cur = findClip(current_);
  if (current_.empty() || !cur || cur->loop)
    begin(name);
  else
    queue_.push_back(name);
}

void Animation::update() {
  if (current_.empty()) return;
  t_ += Services::deltaTime(gameObject().engine());
  const AnimClip* clip = findClip(current_);
  const float len = clip ? clip->length : 0.f;
  if (t_ >= len && (!clip || !clip->loop)) {
    if (!queue_.empty()) {
      std::string next = std::move(queue_.front());
      queue_.pop_front();
      begin(next);
      return;
    }
    t_ = len;  // hold the last pose
  }
  pose();
}

void Animation::pose() {
  const AnimClip* clip = findClip(current_);
  if (!clip) return;
  float t = t_;
  if (clip->loop && clip->length > 0) t = std::fmod(t, clip->length);
  for (const auto& tr : clip->tracks) {
    if (tr.keys.empty()) continue;
    Transform* j = findDescendant(transform(), tr.joint);
    if (!j) continue;
    auto hi = std::find_if(tr.keys.begin(), tr.keys.end(), [t](const AnimClip::Key& k) { return k.t > t; });
    Vec3 e;
    if (hi == tr.keys.begin()) e = hi->euler;
    else if (hi == tr.keys.end()) e = tr.keys.back().euler;
    else {
      auto lo = hi - 1;
      const float f = (t - lo->t) / std::max(1e-6f, hi->t - lo->t);
      e = glm::mix(lo->euler, hi->euler, f);
    }
    j->setLocalRotation(quatFromEuler(e));
  }
}

void registerAnimationComponents() {
  TypeBuilder<Animation>("Animation").field("clips", &Animation::clips).field("defaultClip", &Animation::defaultClip);
}

}  // namespace eng
