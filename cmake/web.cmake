# The browser build's libraries, under the target names the desktop build gets from Debian's
# packages: SDL2, SDL2_mixer, Bullet and SQLite from the prefix that scripts/web/deps.sh
# prints, the header-only libraries from Debian's include folder, each linked in on its own
# so that no other host header can be found by mistake.
set(BB_WEB_DEPS "" CACHE PATH "The prefix printed by scripts/web/deps.sh")
set(BB_HOST_ASSETS "" CACHE PATH "Generated art and sound, from a desktop build's assets/ folder")
if(NOT EXISTS "${BB_WEB_DEPS}/.done")
  message(FATAL_ERROR "BB_WEB_DEPS (${BB_WEB_DEPS}) is not a finished scripts/web/deps.sh prefix")
endif()
if(NOT EXISTS "${BB_HOST_ASSETS}/catalog.json")
  message(FATAL_ERROR "BB_HOST_ASSETS (${BB_HOST_ASSETS}) holds no generated assets")
endif()

set(BB_HOST_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${BB_HOST_HEADERS}/GL)
foreach(dir glm nlohmann CLI stb)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/setup.sh")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${BB_HOST_HEADERS}/${dir} SYMBOLIC)
endforeach()
# The renderer's GL types and prototypes; WebGL 2 has every call it loads.
file(CREATE_LINK /usr/include/GL/glcorearb.h ${BB_HOST_HEADERS}/GL/glcorearb.h SYMBOLIC)

function(bb_web_target name include)
  add_library(${name} INTERFACE IMPORTED)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${include}")
  set(libs "")
  foreach(lib ${ARGN})
    list(APPEND libs ${BB_WEB_DEPS}/lib/lib${lib}.a)
  endforeach()
  if(libs)
    set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${libs}")
  endif()
endfunction()

bb_web_target(SDL2::SDL2 ${BB_WEB_DEPS}/include/SDL2 SDL2)
bb_web_target(BB::SDL2_mixer ${BB_WEB_DEPS}/include/SDL2 SDL2_mixer SDL2)
bb_web_target(PkgConfig::BULLET ${BB_WEB_DEPS}/include/bullet BulletDynamics BulletCollision LinearMath)
bb_web_target(SQLite::SQLite3 ${BB_WEB_DEPS}/include sqlite3)
# Debian ships stb compiled; here src/platform/web compiles its implementation.
bb_web_target(PkgConfig::STB ${BB_HOST_HEADERS})
bb_web_target(glm::glm ${BB_HOST_HEADERS})
bb_web_target(nlohmann_json::nlohmann_json ${BB_HOST_HEADERS})
bb_web_target(CLI11::CLI11 ${BB_HOST_HEADERS})
add_library(OpenGL::GL INTERFACE IMPORTED)

# <coroutine> for this emscripten's libc++ (see the header).
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/src/platform/web/compat)
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)

# The game throws and catches (a failing hook, a bad file): exceptions stay on.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

set(BB_ASSET_OUT ${BB_HOST_ASSETS})
add_custom_target(bb_assets)
# Where the page's file system holds the preloaded files.
set(BB_RUNTIME_SOURCE_ASSETS /assets)
set(BB_RUNTIME_BUILD_ASSETS /built)
