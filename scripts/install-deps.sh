#!/usr/bin/env bash
# The one list of Debian packages Slicefield needs to build, run and test,
# and the locales its tests run under (Turkish, whose dotted and dotless i
# catch case conversions that follow the user's locale).
# Idempotent: installs only what is missing. Works as root or through sudo.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git python3
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libepoxy-dev libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri mesa-utils-bin
  libbullet-dev
  libsqlite3-dev sqlite3
  nlohmann-json3-dev libfmt-dev libglm-dev libcli11-dev
  libpng-dev libjpeg-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang clang-format clang-tidy libclang-rt-14-dev libfuzzer-14-dev
  fonts-dejavu-core xvfb xauth
  locales util-linux
)

# Generated with localedef, which needs neither /etc/locale.gen nor a
# configured default locale, so it works on a fresh system and in CI.
LOCALES=(tr_TR.UTF-8)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

# "tr_TR.UTF-8" is listed by `locale -a` as "tr_TR.utf8".
locale_present() {
  local wanted
  wanted="$(echo "$1" | tr '[:upper:]' '[:lower:]' | sed 's/utf-8$/utf8/')"
  locale -a 2>/dev/null | tr '[:upper:]' '[:lower:]' | grep -qx "$wanted"
}
missing_locales=()
for l in "${LOCALES[@]}"; do
  locale_present "$l" || missing_locales+=("$l")
done

if [ ${#missing[@]} -eq 0 ] && [ ${#missing_locales[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then SUDO="sudo"; else
    echo "install-deps: need root or sudo to install: ${missing[*]} ${missing_locales[*]}" >&2; exit 1
  fi
fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "install-deps: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

for l in "${missing_locales[@]}"; do
  echo "install-deps: generating the locale $l"
  $SUDO localedef -i "${l%%.*}" -c -f "${l#*.}" -A /usr/share/locale/locale.alias "$l"
done
