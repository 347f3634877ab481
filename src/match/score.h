#pragma once
// The match rules of a court scene: clock and pause, end of the match, best scores, and
// the end-of-match interstitial request (the shared values are MatchState's). The HUD's GUI pass lives in score_hud.cpp.
#include <string>

#include "platform/core/component.h"
#include "platform/gui/style.h"
#include "platform/core/resources.h"
#include "shared/match_state.h"
#include "shared/shown_value.h"

class Score : public eng::Component, public MatchState {
 public:
  // Rules.
  int totalTime = 5;  // seconds; the scene stores the real length
  bool showad = false;
  float native_width = 0.f;
  float native_height = 0.f;

  // Screens (drawn by the HUD pass).
  eng::gui::StyleRef labelStyle;
  eng::gui::StyleRef labelLargeStyle;
  eng::gui::StyleRef emptyStyle;
  eng::Texture scoreTex;
  eng::Texture lastScoreTex;
  eng::Texture ballsLeftTex;
  eng::Texture timeLeftTex;
  eng::Texture popBgTex;
  eng::Texture btnPause;
  eng::Texture btnBack;
  int currentScore = 0;
  bool isScoreSet = false;
  eng::Texture numberBacking;  // a dark plate behind each HUD number, so it reads over lamps and crowd

  // The GUI pass's own memory of what it printed (score_hud.cpp): a row per HUD line,
  // then the windows' score and best.
  static constexpr int kShownNumbers = 11;
  NumberText shownNumbers[kShownNumbers];
  ShownPref shownBest;

  void start() override;
  void update() override;
  // GUI pass: declared here and written in score_hud.cpp.
  void onGui() override;

  // The plate behind a HUD number drawn in `r`: narrower than its caption, as tall.
  static eng::Rect numberPlate(eng::Rect r) { return {r.x + 40.f, r.y + 2.f, r.width - 80.f, r.height - 4.f}; }

  // Waits half a second, then clears the score. Only scene data can start it.
  eng::Routine SetScoreToZero();

};

void registerScore();
