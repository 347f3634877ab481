#pragma once
// The game's scenes by name, and the mode tests. The mode is the loaded scene's name,
// compared exactly; there is no mode variable, so every test reads the name afresh.
#include <string_view>

namespace Scenes {

inline constexpr std::string_view MainMenu = "Main Menu";
inline constexpr std::string_view PlayMode = "PlayMode";      // the timed match
inline constexpr std::string_view ArcadeMode = "ArcadeMode";  // the limited-balls match
inline constexpr std::string_view VsModeL1 = "VsModeL1";      // the turn-taking courts
inline constexpr std::string_view VsModeL2 = "VsModeL2";
inline constexpr std::string_view VsModeL3 = "VsModeL3";

bool isPlayMode();
bool isArcadeMode();
bool isArcadeOrPlayMode();
bool isVsMode();

}  // namespace Scenes
