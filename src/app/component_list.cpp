// The component types of the engine and of the game, in one list.
#include "app/game.h"
#include "platform/animation.h"
#include "platform/audio_source.h"
#include "platform/particles.h"
#include "platform/physics.h"
#include "platform/render_components.h"

namespace app {

void registerAllComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  eng::registerPhysicsComponents();
  eng::registerAudioComponents();
  eng::registerParticleComponents();
  eng::registerAnimationComponents();
  eng::registerRenderComponents();
}

}  // namespace app
