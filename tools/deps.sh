#!/usr/bin/env bash
# Installs the Debian packages the build needs, only when something is missing.
# Usage: tools/deps.sh [build|test|web]
set -euo pipefail
need=(cmake ninja-build g++ pkg-config libsdl2-dev libbox2d-dev nlohmann-json3-dev libstb-dev
      libgles-dev libegl-dev librsvg2-bin fonts-dejavu-core fonts-comfortaa zlib1g-dev)
need+=(libpng-dev)  # the desktop streams atlas pages into textures
need+=(liblz4-dev)  # and keeps the strips it reads ahead compressed
case "${1:-build}" in
  test) need+=(libgtest-dev libgmock-dev googletest libbenchmark-dev python3)
        need+=(xvfb)  # the frame-cost benchmark runs under an X server as well as offscreen
        need+=(clang libclang-rt-14-dev) ;;  # the clang preset: its sanitizers and libFuzzer
  # Node's own packages bring npm and conflict with Debian's: ask for it only when it is missing.
  web) need+=(emscripten nodejs chromium fonttools vorbis-tools); command -v npm >/dev/null || need+=(npm) ;;
esac
missing=()
for p in "${need[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "installing: ${missing[*]}" >&2
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
