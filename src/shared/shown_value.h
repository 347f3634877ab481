#pragma once
// What a GUI pass printed last, kept so a frame where nothing changed neither formats a
// number again nor asks the preferences store.
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/prefs/prefs.h"

// A number as text, formatted again only when the value changes.
class NumberText {
 public:
  std::string_view of(int v) {
    if (!set_ || v != value_) {
      value_ = v;
      set_ = true;
      size_ = std::size_t(std::to_chars(text_, text_ + sizeof text_, v).ptr - text_);
    }
    return {text_, size_};
  }

 private:
  char text_[12] = {};
  std::size_t size_ = 0;
  int value_ = 0;
  bool set_ = false;
};

// A stored whole number as shown: read when first asked, then again only once this run
// has written any value, so a write of ours shows in the next frame. Another program's
// write to the same file shows after ours, or in the next scene.
class ShownPref {
 public:
  int get(const std::string& key) {
    const std::uint64_t writes = eng::Prefs::writes();
    if (!read_ || writes != writes_ || key != key_) {
      key_ = key;
      writes_ = writes;
      value_ = eng::Prefs::getInt(key);
      read_ = true;
    }
    return value_;
  }

 private:
  std::string key_;
  std::uint64_t writes_ = 0;
  int value_ = 0;
  bool read_ = false;
};
