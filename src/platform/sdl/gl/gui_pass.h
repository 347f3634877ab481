#pragma once
// Draws the GUI draw list on top of the scene, in screen pixels with the origin at the
// top-left. Consecutive quads that share a texture go out in one draw call.
#include <vector>

#include "platform/gui/draw.h"
#include "platform/sdl/gl/font_face.h"
#include "platform/sdl/gl/buffers.h"
#include "platform/sdl/gl/font_cache.h"
#include "platform/sdl/gl/program.h"
#include "platform/sdl/gl/texture_cache.h"

namespace eng {

class GlGuiPass {
 public:
  GlGuiPass(bool gles, GlTextureCache& textures, GlFontCache& fonts);
  // The list's images that are not on the GPU yet.
  void newTextures(const gui::DrawList& list, std::vector<const std::string*>& out) const;
  // Every image the list draws, once each.
  std::vector<std::string> images(const gui::DrawList& list) const;
  // The list's quads and text, laid out on the CPU (textures and fonts load on first
  // use); then drawn into the bound target.
  void gather(const gui::DrawList& list);
  void draw(glm::ivec2 screen, GLuint sampler);

 private:
  struct Vertex {
    glm::vec2 pos, uv;
    glm::vec4 color;
  };
  struct Batch {
    GLuint texture;
    bool alphaOnly;
    GLsizei first, count;
  };

  void add(const gui::DrawCmd& cmd);
  void image(const gui::DrawCmd& cmd, float alpha);
  void text(const gui::DrawCmd& cmd, Color color);
  void quad(GLuint texture, bool alphaOnly, const Rect& r, glm::vec4 uv, glm::vec4 color);

  GlTextureCache& textures_;
  GlFontCache& fonts_;
  GlProgram program_;
  GLint uScreen_ = -1, uAlphaOnly_ = -1;
  GlVertexArray vertices_;
  std::vector<Vertex> verts_;
  std::vector<Batch> batches_;
  std::vector<TextLine> lines_;
  std::vector<const std::string*> newTextures_;
};

}  // namespace eng
