#pragma once
// The device the game runs on, and the program's own lifetime.
#include <string>
#include <string_view>

namespace eng {

enum class Platform { Android, IPhone, Desktop };

Platform currentPlatform();
const char* platformName(Platform p);
bool parsePlatform(std::string_view s, Platform& out);

namespace Application {
Platform platform();
// True when the game runs inside the authoring tool rather than on a device.
bool isEditor();
void quit();
}  // namespace Application

namespace Screen {
int width();
int height();
}  // namespace Screen

}  // namespace eng
