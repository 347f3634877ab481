#pragma once
// Named clips on an object: the game queues them; the clip library poses the
// object's named children (a shooter's joints) over time.
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/component.h"

namespace eng {

struct AnimClip {
  struct Key {
    float t;
    Vec3 euler;
  };
  struct Track {
    std::string joint;  // name of a descendant object
    std::vector<Key> keys;
  };
  std::string name;
  float length = 1.f;
  bool loop = false;
  std::vector<Track> tracks;
};

// Clips are data (assets/animations.json), shared by every figure. Throws DataError,
// naming the clip, track and key, when that file cannot be used.
const AnimClip* findClip(const std::string& name);
std::map<std::string, AnimClip> parseClips(const nlohmann::json& clips, const std::string& file);
std::map<std::string, AnimClip> loadClips(const std::string& path);
// A track's joint angles at `t` seconds into its clip (a track with keys).
Vec3 sampleTrack(const AnimClip::Track& track, float t);

class Animation : public Component {
 public:
  std::vector<std::string> clips;  // the clips this figure has
  std::string defaultClip;         // played when the scene starts, if set

  void start() override;
  void update() override;
  // Starts the clip after the current one finishes; a looping clip gives way at once.
  void playQueued(const std::string& name);
  const std::string& current() const { return current_; }
  bool isPlaying(const std::string& name) const { return current_ == name; }

 private:
  // A track's joint, found once per clip and hierarchy, and what was last written to it.
  struct Bone {
    Transform* joint = nullptr;
    Vec3 euler{0};
    Quat written{1, 0, 0, 0};
    bool posed = false;
  };
  void begin(const std::string& name);
  void pose();
  void bind(const AnimClip& clip);
  std::string current_;
  float t_ = 0;
  std::deque<std::string> queue_;
  const AnimClip* clip_ = nullptr;  // the current one's data
  const AnimClip* bound_ = nullptr;
  float posedAt_ = -1;
  std::uint64_t boundVersion_ = 0;
  std::vector<Bone> bones_;
};

void registerAnimationComponents();

}  // namespace eng
