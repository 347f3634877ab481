#pragma once
// The menu screen: backdrop, play / practice / info / settings / quit buttons, and the
// help and settings windows with the sound and music switches.
#include <string>

#include "platform/core/component.h"
#include "platform/gui/style.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/resources.h"

class Music;

class MainMenu : public eng::Component {
 public:
  eng::Rect helpWindow;  // only its width is used: both close buttons sit at width + 15
  eng::gui::StyleRef emptyStyle;
  eng::gui::StyleRef playStyle;
  eng::gui::StyleRef infoStyle;
  eng::gui::StyleRef quitStyle;
  eng::gui::StyleRef settingsStyle;
  eng::gui::StyleRef practiceStyle;
  eng::Texture onBtnTex;  // its size is the size of both switches
  eng::Texture offBtnTex;
  eng::Texture onOffTexSound;
  eng::Texture onOffTexMusic;
  eng::gui::StyleRef labelHeading;
  eng::gui::StyleRef labelDescription;
  int yPos = 0;
  bool showHelp = false;
  bool showSettings = false;
  eng::Texture bg;
  eng::Texture courtBg;
  eng::Texture menuBtns;
  eng::Texture popBgTex;
  float native_width = 0.f;
  float native_height = 0.f;
  std::string message;
  eng::Ref<Music> musicScript;
  eng::Ref<eng::Component> share;  // the scene's Share; the menu calls none of its operations

  void start() override;
  void onGui() override;  // main_menu_gui.cpp
  std::string getMsg(const std::string& val);
};

void registerMainMenu();
