#!/usr/bin/env bash
# The Debian packages the browser build needs (the compiler, the browser its
# test drives, Node.js for that test) and the Debian source packages of every
# library the browser build links. The sources are unpacked under
# build/web-deps/src; scripts/build-web-deps.sh compiles them for the web.
# Idempotent: installs and fetches only what is missing. Root or sudo.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  emscripten dpkg-dev
  chromium nodejs
  nlohmann-json3-dev libfmt-dev libglm-dev libcli11-dev
  fonts-dejavu-core
)

# The source packages of what the browser build links.
SOURCES=(libsdl2 bullet libsdl2-mixer libsdl2-ttf freetype zlib libpng1.6 libjpeg-turbo)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then SUDO="sudo"; else
    echo "install-web-deps: need root or sudo" >&2; exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

# deb-src entries made from the machine's own binary sources, so source
# packages come from the same archive (and snapshot) as the installed ones.
SRC_LIST=/etc/apt/sources.list.d/slicefield-deb-src.sources
need_update=0
if [ ! -f "$SRC_LIST" ]; then
  tmp="$(mktemp)"
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    [ "$f" = "$SRC_LIST" ] && continue
    grep -q 'debian' "$f" || continue
    sed -n 's/^Types:.*deb\b.*/Types: deb-src/;p' "$f" >> "$tmp"
    echo >> "$tmp"
  done
  if [ -f /etc/apt/sources.list ]; then
    grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' \
      > /etc/apt/sources.list.d/slicefield-deb-src.list.tmp || true
  fi
  $SUDO install -m 644 "$tmp" "$SRC_LIST"
  rm -f "$tmp"
  if [ -s /etc/apt/sources.list.d/slicefield-deb-src.list.tmp ]; then
    $SUDO mv /etc/apt/sources.list.d/slicefield-deb-src.list.tmp /etc/apt/sources.list.d/slicefield-deb-src.list
  else
    rm -f /etc/apt/sources.list.d/slicefield-deb-src.list.tmp
  fi
  need_update=1
fi

if [ ${#missing[@]} -gt 0 ] || [ $need_update -eq 1 ]; then
  $SUDO apt-get update -qq
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "install-web-deps: installing ${missing[*]}"
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

SRC_DIR=build/web-deps/src
mkdir -p "$SRC_DIR"
for s in "${SOURCES[@]}"; do
  if ! ls -d "$SRC_DIR/$s"-*/ >/dev/null 2>&1; then
    echo "install-web-deps: fetching the source package $s"
    (cd "$SRC_DIR" && apt-get source -qq "$s" >/dev/null)
  fi
done
echo "install-web-deps: all present"
