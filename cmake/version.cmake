# Writes the game's version source: the project's version and, when built from a git
# checkout, the commit (with "-dirty" for uncommitted changes). Run at every build; the
# file changes, and the program relinks, only when one of them does.
#   cmake -DOUT=<file> -DVERSION=<x.y.z> -DSRC=<source dir> -P version.cmake
set(commit "")
find_package(Git QUIET)
if(GIT_FOUND AND EXISTS "${SRC}/.git")
  execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SRC}" rev-parse --short=10 HEAD
    OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE rc)
  if(rc EQUAL 0)
    execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SRC}" status --porcelain --untracked-files=no
      OUTPUT_VARIABLE changes ERROR_QUIET)
    if(changes)
      string(APPEND commit "-dirty")
    endif()
  else()
    set(commit "")
  endif()
endif()
file(WRITE "${OUT}.new" "// Made by cmake/version.cmake at build time.\n#include \"app/version.h\"\n\n"
  "const char* app::buildVersion() { return \"${VERSION}\"; }\n"
  "const char* app::buildCommit() { return \"${commit}\"; }\n")
configure_file("${OUT}.new" "${OUT}" COPYONLY)
