/*
 * Turns a GUI draw list into textured triangles on the CPU, then draws them in as few calls as
 * their order allows. gather() loads images that are not loaded yet, has add() break each command
 * into quads, and uploads the glyphs rasterised on the way; draw() streams the result. The two
 * share verts_ and batches_, so draw() shows what the last gather() left there. Quads stay in list
 * order, which is what puts later commands on top.
 */
#include "platform/sdl/gl/gui_pass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace eng {
namespace {

// Pixels go to clip space with y flipped: on an 800 x 600 screen, (0, 0) becomes (-1, 1) and (400,
// 150) becomes (0, 0.5).
const char* kVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// A glyph atlas has one channel, so its red value becomes the alpha of a white texel and the
// vertex colour alone tints the text.
const char* kFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform int uAlphaOnly;
out vec4 fragColor;
void main() {
  vec4 t = texture(uTex, vUv);
  if (uAlphaOnly == 1) t = vec4(1.0, 1.0, 1.0, t.r);
  fragColor = vColor * t;
}
)";

constexpr glm::vec4 kWholeImage{0, 1, 1, 0};  // s0, t0 (top-left), s1, t1
constexpr int kDefaultFontSize = 16;

glm::vec4 rgba(Color c, float alpha = 1.f) { return {c.r, c.g, c.b, c.a * alpha}; }

// The style state a control shows; a state without a background falls back to normal.
const gui::StyleState& shownState(const gui::DrawCmd& cmd) {
  const gui::Style& s = *cmd.style;
  const gui::StyleState* st = &s.normal;
  if (cmd.state == gui::ControlState::Hover) st = &s.hover;
  if (cmd.state == gui::ControlState::Active) st = &s.active;
  // The state is swapped whole: a hover style that sets a text colour but no background shows the
  // normal text colour too.
  return st->background.valid() ? *st : s.normal;
}

}  // namespace

GlGuiPass::GlGuiPass(bool gles, GlTextureCache& textures, GlFontCache& fonts)
    : textures_(textures), fonts_(fonts) {
  program_.build(gles, "gui", kVertex, kFragment);
  uScreen_ = program_.uniform("uScreen");
  uAlphaOnly_ = program_.uniform("uAlphaOnly");
  gl.UseProgram(program_.id());
  gl.Uniform1i(program_.uniform("uTex"), 0);
  vertices_.create({{0, 2, offsetof(Vertex, pos)}, {1, 2, offsetof(Vertex, uv)},
                    {2, 4, offsetof(Vertex, color)}},
                   sizeof(Vertex), false);
}

void GlGuiPass::quad(GLuint texture, bool alphaOnly, const Rect& r, glm::vec4 uv, glm::vec4 color) {
  const auto first = static_cast<GLsizei>(verts_.size());
  // Only the last batch can take the quad. Joining an earlier one with the same texture would draw
  // it beneath what came between, so image A, text, image A makes three batches.
  if (batches_.empty() || batches_.back().texture != texture || batches_.back().alphaOnly != alphaOnly)
    batches_.push_back({texture, alphaOnly, first, 0});
  const Vertex tl{{r.x, r.y}, {uv.x, uv.y}, color};
  const Vertex tr{{r.x + r.width, r.y}, {uv.z, uv.y}, color};
  const Vertex br{{r.x + r.width, r.y + r.height}, {uv.z, uv.w}, color};
  const Vertex bl{{r.x, r.y + r.height}, {uv.x, uv.w}, color};
  verts_.insert(verts_.end(), {tl, tr, br, tl, br, bl});
  batches_.back().count += 6;
}

// A control's own image: its pixel size under the GUI scale, shrunk to fit, placed by
// the style's alignment.
void GlGuiPass::image(const gui::DrawCmd& cmd, float alpha) {
  const GlTexture& t = textures_.get(cmd.texture.name(), false);
  const Rect& r = cmd.screenRect;
  float w = static_cast<float>(t.width) * cmd.scale.x, h = static_cast<float>(t.height) * cmd.scale.y;
  // Never enlarged, and shrunk evenly: a 200 x 100 image in a 100 x 100 rect gets min(1, 0.5, 1) =
  // 0.5 and becomes 100 x 50. A zero size skips its division.
  const float fit = std::min({1.f, w > 0 ? r.width / w : 1.f, h > 0 ? r.height / h : 1.f});
  w *= fit;
  h *= fit;
  // Reads the alignment as a cell of a 3 x 3 grid counted row by row from the top left, so
  // gui::Align has to keep that order. Value 5 is column 2, row 1: flush right, centred
  // vertically.
  const int a = static_cast<int>(cmd.style->alignment);
  const float x = r.x + (r.width - w) * 0.5f * static_cast<float>(a % 3);
  const float y = r.y + (r.height - h) * 0.5f * static_cast<float>(a / 3);
  quad(t.id, false, {x, y, w, h}, kWholeImage, {1, 1, 1, alpha});
}

void GlGuiPass::text(const gui::DrawCmd& cmd, Color color) {
  const int size = cmd.style->fontSize > 0 ? cmd.style->fontSize : kDefaultFontSize;
  // Past a few hundred pixels the glyph atlas would outgrow what a phone can spare.
  const int pixels = std::clamp(roundToInt<int>(static_cast<float>(size) * cmd.scale.y), 1, 256);
  GlFont* font = fonts_.get(cmd.style->font, pixels);
  if (!font) return;
  FontFace& face = font->face;
  const Rect& r = cmd.screenRect;
  face.layout(cmd.text, r.width, cmd.style->wordWrap, lines_);
  const TextPlacement place = placeText(face, r, cmd.style->alignment, lines_.size());
  float baseline = place.firstBaseline;
  for (const TextLine& line : lines_) {
    float x = place.lineX(r, cmd.style->alignment, line.width);
    const std::string_view s(cmd.text.data() + line.begin, line.end - line.begin);
    for (std::size_t i = 0; i < s.size();) {
      const std::uint32_t cp = nextCodepoint(s, i);
      // Called for spaces as well, because this is what moves x on; only the drawing is skipped
      // below. It may grow the atlas, which gather() watches for.
      const GlyphQuad g = face.quad(cp, x, baseline);
      if (cp != ' ' && g.x1 > g.x0)
        quad(font->texture, true, {g.x0, g.y0, g.x1 - g.x0, g.y1 - g.y0}, {g.s0, g.t0, g.s1, g.t1},
             rgba(color));
    }
    baseline += face.lineHeight();
  }
}

void GlGuiPass::add(const gui::DrawCmd& cmd) {
  if (cmd.kind == gui::DrawKind::Texture) {
    if (cmd.texture.valid())
      quad(textures_.get(cmd.texture.name(), false).id, false, cmd.screenRect, kWholeImage, {1, 1, 1, 1});
    return;
  }
  // Disabled controls show their normal look at half strength.
  const float alpha = cmd.state == gui::ControlState::Disabled ? 0.5f : 1.f;
  const gui::StyleState& st = shownState(cmd);
  // Background, image, text: the order of these calls is the stacking order within a control.
  if (st.background.valid())
    quad(textures_.get(st.background.name(), false).id, false, cmd.screenRect, kWholeImage, {1, 1, 1, alpha});
  if (cmd.texture.valid()) image(cmd, alpha);
  if (!cmd.text.empty()) {
    Color c = cmd.ink.value_or(st.textColor);
    c.a *= alpha;
    text(cmd, c);
  }
}

namespace {

// Each image a list draws: a command's own, and a control's background.
template <class F>
void eachImage(const gui::DrawList& list, F&& f) {
  for (const gui::DrawCmd& cmd : list) {
    if (cmd.texture.valid()) f(cmd.texture.name());
    if (cmd.kind != gui::DrawKind::Texture && shownState(cmd).background.valid()) f(shownState(cmd).background.name());
  }
}

}  // namespace

// Hands out pointers to the names, not copies, so the list has to outlive their use. A name used
// twice is listed twice.
void GlGuiPass::newTextures(const gui::DrawList& list, std::vector<const std::string*>& out) const {
  out.clear();
  eachImage(list, [&](const std::string& n) {
    if (!textures_.has(n, false)) out.push_back(&n);
  });
}

std::vector<std::string> GlGuiPass::images(const gui::DrawList& list) const {
  std::vector<std::string> out;
  eachImage(list, [&](const std::string& n) {
    if (std::find(out.begin(), out.end(), n) == out.end()) out.push_back(n);
  });
  return out;
}

void GlGuiPass::gather(const gui::DrawList& list) {
  newTextures(list, newTextures_);
  textures_.preload(newTextures_, false);
  const int layouts = fonts_.layouts();
  verts_.clear();
  batches_.clear();
  for (const gui::DrawCmd& cmd : list) add(cmd);
  // A glyph atlas that grew on the way moved the glyphs of the quads before it.
  if (fonts_.layouts() != layouts) {
    // Everything is built again, images included, since batches are ranges of verts_ in list
    // order.
    verts_.clear();
    batches_.clear();
    for (const gui::DrawCmd& cmd : list) add(cmd);
  }
  fonts_.upload();
}

void GlGuiPass::draw(glm::ivec2 screen, GLuint sampler) {
  if (verts_.empty()) return;

  gl.Disable(GL_DEPTH_TEST);
  // quad() winds its triangles clockwise on screen, which GL by default takes for back faces.
  gl.Disable(GL_CULL_FACE);
  gl.Enable(GL_BLEND);
  gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  gl.UseProgram(program_.id());
  gl.Uniform2f(uScreen_, static_cast<float>(screen.x), static_cast<float>(screen.y));
  vertices_.bind();
  vertices_.stream(verts_.data(), verts_.size() * sizeof(Vertex));
  gl.ActiveTexture(GL_TEXTURE0);
  gl.BindSampler(0, sampler);
  for (const Batch& b : batches_) {
    gl.BindTexture(GL_TEXTURE_2D, b.texture);
    gl.Uniform1i(uAlphaOnly_, b.alphaOnly ? 1 : 0);
    gl.DrawArrays(GL_TRIANGLES, b.first, b.count);
  }
  // The sampler and blending are reset here, but the depth test and culling stay off; a pass that
  // follows has to set them itself.
  gl.BindSampler(0, 0);
  gl.Disable(GL_BLEND);
}

}  // namespace eng
