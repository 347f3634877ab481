/*
 * Compares a stretch of a recorded GUI draw list with the commands a test expects, and puts
 * commands into words for the failure message. drawnInOrder checks the length first, then walks
 * both lists in step. The screen rectangle it wants is worked out from the expected virtual one
 * through the Screen, so one expected list serves different screens. contentOf decides both what
 * is compared and what is printed.
 */
#include "support/draw_expect.h"

#include <cmath>
#include <sstream>

#include "platform/core/resources.h"

namespace uitest {

namespace {

const char* kindName(eng::gui::DrawKind k) {
  switch (k) {
    case eng::gui::DrawKind::Texture: return "texture";
    case eng::gui::DrawKind::Label: return "label";
    case eng::gui::DrawKind::Button: return "button";
    case eng::gui::DrawKind::Box: return "box";
  }
  return "?";
}

std::string rectText(eng::Rect r) {
  std::ostringstream s;
  s << "(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
  return s.str();
}

// Each of the four values may differ by less than 0.001, which absorbs float rounding but not a
// real shift. A NaN fails, because its comparison is false.
bool near(eng::Rect a, eng::Rect b) {
  const float e = 1e-3f;
  return std::abs(a.x - b.x) < e && std::abs(a.y - b.y) < e && std::abs(a.width - b.width) < e &&
         std::abs(a.height - b.height) < e;
}

// A button that carries a texture is known by the texture's name, and one without by its text.
std::string contentOf(const eng::gui::DrawCmd& c) {
  if (c.kind == eng::gui::DrawKind::Texture) return c.texture.name();
  if (c.kind == eng::gui::DrawKind::Button && c.texture) return c.texture.name();
  return std::string(c.text);
}

}  // namespace

eng::Vec2 textureSize(const char* name) {
  const eng::Texture t = eng::Resources::loadTexture(name);
  return {float(t.width()), float(t.height())};
}

std::string describe(const eng::gui::DrawCmd& c) {
  return std::string(kindName(c.kind)) + " " + rectText(c.virtualRect) + " \"" + contentOf(c) + "\" style \"" +
         (c.kind == eng::gui::DrawKind::Texture ? "" : c.style->name) + "\"";
}

::testing::AssertionResult drawnInOrder(const eng::gui::DrawList& got, size_t from, const std::vector<Cmd>& want,
                                        const Screen& screen) {
  std::ostringstream all;
  for (size_t i = 0; i < got.size(); ++i) all << "\n  " << i << ": " << describe(got[i]);
  // The whole list is counted, so extra commands at the end fail too: from 3 with 5 wanted demands
  // exactly 8. This also keeps got[from + i] in range below.
  if (got.size() != from + want.size())
    return ::testing::AssertionFailure() << "drew " << got.size() << " commands, want " << from + want.size()
                                         << all.str();
  for (size_t i = 0; i < want.size(); ++i) {
    const eng::gui::DrawCmd& g = got[from + i];
    const Cmd& w = want[i];
    // Textures compare with an empty style on both sides, so their style pointer is not read.
    const std::string wantStyle = w.kind == eng::gui::DrawKind::Texture ? "" : w.style;
    const std::string gotStyle = g.kind == eng::gui::DrawKind::Texture ? "" : g.style->name;
    if (g.kind != w.kind || !near(g.virtualRect, w.rect) || contentOf(g) != w.content || gotStyle != wantStyle ||
        !near(g.screenRect, screen.toScreen(w.rect)))
      return ::testing::AssertionFailure()
             << "command " << from + i << ": want " << kindName(w.kind) << " " << rectText(w.rect) << " on screen "
             << rectText(screen.toScreen(w.rect)) << " \"" << w.content << "\" style \"" << wantStyle
             << "\", got " << describe(g) << " on screen " << rectText(g.screenRect) << all.str();
  }
  return ::testing::AssertionSuccess();
}

}  // namespace uitest
