#pragma once
// What one frame's GUI passes drew, in order. Tests read it; the renderer draws it.
#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/gui/style.h"

namespace eng::gui {

enum class DrawKind { Texture, Label, Button, Box };
enum class ControlState { Normal, Hover, Active, Disabled };

struct DrawCmd {
  DrawKind kind = DrawKind::Texture;
  Rect virtualRect;  // as the component passed it
  Rect screenRect;   // after the GUI matrix: pixels, origin at the top-left
  Vec2 scale{1, 1};  // the matrix's x and y scale, for text size
  Texture texture;   // Texture: the image; Button: the image content, if any
  // In a DrawList both point into what the list keeps: its text buffer, and either a
  // pinned style or the list's own copy of one.
  std::string_view text;
  const Style* style = &plainStyle();  // the style in effect (explicit or from the skin)
  ControlState state = ControlState::Normal;
  std::optional<Color> ink;  // the text's colour in every state, over the style's

  DrawCmd() = default;
  DrawCmd(DrawKind k, Rect virt, Rect screen, Vec2 s, const Texture& image, std::string_view t, const Style* st,
          ControlState cs, std::optional<Color> i)
      : kind(k), virtualRect(virt), screenRect(screen), scale(s), texture(image), text(t), style(st), state(cs),
        ink(i) {}
  // Equal content, wherever it is kept.
  bool operator==(const DrawCmd& o) const {
    return kind == o.kind && state == o.state && virtualRect == o.virtualRect && screenRect == o.screenRect &&
           scale == o.scale && ink == o.ink && text == o.text && texture == o.texture &&
           (style == o.style || *style == *o.style);
  }
};

// The commands and everything they refer to that may not outlive the frame: their texts
// back to back in one buffer, and copies of the few styles that are not pinned. Cleared
// each frame and filled again in the same storage, so a steady screen allocates nothing;
// a copy takes the buffer in one piece and points its commands at it.
class DrawList {
 public:
  using const_iterator = std::vector<DrawCmd>::const_iterator;

  DrawList() = default;
  template <class It>
  DrawList(It first, It last) {
    for (; first != last; ++first) push_back(*first);
  }
  DrawList(const DrawList& o) { *this = o; }
  DrawList& operator=(const DrawList& o);
  // The buffers move with their commands; the list moved from is left empty.
  DrawList(DrawList&& o) noexcept { *this = std::move(o); }
  DrawList& operator=(DrawList&& o) noexcept;

  // Keeps a copy of the text and, unless it is pinned, of the style.
  void push_back(const DrawCmd& c);
  void push_back(DrawCmd&& c);
  // The same, built in place: what the GUI context adds.
  void emplace_back(DrawKind kind, Rect virt, Rect screen, Vec2 scale, const Texture& image, std::string_view text,
                    const Style& style, ControlState state, std::optional<Color> ink) {
    text = keepText(text);
    cmds_.emplace_back(kind, virt, screen, scale, image, text, keepStyle(&style), state, ink);
  }
  void clear();

  std::size_t size() const { return cmds_.size(); }
  bool empty() const { return cmds_.empty(); }
  const DrawCmd& operator[](std::size_t i) const { return cmds_[i]; }
  const DrawCmd& at(std::size_t i) const { return cmds_.at(i); }
  const DrawCmd& front() const { return cmds_.front(); }
  const DrawCmd& back() const { return cmds_.back(); }
  const_iterator begin() const { return cmds_.begin(); }
  const_iterator end() const { return cmds_.end(); }

  // Two lists that draw the same: equal commands in the same order.
  bool operator==(const DrawList& o) const { return cmds_ == o.cmds_; }

 private:
  std::string_view keepText(std::string_view s) {
    if (s.empty()) return {};
    if (textSize_ + s.size() > textCapacity_) return growText(s);
    char* at = text_.get() + textSize_;
    for (std::size_t i = 0; i < s.size(); ++i) at[i] = s[i];  // short, and `s` may lie in the buffer
    textSize_ += s.size();
    return {at, s.size()};
  }
  std::string_view growText(std::string_view s);
  const Style* keepStyle(const Style* s) { return s->pinned ? s : copyStyle(s); }
  const Style* copyStyle(const Style* s);

  std::vector<DrawCmd> cmds_;
  std::unique_ptr<char[]> text_;
  std::size_t textSize_ = 0, textCapacity_ = 0;
  std::vector<std::unique_ptr<Style>> styles_;  // owned copies; the first stylesUsed_ are in use
  std::size_t stylesUsed_ = 0;
};

}  // namespace eng::gui
