// Score's GUI pass: the HUD while the match runs, the pause window while it is paused and
// the game-over window once it has ended, all on the 1280 x 800 virtual canvas.
#include <iterator>
#include <string>

#include "match/score.h"
#include "platform/core/debug_log.h"
#include "platform/core/game_object.h"
#include "platform/gui/gui.h"
#include "platform/scene/scene_manager.h"
#include "shared/virtual_canvas.h"
#include "shared/scenes.h"

namespace {

using eng::Rect;

void toMainMenu() { eng::SceneManager::loadScene(Scenes::MainMenu); }

// Every pause asks for its own interstitial, before anything else changes.
void pause(Score& s) {
  Score::requestInterstitial();
  Score::isGamePaused = true;
  s.popBgTex = eng::Resources::loadTexture("popupPause");
}

void resume(Score& s) {
  Score::isGamePaused = false;
  eng::GameObject::findWithTag("Court")->sendMessage("MusicSettings");
  s.popBgTex = eng::Resources::loadTexture("popupGameOver");
}

void restart(Score&) {
  Score::score = 0;
  eng::SceneManager::loadScene(eng::SceneManager::activeSceneName());
  eng::Debug::log("Restart Called");
}

// HUD rows in drawing order. Captions and numbers all take the size of the score caption.
enum class Column { Left, Right };
struct HudRow {
  bool (*inMode)();             // nullptr: every match scene
  Column column;
  float y;
  eng::Texture Score::*image;   // set: a caption image; else a number label
  int (*value)(Score&);
};

int liveScore(Score&) { return Score::score; }
int timeLeft(Score&) { return Score::remainingTime; }
int ballsLeft(Score&) { return Score::ballsLeft; }
int playBest(Score& s) { return s.shownBest.get(Score::PLAY_BEST_SCORE); }
int arcadeBest(Score& s) { return s.shownBest.get(Score::ARCADE_BEST_SCORE); }

const HudRow kHud[] = {
    {nullptr, Column::Left, 10, &Score::scoreTex, nullptr},
    {nullptr, Column::Left, 60, nullptr, liveScore},
    {nullptr, Column::Left, 100, &Score::lastScoreTex, nullptr},
    {Scenes::isPlayMode, Column::Right, 10, &Score::timeLeftTex, nullptr},
    {Scenes::isPlayMode, Column::Right, 60, nullptr, timeLeft},
    {Scenes::isPlayMode, Column::Left, 150, nullptr, playBest},
    {Scenes::isArcadeMode, Column::Left, 150, nullptr, arcadeBest},
    {Scenes::isArcadeMode, Column::Right, 10, &Score::ballsLeftTex, nullptr},
    {Scenes::isArcadeMode, Column::Right, 60, nullptr, ballsLeft},
};

// The windows' two numbers come after the HUD's rows in Score::shownNumbers.
constexpr int kHudRows = int(std::size(kHud));
static_assert(Score::kShownNumbers == kHudRows + 2);

void drawHud(Score& s) {
  const float W = float(s.scoreTex.width()), H = float(s.scoreTex.height());
  for (int i = 0; i < kHudRows; ++i) {
    const HudRow& row = kHud[i];
    if (row.inMode && !row.inMode()) continue;
    const Rect r{row.column == Column::Left ? 0.2f * W : s.native_width - 1.2f * W, row.y, W, H};
    if (row.image) {
      eng::GUI::drawTexture(r, s.*row.image);
    } else {
      eng::GUI::drawTexture(Score::numberPlate(r), s.numberBacking);
      eng::GUI::label(r, s.shownNumbers[i].of(row.value(s)), s.labelStyle);
    }
  }
  const float nw = s.native_width, nh = s.native_height;
  if (eng::GUI::button(Rect{nw - 96, nh - 96, 80, 80}, s.btnPause, s.emptyStyle)) pause(s);
  if (eng::GUI::button(Rect{16, nh - 96, 80, 80}, s.btnBack, s.emptyStyle)) toMainMenu();
}

// The two windows share one layout over their background image; the right button's
// artwork and action and the height of the numbers differ.
struct WindowDef {
  float scoreY, bestY;
  int (*shownScore)(const Score&);
  void (*rightAction)(Score&);
};

const WindowDef kPauseWindow{340, 400, [](const Score&) { return Score::score; }, resume};
// The frozen score: later points still raise the best score shown below it.
const WindowDef kGameOverWindow{330, 395, [](const Score& s) { return s.currentScore; }, restart};

void drawWindow(Score& s, const WindowDef& d) {
  const float w = float(s.popBgTex.width()), h = float(s.popBgTex.height());
  eng::GUI::drawTexture(Rect{(s.native_width - w) / 2, (s.native_height - h) / 2, w, h}, s.popBgTex);
  eng::GUI::label(Rect{730, d.scoreY, 200, 60}, s.shownNumbers[kHudRows].of(d.shownScore(s)), s.labelLargeStyle);
  eng::GUI::label(Rect{730, d.bestY, 200, 60}, s.shownNumbers[kHudRows + 1].of(s.shownBest.get(Score::bestScoreKey())),
                  s.labelLargeStyle);
  if (eng::GUI::button(Rect{330, 500, 210, 70}, "", s.emptyStyle)) toMainMenu();
  if (eng::GUI::button(Rect{730, 500, 210, 70}, "", s.emptyStyle)) d.rightAction(s);
}

}  // namespace

void Score::onGui() {
  VirtualCanvas::begin(native_width, native_height);
  if (isGameOver) {
    if (!isScoreSet) {
      currentScore = score;
      isScoreSet = true;
    }
    drawWindow(*this, kGameOverWindow);
  } else if (isGamePaused) {
    drawWindow(*this, kPauseWindow);
  } else {
    drawHud(*this);
  }
}
