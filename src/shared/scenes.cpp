/*
 * Answers each mode question by comparing the active scene's name with the constants, so the
 * answers change as soon as another scene becomes active.
 */
#include "shared/scenes.h"

#include "platform/scene/scene_manager.h"

namespace Scenes {

namespace {
bool loaded(std::string_view scene) { return eng::SceneManager::activeSceneName() == scene; }
}  // namespace

bool isPlayMode() { return loaded(PlayMode); }
bool isArcadeMode() { return loaded(ArcadeMode); }
bool isArcadeOrPlayMode() { return isArcadeMode() || isPlayMode(); }
bool isVsMode() { return loaded(VsModeL1) || loaded(VsModeL2) || loaded(VsModeL3); }

}  // namespace Scenes
