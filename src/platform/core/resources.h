#pragma once
// Textures and audio clips by name. Pixel sizes come from the asset catalog that the
// build writes beside the generated art, so layouts work without a GPU.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/name.h"

namespace eng {

// The name is interned: a texture copies and compares as a pointer, so GUI commands and
// fields carry one each frame for nothing.
class Texture {
 public:
  Texture() = default;
  Texture(std::string_view name, int w, int h) : name_(name), w_(w), h_(h), valid_(true) {}
  bool valid() const { return valid_; }
  explicit operator bool() const { return valid_; }
  const std::string& name() const { return name_.str(); }
  // Both throw MissingReferenceError on a texture that was never loaded.
  int width() const;
  int height() const;
  bool operator==(const Texture& o) const { return valid_ == o.valid_ && name_ == o.name_; }

 private:
  Name name_;
  int w_ = 0, h_ = 0;
  bool valid_ = false;
};

class AudioClip {
 public:
  AudioClip() = default;
  explicit AudioClip(std::string name) : name_(std::move(name)), valid_(true) {}
  bool valid() const { return valid_; }
  const std::string& name() const { return name_; }
  bool operator==(const AudioClip& o) const = default;

 private:
  std::string name_;
  bool valid_ = false;
};

namespace Resources {
// An unknown name gives an empty texture; using it throws MissingReferenceError.
Texture loadTexture(std::string_view name);
AudioClip loadClip(std::string_view name);
// Every texture the catalog lists: all that scenes and templates can name.
std::vector<std::string> textureNames();
}  // namespace Resources

// The file of a generated picture or sound in `dir`: the compressed form where the build
// wrote one (NAME.jpg for large opaque art, NAME.ogg for the music), else NAME.png, NAME.wav.
std::string imageFile(const std::string& dir, std::string_view name);
std::string soundFile(const std::string& dir, std::string_view name);

// Where the game's data lives: scene files and other sources, and what the build generated.
struct AssetPaths {
  std::string source;  // assets/ in the repository
  std::string built;   // build/assets: textures/, sounds/, catalog.json
  // The installed data beside the program, else the build tree's folders; BB_ASSETS /
  // BB_BUILT_ASSETS override either.
  static AssetPaths defaults();
  // Where an installed game's data would be: share/basketball beside the program's bin/.
  static std::string installedPlace();
};

}  // namespace eng
