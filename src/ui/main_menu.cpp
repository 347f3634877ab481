/*
 * Prepares what the menu's GUI pass draws with: canvas size, textures, window size and the two
 * switches' starting images. start() also finds the Music component on the same object, which the
 * pass calls after the music switch is pressed, and registerMainMenu() makes the members known by
 * name.
 */
#include "ui/main_menu.h"

#include <memory>

#include "platform/core/game_object.h"
#include "platform/gui/fields.h"
#include "platform/core/registry.h"
#include "shared/collected_message.h"
#include "ui/music.h"
#include "ui/switch_rule.h"

namespace {

struct MenuTexture {
  eng::Texture MainMenu::*field;
  const char* resource;
};
const MenuTexture kTextures[] = {
    {&MainMenu::bg, "bg"},          {&MainMenu::courtBg, "courtBg"}, {&MainMenu::menuBtns, "btns_bg"},
    {&MainMenu::onBtnTex, "on"},    {&MainMenu::offBtnTex, "off"},   {&MainMenu::popBgTex, "popupBg"},
};

}  // namespace

void MainMenu::start() {
  native_width = 1280.f;
  native_height = 800.f;
  for (const MenuTexture& t : kTextures) this->*t.field = eng::Resources::loadTexture(t.resource);
  // 980 by 500 on this canvas, so the close buttons, placed at width + 15, sit at x 995.
  helpWindow = eng::Rect{150, 150, native_width - 300, native_height - 300};
  // Picks from the on and off images, so the loading loop above has to run first.
  onOffTexSound = SwitchRule::initial("Sound", onBtnTex, offBtnTex);
  onOffTexMusic = SwitchRule::initial("Music", onBtnTex, offBtnTex);
  // By type name, as the scene names it; a menu object without Music leaves it missing.
  eng::Component* music = gameObject().getComponent("Music");
  // shared_from_this() joins the component's existing ownership instead of starting a second one;
  // the cast gives an empty pointer if the object found is not a Music.
  musicScript = music ? eng::Ref<Music>(std::dynamic_pointer_cast<Music>(music->shared_from_this()))
                      : eng::Ref<Music>();
}

std::string MainMenu::getMsg(const std::string& val) { return CollectedMessage::append(message, val); }

// share is declared as a plain component, so its registration also passes the type name Share.
void registerMainMenu() {
  eng::TypeBuilder<MainMenu>("MainMenu")
      .field("helpWindow", &MainMenu::helpWindow, eng::range::kPlace)
      .field("emptyStyle", &MainMenu::emptyStyle)
      .field("playStyle", &MainMenu::playStyle)
      .field("infoStyle", &MainMenu::infoStyle)
      .field("quitStyle", &MainMenu::quitStyle)
      .field("settingsStyle", &MainMenu::settingsStyle)
      .field("practiceStyle", &MainMenu::practiceStyle)
      .field("onBtnTex", &MainMenu::onBtnTex)
      .field("offBtnTex", &MainMenu::offBtnTex)
      .field("onOffTexSound", &MainMenu::onOffTexSound)
      .field("onOffTexMusic", &MainMenu::onOffTexMusic)
      .field("labelHeading", &MainMenu::labelHeading)
      .field("labelDescription", &MainMenu::labelDescription)
      .field("yPos", &MainMenu::yPos, eng::range::kPlace)
      .field("showHelp", &MainMenu::showHelp)
      .field("showSettings", &MainMenu::showSettings)
      .field("bg", &MainMenu::bg)
      .field("courtBg", &MainMenu::courtBg)
      .field("menuBtns", &MainMenu::menuBtns)
      .field("popBgTex", &MainMenu::popBgTex)
      .field("native_width", &MainMenu::native_width, eng::range::kPixels)
      .field("native_height", &MainMenu::native_height, eng::range::kPixels)
      .field("musicScript", &MainMenu::musicScript)
      .field("share", &MainMenu::share, "Share")
      .op("getMsg", &MainMenu::getMsg);
}
