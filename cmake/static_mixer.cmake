# SDL2_mixer with the decoders the game plays (WAV, and OGG Vorbis through the stb_vorbis
# copy inside SDL2_mixer's own sources), linked in statically from Debian's source package
# of the version the system's library has (scripts/deps/sources.sh fetches it once and
# checks it). Debian's shared build links every decoder it knows (fluidsynth, modplug, opus,
# libvorbis and what they pull in: 74 libraries to load at start, 3.3 MB more resident).
# When the source cannot be had (no archive reachable, no BB_DEPS_DIR) or BB_STATIC_MIXER is
# off, the system's shared library is linked, and configure says so.
option(BB_STATIC_MIXER "Link SDL2_mixer (WAV, OGG) statically, built from Debian's source package" ON)
set(BB_DEPS_DIR "$ENV{BB_DEPS_DIR}" CACHE PATH
    "A folder of Debian source package files to take the sources from instead of the archive")

set(bb_mixer_src "")
if(BB_STATIC_MIXER)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env BB_DEPS_DIR=${BB_DEPS_DIR}
            ${CMAKE_SOURCE_DIR}/scripts/deps/sources.sh libsdl2-mixer
    OUTPUT_VARIABLE bb_mixer_src ERROR_VARIABLE bb_mixer_err RESULT_VARIABLE bb_mixer_rc
    OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT bb_mixer_rc EQUAL 0 OR NOT EXISTS "${bb_mixer_src}/src/mixer.c")
    message(WARNING "SDL2_mixer: Debian's source package could not be had, so the system's shared "
                    "library is linked instead (-DBB_STATIC_MIXER=OFF chooses that quietly):\n"
                    "${bb_mixer_err}")
    set(bb_mixer_src "")
  elseif(bb_mixer_err MATCHES "warning")  # e.g. a pin the archive has dropped
    message(WARNING "SDL2_mixer: ${bb_mixer_err}")
  endif()
endif()

if(bb_mixer_src)
  # The version of the package fetched (the cache entry names it), which is the pinned one
  # unless the archive has replaced it.
  string(REGEX REPLACE ".*/libsdl2-mixer_([^/]+)-[0-9a-f]+/tree$" "\\1" bb_mixer_version "${bb_mixer_src}")
  # Its files and defines, the same list the browser build compiles.
  file(STRINGS "${CMAKE_SOURCE_DIR}/scripts/deps/mixer.txt" bb_mixer_files REGEX "^[^#]")
  list(FILTER bb_mixer_files INCLUDE REGEX "^defines ")
  string(REPLACE "defines " "" bb_mixer_defines "${bb_mixer_files}")
  separate_arguments(bb_mixer_defines)
  file(STRINGS "${CMAKE_SOURCE_DIR}/scripts/deps/mixer.txt" bb_mixer_files REGEX "^[^# ]+$")
  list(TRANSFORM bb_mixer_files PREPEND "${bb_mixer_src}/src/")
  add_library(bb_sdl2_mixer STATIC ${bb_mixer_files})
  target_include_directories(bb_sdl2_mixer SYSTEM PUBLIC "${bb_mixer_src}/include"
                             PRIVATE "${bb_mixer_src}/src" "${bb_mixer_src}/src/codecs")
  target_compile_definitions(bb_sdl2_mixer PRIVATE ${bb_mixer_defines})
  # Its sources are not ours: no warnings for them.
  target_compile_options(bb_sdl2_mixer PRIVATE -w)
  target_link_libraries(bb_sdl2_mixer PUBLIC SDL2::SDL2)
  add_library(BB::SDL2_mixer ALIAS bb_sdl2_mixer)
  set(BB_MIXER "static SDL2_mixer ${bb_mixer_version} (WAV, OGG)")
else()
  find_package(SDL2_mixer CONFIG REQUIRED)
  add_library(BB::SDL2_mixer ALIAS SDL2_mixer::SDL2_mixer)
  set(BB_MIXER "the system's shared SDL2_mixer ${SDL2_mixer_VERSION}")
endif()
message(STATUS "SDL2_mixer: ${BB_MIXER}")
