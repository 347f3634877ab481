/*
 * Owns the framebuffers and renderbuffers a frame is drawn into, and copies pixels between them,
 * the window and memory. The constructor settles the sample count and whether drawing goes
 * straight to the window; resize() must then run before anything is drawn, since it sets the size
 * the copies use and makes the buffers. A frame is drawn, then resolve() and blitTo() carry it to
 * the window, or read() to memory. beginAside() and endAside() bracket a small extra draw and
 * share cornerSize_, which says how much has to be put back.
 */
#include "platform/sdl/gl/render_target.h"

#include <algorithm>
#include <stdexcept>

namespace eng {

GlRenderTarget::GlRenderTarget(int samples, bool direct) {
  GLint most = 0;
  gl.GetIntegerv(GL_MAX_SAMPLES, &most);
  // A request of 0 or 1 becomes 0, meaning plain storage; 8 where the driver offers 4 becomes 4.
  samples_ = samples > 1 ? std::min(samples, static_cast<int>(most)) : 0;
  direct_ = direct && samples_ == 0;
}

// Leaves the new framebuffer bound, so callers rebind what they need. The names go into b as they
// are generated, so release() can still delete them after a throw.
void GlRenderTarget::make(Buffers& b, int samples, bool withDepth, glm::ivec2 size) {
  gl.GenFramebuffers(1, &b.fbo);
  gl.BindFramebuffer(GL_FRAMEBUFFER, b.fbo);
  const auto storage = [&](GLuint rb, GLenum format) {
    gl.BindRenderbuffer(GL_RENDERBUFFER, rb);
    // Color and depth go through the same lambda because a framebuffer is complete only if its
    // attachments agree on the sample count.
    if (samples > 0) gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, size.x, size.y);
    else gl.RenderbufferStorage(GL_RENDERBUFFER, format, size.x, size.y);
  };
  gl.GenRenderbuffers(1, &b.color);
  storage(b.color, GL_RGBA8);
  gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, b.color);
  if (withDepth) {
    gl.GenRenderbuffers(1, &b.depth);
    storage(b.depth, GL_DEPTH_COMPONENT24);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, b.depth);
  }
  if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    throw std::runtime_error("render target framebuffer incomplete");
}

void GlRenderTarget::release(Buffers& b) {
  if (b.fbo) gl.DeleteFramebuffers(1, &b.fbo);
  if (b.color) gl.DeleteRenderbuffers(1, &b.color);
  if (b.depth) gl.DeleteRenderbuffers(1, &b.depth);
  // Zeroed names make a second release() harmless and let the "not made yet" tests on fbo hold.
  b = {};
}

void GlRenderTarget::resize(glm::ivec2 size) {
  if (size == size_ || size.x <= 0 || size.y <= 0) return;
  size_ = size;
  // Here fbo_ stays 0, which is the window's own framebuffer, so only the size is recorded.
  if (direct_) return;
  release(plain_);
  release(multi_);
  // Only the buffer that is drawn into needs depth.
  make(plain_, 0, samples_ == 0, size_);
  if (samples_ > 0) make(multi_, samples_, true, size_);
  // The names change with each remake, so these copies are refreshed here; msFbo_ is 0 without
  // multisampling.
  fbo_ = plain_.fbo;
  msFbo_ = multi_.fbo;
  gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderTarget::resolve() const {
  if (samples_ == 0) return;
  gl.BindFramebuffer(GL_READ_FRAMEBUFFER, msFbo_);
  gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
  // A multisampled source cannot be scaled in a blit, hence the identical rectangles.
  gl.BlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

void GlRenderTarget::blitTo(GLuint framebuffer, glm::ivec2 windowSize) const {
  if (direct_) return;
  gl.BindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
  gl.BlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, windowSize.x, windowSize.y, GL_COLOR_BUFFER_BIT,
                     size_ == windowSize ? GL_NEAREST : GL_LINEAR);
  gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderTarget::read(std::vector<unsigned char>& rgba) const {
  rgba.resize(static_cast<std::size_t>(size_.x) * static_cast<std::size_t>(size_.y) * 4);
  gl.BindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  // Once shown, a window's back buffer keeps the frame only on drivers that copy on swap
  // (llvmpipe does); the front one cannot be read back at all there.
  if (direct_) gl.ReadBuffer(GL_BACK);
  gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
  // RGBA is the one read format that GLES guarantees.
  gl.ReadPixels(0, 0, size_.x, size_.y, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
}

GLuint GlRenderTarget::beginAside(glm::ivec2 corner) {
  // Zero tells endAside() that nothing was saved; the early returns below rely on it.
  cornerSize_ = {0, 0};
  if (samples_ > 0) return msFbo_;
#if defined(__EMSCRIPTEN__)
  // The page composites a canvas drawn into, cleared since it was last shown.
  if (direct_) {
    if (!aside_.fbo) make(aside_, 0, true, corner);
    return aside_.fbo;
  }
#endif
  // A 64x64 corner on a 50x200 target is cut to 50x64, so the copy stays inside the picture.
  cornerSize_ = glm::min(corner, size_);
  // Made once at the first corner's size and not resized, so later calls must not ask for a larger
  // one.
  if (!corner_.fbo) make(corner_, 0, false, corner);
  gl.BindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  if (direct_) gl.ReadBuffer(GL_BACK);
  gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, corner_.fbo);
  gl.BlitFramebuffer(0, 0, cornerSize_.x, cornerSize_.y, 0, 0, cornerSize_.x, cornerSize_.y, GL_COLOR_BUFFER_BIT,
                     GL_NEAREST);
  gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  return fbo_;
}

bool GlRenderTarget::primeAside(int step, glm::ivec2 corner) {
#if defined(__EMSCRIPTEN__)
  if (direct_) return false;  // drawn aside, not copied
#endif
  if (!direct_ || samples_ > 0 || step < 0 || step > 1) return false;
  if (!corner_.fbo) make(corner_, 0, false, corner);
  const GLuint from = step == 0 ? fbo_ : corner_.fbo, to = step == 0 ? corner_.fbo : fbo_;
  gl.BindFramebuffer(GL_READ_FRAMEBUFFER, from);
  // GL_BACK is valid only for the window's framebuffer; a framebuffer object would raise an error.
  if (from == fbo_) gl.ReadBuffer(GL_BACK);
  gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
  gl.BlitFramebuffer(0, 0, 1, 1, 0, 0, 1, 1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  return true;
}

void GlRenderTarget::endAside() {
  if (cornerSize_.x <= 0) return;
  gl.BindFramebuffer(GL_READ_FRAMEBUFFER, corner_.fbo);
  gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
  gl.BlitFramebuffer(0, 0, cornerSize_.x, cornerSize_.y, 0, 0, cornerSize_.x, cornerSize_.y, GL_COLOR_BUFFER_BIT,
                     GL_NEAREST);
  gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  cornerSize_ = {0, 0};
}

GlRenderTarget::~GlRenderTarget() {
  release(plain_);
  release(multi_);
  release(corner_);
  release(aside_);
}

}  // namespace eng
