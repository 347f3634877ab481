# What the libraries cannot say about includes (docs/architecture.md), checked on every
# file: run by every build (target bb_layers) and as a test; a breach fails both and is
# listed with file and line. Which folder sees which is the libraries' business: a file
# that includes a header of a library its own does not link fails to compile. Left here:
#   - game code (shared/ and the subsystems) reaches the platform through its public
#     headers only: not the loop's own view (core/loop.h) nor the loader's files, which
#     sit in families the game links;
#   - game code includes no outside library (the ground floor hands glm and JSON up to
#     everyone above it): only the standard library in angle brackets;
#   - every folder under src/ is one that a library builds.
#   cmake -DSRC=<src folder> [-DEXPECT=<file of the expected violation lines>] -P check_includes.cmake
if(NOT SRC)
  message(FATAL_ERROR "usage: cmake -DSRC=<src folder> -P check_includes.cmake")
endif()

get_filename_component(SRC "${SRC}" ABSOLUTE)

set(game shared match shooting hoop cameras ui ads)
set(built platform app ${game})
set(engine_private_regex "^platform/(core/loop\\.h|scene/scene_loader\\.h|scene/object_desc\\.h)$")

file(GLOB_RECURSE files RELATIVE ${SRC} ${SRC}/*.h ${SRC}/*.cpp)
list(SORT files)
set(violations "")
set(count 0)

foreach(f ${files})
  string(REGEX MATCH "^[^/]+" top "${f}")
  list(FIND built "${top}" isBuilt)
  if(isBuilt EQUAL -1)
    math(EXPR count "${count} + 1")
    string(APPEND violations "${f}: in no library (src/${top}/ is built by no target in src/CMakeLists.txt)\n")
    continue()
  endif()
  list(FIND game "${top}" isGame)
  if(isGame EQUAL -1)
    continue()
  endif()
  file(STRINGS ${SRC}/${f} lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    set(bad "")
    if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
      if(CMAKE_MATCH_1 MATCHES "${engine_private_regex}")
        set(bad "game code uses the engine's own workings (use the platform's facades)")
      endif()
    elseif(line MATCHES "#[ \t]*include[ \t]*<([^>]+)>")
      if(CMAKE_MATCH_1 MATCHES "[/.]")
        set(bad "game code includes an outside library")
      endif()
    endif()
    if(bad)
      string(STRIP "${line}" shown)
      math(EXPR count "${count} + 1")
      string(APPEND violations "${f}: ${shown}: ${bad}\n")
    endif()
  endforeach()
endforeach()

list(LENGTH files nfiles)
if(EXPECT)
  # Checking the check: a tree that breaks the rules must give exactly these lines.
  file(READ ${EXPECT} expected)
  if(NOT violations STREQUAL expected)
    message(FATAL_ERROR "include rules found:\n${violations}\nbut these were expected:\n${expected}")
  endif()
  message(STATUS "include rules: the ${count} expected violations and no others")
  return()
endif()
if(count GREATER 0)
  message("${violations}")
  message(FATAL_ERROR "include rules: ${count} violations in ${nfiles} files")
endif()
message(STATUS "include rules: ${nfiles} files follow them")
