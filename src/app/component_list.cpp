// The component types of the engine and of the game, in one list.
#include "ads/admob_banner.h"
#include "ads/ads_controller.h"
#include "ads/interstitial.h"
#include "app/game.h"
#include "ads/advertisement_manager.h"
#include "ads/share.h"
#include "cameras/ball_center.h"
#include "cameras/follow_ball.h"
#include "cameras/player_cam.h"
#include "hoop/ball_drop_sound.h"
#include "hoop/fire_sound.h"
#include "hoop/hoop_anim.h"
#include "hoop/how_bouncy.h"
#include "hoop/through_hoop.h"
#include "match/score.h"
#include "match/shot_feedback.h"
#include "match/streak_meter.h"
#include "match/spot_hint.h"
#include "match/throw_hint.h"
#include "shooting/new_ball.h"
#include "shooting/powerbar.h"
#include "shared/shot_events.h"
#include "ui/main_menu.h"
#include "ui/music.h"
#include "ui/sounds.h"
#include "platform/animation/animation.h"
#include "platform/audio/source.h"
#include "platform/render/particles.h"
#include "platform/physics/physics.h"
#include "platform/render/components.h"

namespace app {

// Runs the register function of each engine and game component type, so a new type needs both its
// include above and its call in this list.
void registerAllComponents() {
  static bool done = false;
  // A repeated call returns here, so the types are registered once per process however many
  // callers ask.
  if (done) return;
  // Set before the work starts: if a registration throws, a later call does not run the list
  // again.
  done = true;
  eng::registerPhysicsComponents();
  eng::registerAudioComponents();
  eng::registerParticleComponents();
  eng::registerAnimationComponents();
  eng::registerRenderComponents();
  // The engine's own types come before this point, the game's from here on.
  registerScore();
  registerNewBall();
  registerPowerbar();
  registerThroughHoop();
  registerBallDropSound();
  registerHoopAnim();
  registerHowBouncy();
  registerFireSound();
  registerFollowBall();
  registerPlayerCam();
  registerBallCenter();
  registerMusic();
  registerSounds();
  registerShare();
  // This one registers a bare type name, with no fields or ops for other objects to use.
  registerAdvertisementManager();
  registerMainMenu();
  registerShotEvents();
  registerShotFeedback();
  registerStreakMeter();
  registerThrowHint();
  registerSpotHint();
  registerAdmobBanner();
  registerInterstitial();
  // Its two reference fields hold the banner and interstitial types registered just above.
  registerAdsController();
}

}  // namespace app
