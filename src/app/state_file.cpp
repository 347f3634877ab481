#include <optional>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "app/find_component.h"
#include "app/game.h"
#include "app/house_ads_gate.h"
#include "shared/court_plan.h"
#include "platform/engine/engine.h"
#include "platform/prefs/store.h"
#include "platform/ads/house_ads.h"
#include "platform/core/output_file.h"
#include "platform/core/registry.h"
#include "match/shot_feedback.h"
#include "match/spot_hint.h"
#include "match/throw_hint.h"
#include "shooting/new_ball.h"
#include "shooting/powerbar.h"

namespace app {

using plan::kScoringShots;
using plan::ScoringShot;
using plan::scoringShot;

namespace {

// The shooter up now and the throw the court's plan says scores from its spot, as touches
// make it: for a test that plays through real touches from outside (a browser's).
nlohmann::ordered_json nextShot(const eng::Engine& e) {
  const NewBall* launcher = findComponent<NewBall>(e);
  if (!launcher || launcher->shootBall < 1 || launcher->shootBall > int(kScoringShots.size())) return nullptr;
  const ScoringShot& shot = scoringShot(launcher->shootBall);
  nlohmann::ordered_json bands = nlohmann::ordered_json::array();
  for (const gesture::PowerBand& b : gesture::kPowerBands) bands.push_back(b.speedFactor);
  const eng::Vec2 slide = gesture::slideFor(shot.swipeFactore);
  // The hold that puts the bar mid-band, in seconds of the touch events' own times, which
  // the game measures the finger by.
  const Powerbar* bar = findComponent<Powerbar>(e);
  const float barSpeed = bar && bar->barSpeed > 0.f ? bar->barSpeed : plan::kBarSpeed;
  return {{"shooter", shot.shooter},
          {"ready", launcher->isBallShootedFirst || launcher->ballReady(launcher->shootBall)},
          {"aimed", launcher->isPlayerAimed},
          {"speedFactor", shot.speedFactor},
          {"swipeFactore", shot.swipeFactore},
          {"powerBands", bands},
          {"drag", {gesture::kDrag.x, gesture::kDrag.y}},
          {"slide", {slide.x, slide.y}},
          {"hold", gesture::aimFor(shot.speedFactor) / barSpeed}};
}

// What the screen tells the player now: the hint on screen (the first match's, or one
// spot's throw), and how the last miss went.
nlohmann::ordered_json feedbackShown(const eng::Engine& e) {
  nlohmann::ordered_json hint = nlohmann::ordered_json::array();
  const ThrowHint* first = findComponent<ThrowHint>(e);
  const SpotHint* spot = findComponent<SpotHint>(e);
  if (first && first->showing())
    for (const char* line : ThrowHint::kLines) hint.push_back(line);
  else if (spot && !spot->text().empty())
    hint = {"from this spot", spot->text()};
  const ShotFeedback* f = findComponent<ShotFeedback>(e);
  return {{"hint", hint}, {"hintSpot", spot && !spot->text().empty() ? spot->spot() : 0},
          {"miss", f ? f->lastMiss() : std::string()}, {"misses", f ? f->missCues() : 0}};
}

}  // namespace

std::string stateJson(eng::Engine& e, bool withPlayHelp) {
  nlohmann::ordered_json j;
  j["scene"] = e.sceneName();
  j["sceneIndex"] = e.sceneIndex();
  j["frame"] = e.frameCount();
  j["time"] = e.time();
  j["timeScale"] = e.timeScale();
  j["errors"] = e.errorCount();
  nlohmann::ordered_json prefs = nlohmann::ordered_json::object();
  for (const auto& [k, v] : e.prefs().all()) prefs[k] = v.isInt ? nlohmann::ordered_json(v.number) : nlohmann::ordered_json(v.text);
  j["prefs"] = prefs;
  for (const auto& cv : eng::Registry::instance().classValues()) {
    nlohmann::json v;
    cv.get(v);
    j[cv.key] = v;
  }
  if (withPlayHelp) {
    j["nextShot"] = nextShot(e);
    j["feedback"] = feedbackShown(e);
    // An ad that covers the game suspends it until its close button is tapped.
    const eng::HouseAds* ads = houseAds(e);
    const std::optional<eng::Rect> close = ads ? ads->closeBox(e.screenWidth(), e.screenHeight()) : std::nullopt;
    j["adCover"] = {{"suspended", e.suspended()},
                    {"closeButton", close ? nlohmann::ordered_json{close->x, close->y, close->width, close->height}
                                          : nlohmann::ordered_json(nullptr)}};
  }
  // A stored text need not be valid UTF-8 (another program may have written it): such
  // bytes show as U+FFFD rather than failing the whole state.
  return j.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// A full disk or a failed write leaves no empty or half file, and is an error of the run.
void writeState(eng::Engine& e, const std::string& path) {
  if (const std::string why = eng::writeFileWhole(path, stateJson(e) + "\n"); !why.empty())
    throw std::runtime_error("cannot write the state file " + path + " (" + why + ")");
}

}  // namespace app
