#pragma once
// What this build of the game is (the source is written by the build, cmake/version.cmake).

namespace app {

const char* buildVersion();  // the project's version, as CMake has it
const char* buildCommit();   // the git commit it was built from; empty outside a checkout

}  // namespace app
