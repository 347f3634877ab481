#pragma once
// The images a start's first frame drew, kept for the next start: it reads them on threads
// of their own before its window is made, which takes long enough (a GL context on a
// software driver: some 45 ms) to hide decoding them all, the menu backdrop first.
#include <string>
#include <vector>

namespace eng {

struct FirstImages {
  std::vector<std::string> gui, world;  // the world's are read with their smaller levels
  bool operator==(const FirstImages&) const = default;
  bool empty() const { return gui.empty() && world.empty(); }
};

// The list kept at `path`; empty when there is none. Only plain resource names are taken:
// the file is the game's own, but what it names is read as an image path.
FirstImages readFirstImages(const std::string& path);
// Empty once `images` are kept at `path`, else why not.
std::string keepFirstImages(const std::string& path, const FirstImages& images);

}  // namespace eng
