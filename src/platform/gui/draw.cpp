/*
 * Keeps a frame's draw commands together with the text and styles they refer to. An added
 * command's text goes to the end of one shared buffer, and its style is either pinned and kept by
 * address or replaced by an equal copy the list owns. Growing the buffer or copying the list
 * changes where the text lies, so the commands are pointed at the new place. Clearing resets the
 * counts and leaves the storage for the next frame.
 */
#include "platform/gui/draw.h"

#include <algorithm>
#include <cstring>

namespace eng::gui {

DrawList& DrawList::operator=(const DrawList& o) {
  if (this == &o) return *this;
  cmds_ = o.cmds_;
  if (textCapacity_ < o.textSize_) {
    text_ = std::make_unique<char[]>(o.textCapacity_);
    textCapacity_ = o.textCapacity_;
  }
  // An empty list may have no buffer yet, and memcpy must not be given a null pointer.
  if (o.textSize_ > 0) std::memcpy(text_.get(), o.text_.get(), o.textSize_);
  textSize_ = o.textSize_;
  stylesUsed_ = 0;
  for (std::size_t i = 0; i < o.stylesUsed_; ++i) {
    if (i == styles_.size())
      styles_.push_back(std::make_unique<Style>(*o.styles_[i]));
    else
      *styles_[i] = *o.styles_[i];
  }
  stylesUsed_ = o.stylesUsed_;
  // The copied commands still point into `o`: the same places in this list's copies.
  for (DrawCmd& c : cmds_) {
    // The offset carries over: a text 12 characters into o's buffer starts 12 into this one.
    if (!c.text.empty()) c.text = {text_.get() + (c.text.data() - o.text_.get()), c.text.size()};
    if (c.style->pinned) continue;
    for (std::size_t i = 0; i < o.stylesUsed_; ++i)
      if (c.style == o.styles_[i].get()) {
        c.style = styles_[i].get();
        break;
      }
  }
  return *this;
}

DrawList& DrawList::operator=(DrawList&& o) noexcept {
  if (this == &o) return *this;
  cmds_ = std::move(o.cmds_);
  text_ = std::move(o.text_);
  styles_ = std::move(o.styles_);
  // A plain move would leave the old numbers in o, and keepText would then write into a buffer
  // that o no longer has.
  textSize_ = std::exchange(o.textSize_, 0);
  textCapacity_ = std::exchange(o.textCapacity_, 0);
  stylesUsed_ = std::exchange(o.stylesUsed_, 0);
  o.cmds_.clear();
  o.styles_.clear();
  return *this;
}

void DrawList::clear() {
  cmds_.clear();
  textSize_ = 0;
  stylesUsed_ = 0;
}

// `c` may be one of this list's own commands: it is read before the list changes.
void DrawList::push_back(const DrawCmd& c) {
  DrawCmd kept = c;
  kept.text = keepText(c.text);
  kept.style = keepStyle(c.style);
  cmds_.push_back(std::move(kept));
}

void DrawList::push_back(DrawCmd&& c) {
  c.text = keepText(c.text);
  c.style = keepStyle(c.style);
  cmds_.push_back(std::move(c));
}

std::string_view DrawList::growText(std::string_view s) {
  const std::size_t at = textSize_;
  // With 500 of 512 used and 600 arriving, 1024 is short of 1100, so the new capacity is 2048.
  std::size_t capacity = std::max<std::size_t>(textCapacity_ * 2, 512);
  while (capacity < at + s.size()) capacity *= 2;
  auto bigger = std::make_unique<char[]>(capacity);
  if (at > 0) std::memcpy(bigger.get(), text_.get(), at);
  std::memcpy(bigger.get() + at, s.data(), s.size());  // `s` may lie in the old buffer: still there
  for (DrawCmd& c : cmds_)
    if (!c.text.empty() && c.text.data() >= text_.get() && c.text.data() < text_.get() + at)
      c.text = {bigger.get() + (c.text.data() - text_.get()), c.text.size()};
  text_ = std::move(bigger);
  textCapacity_ = capacity;
  textSize_ += s.size();
  return {text_.get() + at, s.size()};
}

// Looks for the same address or equal content before it takes a new slot. Each Style has its own
// allocation, so commands' pointers hold when the vector grows.
const Style* DrawList::copyStyle(const Style* s) {
  for (std::size_t i = 0; i < stylesUsed_; ++i)
    if (styles_[i].get() == s || *styles_[i] == *s) return styles_[i].get();
  if (stylesUsed_ == styles_.size())
    styles_.push_back(std::make_unique<Style>(*s));
  else
    *styles_[stylesUsed_] = *s;
  return styles_[stylesUsed_++].get();
}

}  // namespace eng::gui
