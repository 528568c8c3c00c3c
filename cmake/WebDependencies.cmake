# The libraries of the browser build, as the desktop build's targets name
# them, from the prefix scripts/build-web-deps.sh installs into.
set(SLICEFIELD_WEB_DEPS "${PROJECT_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "Libraries built for the web")
if(NOT EXISTS "${SLICEFIELD_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "No libraries for the web in ${SLICEFIELD_WEB_DEPS}: run scripts/build-web-deps.sh (make web does)")
endif()
set(SLICEFIELD_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(SLICEFIELD_BUILD_BENCH OFF CACHE BOOL "" FORCE)
set(SLICEFIELD_BUILD_FUZZ OFF CACHE BOOL "" FORCE)

# Exceptions are caught on the web as on the desktop (the JSON reader and
# the content loader report bad input by throwing), with WebAssembly's own
# exception handling: the JavaScript kind routes every call that may unwind
# through a JavaScript trampoline, some 40 ms of a 450 ms start. Every
# browser with tail calls (below) has it.
add_compile_options(-fwasm-exceptions)
# A routine that resumes another hands over to it as a tail call, which
# WebAssembly has as its own feature (in every current browser).
add_compile_options(-mtail-call)
add_link_options(-mtail-call)
add_link_options(-fwasm-exceptions)

function(slicefield_web_library name)
  cmake_parse_arguments(ARG "" "" "LIBS;DEPS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(files "")
  foreach(lib IN LISTS ARG_LIBS)
    list(APPEND files "${SLICEFIELD_WEB_DEPS}/lib/${lib}")
  endforeach()
  target_include_directories(${name} INTERFACE "${SLICEFIELD_WEB_DEPS}/include")
  target_link_libraries(${name} INTERFACE ${files} ${ARG_DEPS})
endfunction()

slicefield_web_library(ZLIB::ZLIB LIBS libz.a)
slicefield_web_library(SDL2::SDL2 LIBS libSDL2.a)
target_include_directories(SDL2::SDL2 INTERFACE "${SLICEFIELD_WEB_DEPS}/include/SDL2")
slicefield_web_library(freetype LIBS libfreetype.a DEPS ZLIB::ZLIB)
slicefield_web_library(SDL2_ttf::SDL2_ttf LIBS libSDL2_ttf.a DEPS freetype SDL2::SDL2)
slicefield_web_library(SDL2_mixer::SDL2_mixer LIBS libSDL2_mixer.a DEPS SDL2::SDL2)
slicefield_web_library(PkgConfig::BULLET LIBS libBulletCollision.a libLinearMath.a)
target_include_directories(PkgConfig::BULLET INTERFACE "${SLICEFIELD_WEB_DEPS}/include/bullet")
slicefield_web_library(PNG::PNG LIBS libpng16.a DEPS ZLIB::ZLIB)
slicefield_web_library(JPEG::JPEG LIBS libjpeg.a)
# Header-only, copied from their Debian packages.
slicefield_web_library(nlohmann_json::nlohmann_json)
slicefield_web_library(glm::glm)
slicefield_web_library(CLI11::CLI11)
slicefield_web_library(fmt::fmt)
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY=1)
# OpenGL ES 3 is WebGL 2: the renderer's GL header comes from emscripten,
# through the same include the desktop build takes from libepoxy.
add_library(PkgConfig::EPOXY INTERFACE IMPORTED GLOBAL)
target_include_directories(PkgConfig::EPOXY INTERFACE "${PROJECT_SOURCE_DIR}/engine/platform/web/gl")
target_link_options(PkgConfig::EPOXY INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
