#pragma once
// Expected GUI draw commands and one check that compares them with a recorded draw list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gui/draw.h"
#include "support/ui_harness.h"

namespace uitest {

struct Cmd {
  eng::gui::DrawKind kind;
  eng::Rect rect;       // virtual units
  std::string content;  // texture name (images, image buttons) or text (labels, text buttons)
  std::string style;    // style name; empty for plain textures
};

inline Cmd image(eng::Rect r, std::string texture) { return {eng::gui::DrawKind::Texture, r, std::move(texture), ""}; }
inline Cmd label(eng::Rect r, std::string text, std::string style) {
  return {eng::gui::DrawKind::Label, r, std::move(text), std::move(style)};
}
inline Cmd button(eng::Rect r, std::string style, std::string imageName = "") {
  return {eng::gui::DrawKind::Button, r, std::move(imageName), std::move(style)};
}

// The texture's pixel size, as the screens size elements by it.
eng::Vec2 textureSize(const char* name);

std::string describe(const eng::gui::DrawCmd& c);

// `got[from ...]` holds exactly `want` in order, each mapped to the screen by `screen`.
::testing::AssertionResult drawnInOrder(const eng::gui::DrawList& got, size_t from, const std::vector<Cmd>& want,
                                        const Screen& screen);

}  // namespace uitest
