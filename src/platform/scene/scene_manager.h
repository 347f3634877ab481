#pragma once
// Loading scenes by name or position in the scene list; the load happens at the end
// of the frame.
#include <string>
#include <string_view>

namespace eng::SceneManager {
void loadScene(std::string_view name);
void loadScene(int index);
const std::string& activeSceneName();
int activeSceneIndex();
}  // namespace eng::SceneManager
