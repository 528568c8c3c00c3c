#!/usr/bin/env bash
# Compiles, for the web with emscripten, every library the browser build
# links, from the Debian source packages scripts/install-web-deps.sh unpacked
# under build/web-deps/src. Installs them as static libraries into
# build/web-deps/prefix. Each library is built once: a stamp file records it,
# so a second `make web` compiles only the game.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT="$PWD/build/web-deps"
SRC="$ROOT/src"
PREFIX="$ROOT/prefix"
WORK="$ROOT/build"
JOBS="${JOBS:-2}"
# Debian's emscripten runs its JavaScript tools with the system node, whose
# modules (acorn) Debian keeps here.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
mkdir -p "$PREFIX" "$WORK"

src_of() { ls -d "$SRC/$1"-*/ | head -n 1; }

COMMON=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX"
        -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX"
        -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF)

built() { [ -f "$ROOT/$1.stamp" ]; }
done_with() { touch "$ROOT/$1.stamp"; echo "build-web-deps: $1 built"; }

cmake_lib() {  # name, source dir, extra cmake flags...
  local name="$1" src="$2"; shift 2
  rm -rf "${WORK:?}/$name"
  emcmake cmake -S "$src" -B "$WORK/$name" "${COMMON[@]}" "$@" > "$WORK/$name.configure.log" 2>&1 ||
    { cat "$WORK/$name.configure.log"; exit 1; }
  cmake --build "$WORK/$name" -j "$JOBS" > "$WORK/$name.build.log" 2>&1 || { tail -50 "$WORK/$name.build.log"; exit 1; }
  cmake --install "$WORK/$name" > /dev/null
}

if ! built sdl2; then
  cmake_lib sdl2 "$(src_of libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
  done_with sdl2
fi

if ! built zlib; then
  # Debian's source leaves out the Windows resource its CMake file names,
  # so its few C files are compiled directly.
  src="$(src_of zlib)"
  rm -rf "${WORK:?}/zlib" && mkdir -p "$WORK/zlib" "$PREFIX/include" "$PREFIX/lib"
  # (zlib's own CMake file renames zconf.h when it runs in the source tree.)
  [ -f "$src/zconf.h" ] || cp "$src/zconf.h.included" "$src/zconf.h"
  for c in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees \
           uncompr zutil; do
    emcc -O2 -DHAVE_UNISTD_H -DHAVE_STDARG_H -c "$src/$c.c" -o "$WORK/zlib/$c.o"
  done
  emar rcs "$PREFIX/lib/libz.a" "$WORK"/zlib/*.o
  cp "$src/zlib.h" "$src/zconf.h" "$PREFIX/include/"
  done_with zlib
fi

if ! built png; then
  cmake_lib png "$(src_of libpng1.6)" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DZLIB_ROOT="$PREFIX" -DPNG_HARDWARE_OPTIMIZATIONS=OFF
  done_with png
fi

if ! built jpeg; then
  src="$(src_of libjpeg-turbo)"
  rm -rf "${WORK:?}/jpeg"
  emcmake cmake -S "$src" -B "$WORK/jpeg" "${COMMON[@]}" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF \
    -DWITH_TURBOJPEG=OFF -DWITH_JAVA=OFF -DCMAKE_INSTALL_LIBDIR=lib > "$WORK/jpeg.configure.log" 2>&1 ||
    { cat "$WORK/jpeg.configure.log"; exit 1; }
  # Its size check runs a test program under node, which misreads wasm32's
  # size_t; the size is 4 bytes there.
  sed -i 's/^#define SIZEOF_SIZE_T .*/#define SIZEOF_SIZE_T  4/' "$WORK/jpeg/jconfigint.h"
  cmake --build "$WORK/jpeg" -j "$JOBS" --target jpeg-static > "$WORK/jpeg.build.log" 2>&1 ||
    { tail -50 "$WORK/jpeg.build.log"; exit 1; }
  cp "$WORK/jpeg/libjpeg.a" "$PREFIX/lib/"
  cp "$src/jpeglib.h" "$src/jmorecfg.h" "$src/jerror.h" "$WORK/jpeg/jconfig.h" "$PREFIX/include/"
  done_with jpeg
fi

if ! built freetype; then
  # With the zlib above: without one it compiles a copy of zlib into itself.
  cmake_lib freetype "$(src_of freetype)" -DFT_REQUIRE_ZLIB=ON -DZLIB_ROOT="$PREFIX" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  done_with freetype
fi

if ! built sdl2_ttf; then
  cmake_lib sdl2_ttf "$(src_of libsdl2-ttf)" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
  done_with sdl2_ttf
fi

if ! built sdl2_mixer; then
  # The shipped sounds are WAV: every other decoder is left out.
  cmake_lib sdl2_mixer "$(src_of libsdl2-mixer)" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
    -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON
  done_with sdl2_mixer
fi

if ! built bullet; then
  # Only the collision module and the linear maths the engine uses.
  src="$(src_of bullet)"
  rm -rf "${WORK:?}/bullet"
  emcmake cmake -S "$src" -B "$WORK/bullet" "${COMMON[@]}" -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF \
    -DBUILD_UNIT_TESTS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_PYBULLET=OFF \
    -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DINSTALL_LIBS=ON -DUSE_DOUBLE_PRECISION=OFF \
    > "$WORK/bullet.configure.log" 2>&1 || { cat "$WORK/bullet.configure.log"; exit 1; }
  cmake --build "$WORK/bullet" -j "$JOBS" --target BulletCollision LinearMath > "$WORK/bullet.build.log" 2>&1 ||
    { tail -50 "$WORK/bullet.build.log"; exit 1; }
  mkdir -p "$PREFIX/include/bullet" "$PREFIX/lib"
  (cd "$src/src" && find . -name "*.h" -print0 | tar --null -cf - -T -) | tar -xf - -C "$PREFIX/include/bullet"
  cp "$WORK/bullet/src/BulletCollision/libBulletCollision.a" "$WORK/bullet/src/LinearMath/libLinearMath.a" "$PREFIX/lib/"
  done_with bullet
fi
# Header-only libraries, from their Debian packages, copied beside the
# built ones: the compiler must not see the rest of the host's /usr/include.
if ! built headers; then
  for h in nlohmann fmt glm CLI; do
    rm -rf "${PREFIX:?}/include/$h"
    cp -r "/usr/include/$h" "$PREFIX/include/$h"
  done
  done_with headers
fi
echo "build-web-deps: all built"
