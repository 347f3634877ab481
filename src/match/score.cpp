#include "match/score.h"

#include "platform/core/debug_log.h"
#include "platform/core/errors.h"
#include "platform/core/game_object.h"
#include "platform/core/game_time.h"
#include "platform/gui/fields.h"
#include "platform/prefs/prefs.h"
#include "platform/core/registry.h"
#include "shared/scenes.h"


namespace {
struct HudTexture {
  const char* fieldName;
  eng::Texture Score::*field;
  const char* resource;
};
// Scene-start load order of the HUD's images.
const HudTexture kHudTextures[] = {
    {"scoreTex", &Score::scoreTex, "btnScore"},
    {"lastScoreTex", &Score::lastScoreTex, "btnLastScore"},
    {"ballsLeftTex", &Score::ballsLeftTex, "btnBallsLeft"},
    {"timeLeftTex", &Score::timeLeftTex, "btnTimeLeft"},
    {"popBgTex", &Score::popBgTex, "popupGameOver"},
    {"btnPause", &Score::btnPause, "pause"},
    {"btnBack", &Score::btnBack, "backButton"},
};
}  // namespace

void Score::start() {
  native_width = 1280.f;
  native_height = 800.f;
  remainingTime = totalTime;
  isGameOver = false;
  isGamePaused = false;
  if (eng::Prefs::getString("Sound").empty()) eng::Prefs::setString("Sound", "ON");
  for (const HudTexture& t : kHudTextures) this->*t.field = eng::Resources::loadTexture(t.resource);
  numberBacking = eng::Resources::loadTexture("hudPanel");
  isScoreSet = false;
}

void Score::update() {
  // Taken before the end test, so the request goes out the frame after the end. It is
  // cleared first and sent last: a failing lookup is tried once and costs neither the
  // time scale nor the best score of this frame.
  const bool adDue = showad && isGameOver;
  if (adDue) showad = false;
  eng::Time::setTimeScale(isGamePaused ? 0.f : 1.f);
  if (isGameOver) {
    ballsLeft = 0;
    // The live score: points of a ball still in flight after the end count too.
    const std::string& key = bestScoreKey();
    if (score > eng::Prefs::getInt(key)) eng::Prefs::raiseInt(key, score);
    if (adDue) requestInterstitial();
    return;
  }
  if (Scenes::isPlayMode()) {
    // Tests last frame's value first: only an exact 0 asks for the interstitial.
    if (remainingTime == 0) showad = true;
    if (remainingTime <= 0) isGameOver = true;
    remainingTime = eng::toInt<int>(float(totalTime) - eng::Time::timeSinceLevelLoad());  // float, as the clock always counted
  } else if (Scenes::isArcadeMode()) {
    if (ballsLeft > 0) return;
    if (ballsLeft == 0) showad = true;
    isGameOver = true;
  }
}

eng::Routine Score::SetScoreToZero() {
  co_await eng::WaitForSeconds{0.5f};
  score = 0;
}

void registerScore() {
  eng::TypeBuilder<Score> t("Score");
  t.field("totalTime", &Score::totalTime, eng::range::kSeconds)
      .field("showad", &Score::showad)
      .field("native_width", &Score::native_width, eng::range::kPixels)
      .field("native_height", &Score::native_height, eng::range::kPixels)
      .field("labelStyle", &Score::labelStyle)
      .field("labelLargeStyle", &Score::labelLargeStyle)
      .field("emptyStyle", &Score::emptyStyle);
  for (const HudTexture& h : kHudTextures) t.field(h.fieldName, h.field);
  t.field("currentScore", &Score::currentScore, eng::range::kCount)
      .field("isScoreSet", &Score::isScoreSet)
      .op("SetScoreToZero", &Score::SetScoreToZero)
      .classValue("score", &Score::score)
      .classValue("ballsLeft", &Score::ballsLeft)
      .classValue("remainingTime", &Score::remainingTime)
      .classValue("isGameOver", &Score::isGameOver)
      .classValue("isGamePaused", &Score::isGamePaused)
      .classValue("PLAY_BEST_SCORE", &Score::PLAY_BEST_SCORE)
      .classValue("ARCADE_BEST_SCORE", &Score::ARCADE_BEST_SCORE);
}
