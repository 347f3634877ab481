#pragma once
// Named clips on an object: the game queues them; the clip library poses the
// object's named children (a shooter's joints) over time.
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
  void begin(const std::string& name);
  void pose();
  std::string current_;
  float t_ = 0;
  std::deque<std::string> queue_;
};

void registerAnimationComponents();

}  // namespace eng
