# The one-way include rule of the source tree (docs/architecture.md), checked on every
# file: run by every build (target bb_layers) and as a test, a violation fails both and is
# listed with file and line.
#   cmake -DSRC=<src folder> [-DEXPECT=<file of the expected violation lines>] -P check_includes.cmake
# Layers, lowest first; each may include its own folder and those below it:
#   platform/<family>   the engine's facilities; never a backend, never the game
#   platform/<backend>  sdl/, headless/, web/: the device behind the facilities
#   shared/             what the subsystems share: scene names, shared match state, canvas
#   <subsystem>/        match, shooting, hoop, cameras, ui, ads: platform's public headers,
#                       shared/ and their own folder only, never another subsystem
#   app/                main(): everything
# Outside libraries (SDL, Bullet, GL, SQLite, JNI, JSON, stb) stay in the platform layer.
if(NOT SRC)
  message(FATAL_ERROR "usage: cmake -DSRC=<src folder> -P check_includes.cmake")
endif()

get_filename_component(SRC "${SRC}" ABSOLUTE)

set(subsystems match shooting hoop cameras ui ads)
set(backends sdl headless web)
# Headers of the engine's own workings, for the platform alone (and app/, which assembles
# the program): the loop, its service view, the loader, and the backends.
set(engine_private_regex "^platform/(core/engine\\.h|core/engine_services\\.h|scene/scene_loader\\.h|scene/object_desc\\.h|(sdl|headless|web)/)")
# Who in the platform may hold the whole engine: the engine itself, the facades over it
# and the backends that drive it. The rest use core/engine_services.h.
set(engine_holders_regex "^platform/((core|[a-z_]+)/(engine|engine_services|facades?)\\.cpp|(sdl|headless|web)/)")

file(GLOB_RECURSE files RELATIVE ${SRC} ${SRC}/*.h ${SRC}/*.cpp)
list(SORT files)
set(violations "")
set(count 0)

foreach(f ${files})
  string(REGEX MATCH "^[^/]+" top "${f}")
  set(layer "")
  if(top STREQUAL "platform")
    string(REGEX MATCH "^platform/[^/]+" fam "${f}")
    string(REGEX REPLACE "^platform/" "" fam "${fam}")
    list(FIND backends "${fam}" isBackend)
    if(isBackend GREATER -1)
      set(layer backend)
    else()
      set(layer platform)
    endif()
  elseif(top STREQUAL "shared")
    set(layer shared)
  elseif(top STREQUAL "app")
    set(layer app)
  else()
    list(FIND subsystems "${top}" isSub)
    if(isSub GREATER -1)
      set(layer game)
    else()
      # A folder the rules do not know yet: name it here (and in the architecture notes).
      set(layer unknown)
    endif()
  endif()

  file(STRINGS ${SRC}/${f} lines REGEX "^[ \t]*#[ \t]*include")
  if(layer STREQUAL "unknown")
    math(EXPR count "${count} + 1")
    string(APPEND violations "${f}: in no layer (src/${top}/ is not in the include rules)\n")
    continue()
  endif()
  foreach(line IN LISTS lines)
    set(bad "")
    if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
      set(inc "${CMAKE_MATCH_1}")
      string(REGEX MATCH "^[^/]+" itop "${inc}")
      if(layer STREQUAL "platform")
        if(NOT itop STREQUAL "platform")
          set(bad "the platform includes the game")
        elseif(inc MATCHES "^platform/(sdl|headless|web)/")
          set(bad "a facility includes a backend")
        elseif(inc STREQUAL "platform/core/engine.h" AND NOT f MATCHES "${engine_holders_regex}")
          set(bad "only the engine, its facades and the backends hold the engine (use platform/core/engine_services.h)")
        endif()
      elseif(layer STREQUAL "backend")
        if(NOT itop STREQUAL "platform")
          set(bad "a backend includes the game")
        endif()
      elseif(layer STREQUAL "shared" OR layer STREQUAL "game")
        if(itop STREQUAL "platform")
          if(inc MATCHES "${engine_private_regex}")
            set(bad "game code uses the engine's own workings (use the platform's facades)")
          endif()
        elseif(itop STREQUAL "app")
          set(bad "game code includes the program")
        elseif(layer STREQUAL "shared" AND NOT itop STREQUAL "shared")
          set(bad "shared/ includes a subsystem")
        elseif(layer STREQUAL "game" AND NOT itop STREQUAL "shared" AND NOT itop STREQUAL top)
          set(bad "one subsystem includes another (shared state goes in shared/)")
        endif()
      endif()
    elseif(line MATCHES "#[ \t]*include[ \t]*<([^>]+)>")
      set(inc "${CMAKE_MATCH_1}")
      if(layer STREQUAL "shared" OR layer STREQUAL "game")
        # The standard library only: outside libraries are the platform's business.
        if(inc MATCHES "[/.]")
          set(bad "game code includes an outside library")
        endif()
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
