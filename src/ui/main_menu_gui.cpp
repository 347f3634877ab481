// The menu pass: the backdrop and five buttons, then the help or the settings window.
#include <span>

#include "platform/core/application.h"
#include "platform/gui/gui.h"
#include "platform/scene/scene_manager.h"
#include "ui/main_menu.h"
#include "ui/music.h"
#include "ui/switch_rule.h"
#include "shared/virtual_canvas.h"
#include "shared/match_state.h"
#include "shared/scenes.h"

namespace {

using eng::Rect;

void startMatch(std::string_view scene) {
  MatchState::score = 0;
  eng::SceneManager::loadScene(scene);
}

// The five menu buttons, in drawing order, placed from the canvas centre.
struct MenuButton {
  float dx, dy, width, height;
  eng::gui::StyleRef MainMenu::*style;
  void (*onPress)(MainMenu&);
};
const MenuButton kButtons[] = {
    {-150, 170, 300, 150, &MainMenu::playStyle, [](MainMenu&) { startMatch(Scenes::PlayMode); }},
    {320, 290, 225, 100, &MainMenu::settingsStyle,
     [](MainMenu& m) {
       m.showSettings = true;
       MatchState::requestInterstitial();
     }},
    {160, 190, 225, 100, &MainMenu::practiceStyle, [](MainMenu&) { startMatch(Scenes::ArcadeMode); }},
    {-520, 290, 225, 100, &MainMenu::quitStyle, [](MainMenu&) { eng::Application::quit(); }},
    {-380, 190, 225, 100, &MainMenu::infoStyle,
     [](MainMenu& m) {
       MatchState::requestInterstitial();
       m.showHelp = true;
     }},
};

struct TextRow {
  float x, y;
  const char* text;
  eng::gui::StyleRef MainMenu::*style;
};
const TextRow kHelpText[] = {
    {200, 195, "Help", &MainMenu::labelHeading},
    {200, 300, "Swipe your finger up to shoot the ball in hoop.", &MainMenu::labelDescription},
    {200, 350, "Swipe and hold to get the power.", &MainMenu::labelDescription},
    {200, 400, "Swipe left or right to get the correct angle.", &MainMenu::labelDescription},
    {200, 450, "Consecutive 5 successful shoots will get you a Fire Ball, each fireball has 5 bonus points.",
     &MainMenu::labelDescription},
    {200, 540, "To score more points, Don't let go the Fire Ball mode.", &MainMenu::labelDescription},
};
const TextRow kSettingsText[] = {
    {210, 195, "Settings", &MainMenu::labelHeading},
    {320, 365, "Sounds", &MainMenu::labelDescription},
    {320, 440, "Music", &MainMenu::labelDescription},
};

struct Switch {
  const char* key;
  float y;
  eng::Texture MainMenu::*shown;
  bool appliesMusic;  // the music switch re-applies the menu music after every press
};
const Switch kSwitches[] = {
    {"Sound", 360, &MainMenu::onOffTexSound, false},
    {"Music", 440, &MainMenu::onOffTexMusic, true},
};

struct Window {
  bool MainMenu::*open;
  float textInset;  // the labels are nw - inset wide
  std::span<const TextRow> text;
  std::span<const Switch> switches;
};
const Window kWindows[] = {
    {&MainMenu::showHelp, 400, kHelpText, {}},
    {&MainMenu::showSettings, 300, kSettingsText, kSwitches},
};

void drawBackdrop(MainMenu& m) {
  const float nw = m.native_width, nh = m.native_height;
  eng::GUI::drawTexture(Rect{0, 0, nw, nh}, m.bg);
  m.yPos = 50;
  const float cw = float(m.courtBg.width()), ch = float(m.courtBg.height());
  eng::GUI::drawTexture(Rect{(nw - cw) / 2, nh - ch - float(m.yPos), cw, ch}, m.courtBg);
  const float pw = float(m.menuBtns.width()), ph = float(m.menuBtns.height());
  eng::GUI::drawTexture(Rect{(nw - pw) / 2, (nh - ph) / 2 - float(m.yPos), pw, ph}, m.menuBtns);
}

void drawWindow(MainMenu& m, const Window& w) {
  const float nw = m.native_width, nh = m.native_height;
  const float bw = float(m.popBgTex.width()), bh = float(m.popBgTex.height());
  eng::GUI::drawTexture(Rect{(nw - bw) / 2, (nh - bh) / 2, bw, bh}, m.popBgTex);
  // Closing still lets the rest of the window be drawn in this pass.
  if (eng::GUI::button(Rect{m.helpWindow.width + 15, 200, 70, 70}, "", m.emptyStyle)) m.*w.open = false;
  for (const TextRow& t : w.text)
    eng::GUI::label(Rect{t.x, t.y, nw - w.textInset, nh - 300}, t.text, m.*t.style);
  // Both switches take the on image's size, whichever image they show.
  const float sw = float(m.onBtnTex.width()), sh = float(m.onBtnTex.height());
  for (const Switch& s : w.switches) {
    if (!eng::GUI::button(Rect{nw - 470, s.y, sw, sh - 10}, m.*s.shown, m.emptyStyle)) continue;
    SwitchRule::press(s.key, m.*s.shown, m.onBtnTex, m.offBtnTex);
    if (s.appliesMusic) m.musicScript->MusicSettings();
  }
}

}  // namespace

void MainMenu::onGui() {
  VirtualCanvas::begin(native_width, native_height);
  yPos = 0;
  // While a window is open the menu's own buttons are drawn disabled and ignore presses.
  eng::GUI::setEnabled(!showHelp && !showSettings);
  drawBackdrop(*this);
  for (const MenuButton& b : kButtons) {
    const Rect r{native_width / 2 + b.dx, native_height / 2 + b.dy, b.width, b.height};
    if (eng::GUI::button(r, "", this->*b.style)) b.onPress(*this);
  }
  eng::GUI::setEnabled(true);
  // Each flag is read as the window's turn comes, so a press above opens it in this pass.
  for (const Window& w : kWindows)
    if (this->*w.open) drawWindow(*this, w);
}
