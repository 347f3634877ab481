#pragma once
// The images that scene and template files put on meshes: every "texture" of a
// "MeshRenderer" component in the JSON files of the given folders, once each, in file
// order. The renderer reads them ahead while the menu idles, so that the frame that
// opens a court does not wait for its floor, walls and players. GUI images are not
// among them: they are small, and a read-ahead would give them smaller levels they never use.
#include <string>
#include <vector>

namespace eng {

std::vector<std::string> sceneMeshImages(const std::vector<std::string>& folders);

}  // namespace eng
