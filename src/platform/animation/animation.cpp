/*
 * Reads animation clips from JSON on the first lookup and turns an object's named descendants
 * through them. Playback enters through begin(), from start(), playQueued() or the end of the
 * previous clip; it fetches the clip and writes its first pose. Each update() then advances the
 * clock, moves on to a queued clip or holds the last pose, and poses again. The loaded library
 * stays unchanged for the rest of the run, so clip pointers can be kept and compared by address.
 */
#include "platform/animation/animation.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>

#include <nlohmann/json.hpp>

#include "platform/core/loop.h"
#include "platform/core/game_object.h"
#include "platform/core/json_read.h"
#include "platform/core/registry.h"

namespace eng {

namespace {
// The clips, or why the file cannot be used: every figure's clip lookup reports that.
struct Library {
  std::map<std::string, AnimClip> clips;
  std::string error;
};

// A file that does not exist gives an empty library, so lookups return null. A DataError is kept
// as text instead of escaping, which lets the static in findClip() finish its setup and spares
// reading the file again at every lookup.
Library loadLibrary() {
  Library lib;
  const std::string path = AssetPaths::defaults().source + "/animations.json";
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return lib;
  try {
    lib.clips = loadClips(path);
  } catch (const DataError& e) {
    lib.error = e.what();
  }
  return lib;
}

// Depth first: a match deep under the first child wins over the second child itself. The starting
// object is not tested.
Transform* findDescendant(Transform& t, const std::string& name) {
  for (Transform* c : t.children()) {
    if (c->gameObject().name() == name) return c;
    if (Transform* d = findDescendant(*c, name)) return d;
  }
  return nullptr;
}

// Bit for bit: a pose written again must be the very same numbers.
template <class T>
bool same(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

// Needs at least one key, and keys in ascending time, as the first later key ends the search.
// Times outside the keys get the nearest end's angles. Between x = 0 at 0 s and x = 90 at 2 s, t =
// 0.5 gives f = 0.25 and x = 22.5.
Vec3 sampleTrack(const AnimClip::Track& tr, float t) {
  auto hi = std::find_if(tr.keys.begin(), tr.keys.end(), [t](const AnimClip::Key& k) { return k.t > t; });
  if (hi == tr.keys.begin()) return hi->euler;
  if (hi == tr.keys.end()) return tr.keys.back().euler;
  auto lo = hi - 1;
  const float f = (t - lo->t) / std::max(1e-6f, hi->t - lo->t);
  // Each angle is mixed as a plain number, so 350 to 10 turns back through 180 and not across 360.
  return glm::mix(lo->euler, hi->euler, f);
}

// One bad entry rejects the whole file. Absent length and loop keep the defaults of AnimClip: one
// second, not looping.
std::map<std::string, AnimClip> parseClips(const nlohmann::json& j, const std::string& file) {
  std::map<std::string, AnimClip> lib;
  if (!j.is_object()) throw DataError(file + ": expected an object of clips, got " + brief(j));
  for (auto& [name, c] : j.items()) {
    const std::string where = file + ": clip '" + name + "'";
    if (!c.is_object()) throw DataError(where + ": expected an object, got " + brief(c));
    AnimClip clip;
    clip.name = name;
    if (c.contains("length")) {
      const auto len = floatOf(c["length"]);
      if (!len || *len < 0) throw DataError(where + ", field 'length': expected seconds, got " + brief(c["length"]));
      clip.length = *len;
    }
    if (c.contains("loop")) {
      if (!c["loop"].is_boolean()) throw DataError(where + ", field 'loop': expected true or false, got " + brief(c["loop"]));
      clip.loop = c["loop"].get<bool>();
    }
    // A clip without a tracks object is left out, so looking it up gives null.
    if (!c.contains("tracks") || !c["tracks"].is_object()) continue;
    for (auto& [joint, keys] : c["tracks"].items()) {
      const std::string tw = where + ", track '" + joint + "'";
      if (!keys.is_array()) throw DataError(tw + ": expected a list of keys, got " + brief(keys));
      AnimClip::Track tr{joint, {}};
      for (size_t i = 0; i < keys.size(); ++i) {
        const auto& k = keys[i];
        // A key of the wrong shape leaves all four empty, so the one check below catches it along
        // with non-numbers.
        std::optional<float> v[4];
        if (k.is_array() && k.size() == 4)
          for (size_t n = 0; n < 4; ++n) v[n] = floatOf(k[n]);
        if (!v[0] || !v[1] || !v[2] || !v[3])
          throw DataError(tw + ", key " + std::to_string(i) + ": expected [time, x, y, z], got " + brief(k));
        tr.keys.push_back({*v[0], Vec3(*v[1], *v[2], *v[3])});
      }
      clip.tracks.push_back(std::move(tr));
    }
    lib[name] = std::move(clip);
  }
  return lib;
}

std::map<std::string, AnimClip> loadClips(const std::string& path) { return parseClips(readJsonFile(path), path); }

const AnimClip* findClip(const std::string& name) {
  static const Library lib = loadLibrary();
  if (!lib.error.empty()) throw DataError(lib.error);
  auto it = lib.clips.find(name);
  return it == lib.clips.end() ? nullptr : &it->second;
}

void Animation::start() {
  // A clip queued before the scene started is not replaced by the default.
  if (!defaultClip.empty() && current_.empty()) begin(defaultClip);
}

void Animation::begin(const std::string& name) {
  current_ = name;
  t_ = 0;
  clip_ = nullptr;  // stays so when the clips cannot be read: each frame then asks (and fails) again
  clip_ = findClip(name);
  pose();
}

void Animation::playQueued(const std::string& name) {
  gameObject().loop().record("animation", gameObject().name(), "queue " + name);
  const AnimClip* cur = findClip(current_);
  // A finished clip that is holding its last pose still counts as current; the queued one then
  // starts at the next update.
  if (current_.empty() || !cur || cur->loop)
    begin(name);
  else
    queue_.push_back(name);
}

void Animation::update() {
  if (current_.empty()) return;
  t_ += gameObject().loop().deltaTime();
  const AnimClip* clip = clip_ ? clip_ : findClip(current_);
  // A clip without data counts as zero seconds long, so the queue moves past it.
  const float len = clip ? clip->length : 0.f;
  if (t_ >= len && (!clip || !clip->loop)) {
    if (!queue_.empty()) {
      // Moved out before the pop, because begin() takes a reference and the pop destroys the
      // element. The next clip starts at 0: time past the old one's end is not carried over.
      std::string next = std::move(queue_.front());
      queue_.pop_front();
      begin(next);
      return;
    }
    t_ = len;  // hold the last pose
  }
  pose();
}

// Joints are looked up by name once per clip; any change of parents or names anywhere
// looks them up again.
void Animation::bind(const AnimClip& clip) {
  bound_ = &clip;
  boundVersion_ = Transform::hierarchyVersion();
  // Bones run parallel to the tracks. A track without keys or without a matching object keeps a
  // null joint, which pose() skips, so sampleTrack() gets no empty track. The reset also clears
  // posed, forcing a fresh write.
  bones_.assign(clip.tracks.size(), Bone{});
  for (size_t i = 0; i < clip.tracks.size(); ++i)
    if (!clip.tracks[i].keys.empty()) bones_[i].joint = findDescendant(transform(), clip.tracks[i].joint);
}

// A joint already showing the pose it would be given is left alone: a held or repeated
// pose costs neither a rotation nor the world matrices below it.
void Animation::pose() {
  const AnimClip* clip = clip_ ? clip_ : findClip(current_);
  if (!clip) return;
  if (clip != bound_ || boundVersion_ != Transform::hierarchyVersion()) bind(*clip);
  float t = t_;
  // At 2.5 s a one-second loop is sampled at 0.5. A length of zero is kept out, as fmod would give
  // NaN.
  if (clip->loop && clip->length > 0) t = std::fmod(t, clip->length);
  const bool sameTime = same(t, posedAt_);
  posedAt_ = t;
  for (size_t i = 0; i < bones_.size(); ++i) {
    Bone& b = bones_[i];
    if (!b.joint) continue;
    // A joint that something else has turned since the last write fails this test and is posed
    // again, even at an unchanged time.
    const bool untouched = b.posed && same(b.joint->localRotation(), b.written);
    if (sameTime && untouched) continue;
    const Vec3 e = sampleTrack(clip->tracks[i], t);
    if (untouched && same(e, b.euler)) continue;
    b.joint->setLocalRotation(quatFromEuler(e));
    b.euler = e;
    // Read back from the joint, so that the next bitwise comparison is against what it really
    // holds.
    b.written = b.joint->localRotation();
    b.posed = true;
  }
}

void registerAnimationComponents() {
  TypeBuilder<Animation>("Animation").field("clips", &Animation::clips).field("defaultClip", &Animation::defaultClip);
}

}  // namespace eng
