#pragma once
// The GUI style sheet: named styles and skins read from a JSON file (assets/ui/styles.json).
//   {"styles": {NAME: STYLE}, "skins": {NAME: {"box": S, "button": S, "label": S}}}
// where S is a style name or an inline STYLE, and a STYLE has any of font, fontSize,
// alignment ("UpperLeft" ... "LowerRight"), wordWrap and the states normal, hover,
// active, disabled, each {background: TEXTURE_NAME, textColor: [r, g, b(, a)]}.
// A skin slot left out keeps the built-in default skin's style.
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/gui/style.h"

namespace eng::gui {

class StyleSheet {
 public:
  using TextureLoader = std::function<Texture(std::string_view)>;

  // Throws DataError naming the file, the style or skin and the field at fault.
  // Background names go through `loadTexture`; an empty texture back is an unknown name.
  static StyleSheet load(const std::string& path, TextureLoader loadTexture);
  // The same from the sheet's text; `path` names it in errors.
  static StyleSheet parse(std::string_view text, const std::string& path, TextureLoader loadTexture);

  // nullptr when the sheet has no such entry. Entries are pinned (see Pinned): they stay
  // put, unchanged, as long as the sheet.
  const Style* style(std::string_view name) const;
  const Skin* skin(std::string_view name) const;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  // Node-based, so the pointers handed out stay put when the sheet is moved.
  std::map<std::string, Style, std::less<>> styles_;
  std::map<std::string, Skin, std::less<>> skins_;
};

}  // namespace eng::gui
