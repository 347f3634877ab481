# SDL2_mixer for WAV only, linked in statically from the source tarball when it is at hand
# (BB_DEPS_DIR, the same tarball the browser build uses): Debian's shared build links every
# decoder it knows (fluidsynth, modplug, opus, vorbis and what they pull in, 16 libraries
# more to load at start, 3.3 MB more resident) for a game that plays WAV files only.
# Without the tarball (or with BB_STATIC_MIXER off) the system's shared library is used.
if(DEFINED ENV{BB_DEPS_DIR})
  set(bb_deps_default "$ENV{BB_DEPS_DIR}")
else()
  set(bb_deps_default "${CMAKE_SOURCE_DIR}/../shared/deps")
endif()
set(BB_DEPS_DIR "${bb_deps_default}" CACHE PATH "Folder of the dependency source tarballs")
option(BB_STATIC_MIXER "Link SDL2_mixer (WAV only) from its source tarball when BB_DEPS_DIR has it" ON)
set(bb_mixer_tarball "${BB_DEPS_DIR}/SDL2_mixer-2.6.3.tar.xz")
set(bb_mixer_sha256 5af5a2356ec0d9c8c9515634fb12d9a6949bf2c195085336c90c97ab8cbcd8bc)

if(BB_STATIC_MIXER AND EXISTS "${bb_mixer_tarball}")
  file(SHA256 "${bb_mixer_tarball}" bb_mixer_got)
  if(NOT bb_mixer_got STREQUAL bb_mixer_sha256)
    message(FATAL_ERROR "${bb_mixer_tarball}: checksum ${bb_mixer_got}, expected ${bb_mixer_sha256}")
  endif()
  set(bb_mixer_src "${CMAKE_BINARY_DIR}/deps/SDL2_mixer-2.6.3")
  if(NOT EXISTS "${bb_mixer_src}/src/mixer.c")
    file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/deps")
    file(ARCHIVE_EXTRACT INPUT "${bb_mixer_tarball}" DESTINATION "${CMAKE_BINARY_DIR}/deps")
  endif()
  set(bb_mixer_files mixer.c music.c effect_position.c effect_stereoreverse.c effects_internal.c utils.c
      codecs/load_aiff.c codecs/load_voc.c codecs/music_wav.c codecs/mp3utils.c)
  list(TRANSFORM bb_mixer_files PREPEND "${bb_mixer_src}/src/")
  add_library(bb_sdl2_mixer STATIC ${bb_mixer_files})
  target_include_directories(bb_sdl2_mixer SYSTEM PUBLIC "${bb_mixer_src}/include"
                             PRIVATE "${bb_mixer_src}/src" "${bb_mixer_src}/src/codecs")
  target_compile_definitions(bb_sdl2_mixer PRIVATE MUSIC_WAV)
  # Its sources are not ours: no warnings for them.
  target_compile_options(bb_sdl2_mixer PRIVATE -w)
  target_link_libraries(bb_sdl2_mixer PUBLIC SDL2::SDL2)
  add_library(BB::SDL2_mixer ALIAS bb_sdl2_mixer)
  message(STATUS "SDL2_mixer: WAV only, static, from ${bb_mixer_tarball}")
else()
  find_package(SDL2_mixer CONFIG REQUIRED)
  add_library(BB::SDL2_mixer ALIAS SDL2_mixer::SDL2_mixer)
  message(STATUS "SDL2_mixer: the system's shared library")
endif()
