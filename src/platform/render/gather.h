#pragma once
// The scene's part of a frame: meshes, particles, the camera and the light of the active
// ones. It is gathered into the same frame every time, so what did not change since the
// last gathering (most meshes of a court: their world matrices are kept with a stamp) is
// only looked at, not copied, and the gatherer can tell whether anything changed.
#include <cstdint>
#include <memory>
#include <vector>

namespace eng {

class Camera;
class GameObject;
class Light;
class MeshRenderer;
class ParticleSystem;
struct RenderFrame;
class Transform;

class SceneGatherer {
 public:
  // The components a frame's scene is drawn from, in object order: made again when objects
  // or components come or go, so that a frame looks at these alone, not at every object.
  void collect(const std::vector<std::shared_ptr<GameObject>>& objects);
  void clear();
  // Brings the scene part of f up to date (screen size and GUI list are the caller's);
  // true if any of it changed. Meant for the same frame each time: a frame it did not fill
  // last is filled afresh.
  bool gather(RenderFrame& f);

 private:
  std::vector<MeshRenderer*> meshes_;
  // The live ones of meshes_, made again when any component's or object's activity changes.
  struct LiveMesh {
    const MeshRenderer* renderer;
    const Transform* transform;
  };
  std::vector<LiveMesh> liveMeshes_;
  std::uint64_t liveEpoch_ = 0;
  bool liveKnown_ = false;
  std::vector<Camera*> cameras_;
  std::vector<Light*> lights_;
  std::vector<ParticleSystem*> emitters_;
  const RenderFrame* frame_ = nullptr;
  // Of each of frame_'s meshes: the stamps of its matrix and of its renderer's look.
  struct Kept {
    std::uint64_t world = 0, look = 0;  // no stamp is 0
  };
  std::vector<Kept> kept_;
};

}  // namespace eng
