#!/usr/bin/env bash
# Builds the browser version into build/web (or the folder given): the asset tools and assets natively,
# Box2D with Emscripten from Debian's source package, then the game. Prints the site folder last.
# Needs only Debian's archive; nothing it fetches lands in the repository. A rebuild with nothing changed
# does no work: the encodes are deterministic and only a changed payload relinks.
# Usage: web/build.sh [-j JOBS] [OUT_DIR]   (JOBS defaults to the cores this process may use)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
out=
while [ $# -gt 0 ]; do
  case "$1" in
    -j) jobs=${2:-}; shift 2 || { echo "web/build.sh: -j needs a number" >&2; exit 2; } ;;
    -j*) jobs=${1#-j}; shift ;;
    --jobs=*) jobs=${1#--jobs=}; shift ;;
    -h|--help) sed -n '2,6p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "web/build.sh: unknown option $1" >&2; exit 2 ;;
    *) [ -z "$out" ] || { echo "web/build.sh: one output folder only" >&2; exit 2; }; out=$1; shift ;;
  esac
done
case "$jobs" in
  ''|*[!0-9]*|0) echo "web/build.sh: the job count must be a positive number, not '$jobs'" >&2; exit 2 ;;
esac
out=${out:-$root/build/web}
mkdir -p "$out"
out=$(cd "$out" && pwd)
"$root/tools/deps.sh" web
# Emscripten's optimiser needs Debian's node modules (acorn).
export NODE_PATH=/usr/share/nodejs

# 1. The atlases, sounds and font, made by a native build of tools/.
host=$out/host
cmake -S "$root" -B "$host" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSIDETHINK_TESTS=OFF -DSIDETHINK_BENCH=OFF >/dev/null
cmake --build "$host" -j "$jobs" --target sidethink_assets

# 2. Box2D from Debian's source package, built once per build folder.
deps=$out/deps
if [ ! -f "$deps/box2d/lib/libbox2d.a" ]; then
  src=$out/box2d-src
  rm -rf "$src" && mkdir -p "$src/apt/lists/partial"
  # A private source list: the system's apt configuration stays as it is.
  echo 'deb-src http://deb.debian.org/debian bookworm main' >"$src/apt/src.list"
  apt=(-o Dir::Etc::sourcelist="$src/apt/src.list" -o Dir::Etc::sourceparts=- -o Dir::State::Lists="$src/apt/lists")
  apt-get "${apt[@]}" update -qq
  (cd "$src" && apt-get "${apt[@]}" source --download-only box2d >/dev/null)
  tar -xzf "$src"/box2d_*.orig.tar.gz -C "$src"
  box=$(find "$src" -mindepth 2 -maxdepth 2 -name CMakeLists.txt -printf '%h\n' | head -1)
  emcmake cmake -S "$box" -B "$src/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS=-Os \
    -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF \
    -DCMAKE_INSTALL_PREFIX="$deps/box2d" >/dev/null
  cmake --build "$src/build" -j "$jobs" >/dev/null
  cmake --install "$src/build" >/dev/null
fi
# nlohmann's headers alone: the host's include folder would bring the host's libc with it.
mkdir -p "$deps/include"
ln -sfn /usr/include/nlohmann "$deps/include/nlohmann"

# 3. What the page preloads: the game's data without the art sources, and the built assets with a font
#    cut down to the characters the game writes and the music in OGG.
payload=$out/payload
stage=$out/payload.new
rm -rf "$stage" && mkdir -p "$stage/assets/fonts" "$stage/assets/sounds"
(cd "$root" && find data -type f \( -name '*.json' -o -name '*.wav' -o -name '*.ogg' -o -name '*.png' -o -name '*.ttf' \) \
   -not -path 'data/art/*' -print0 | xargs -0 -I{} cp --parents {} "$stage/")
mkdir -p "$stage/data"
cp -r "$host/assets/atlas" "$stage/assets/"
python3 "$root/web/charset.py" "$root/data" >"$stage/charset.txt"
pyftsubset "$host/assets/fonts/DejaVuSans.ttf" --text-file="$stage/charset.txt" --layout-features='*' \
  --output-file="$stage/assets/fonts/DejaVuSans.ttf"
cp "$host/assets/fonts/DejaVuSans.LICENSE.txt" "$stage/assets/fonts/" 2>/dev/null || true
# The title picture is set in Comfortaa: its licence goes along with the picture.
cp "$host/assets/fonts/Comfortaa.LICENSE.txt" "$stage/assets/fonts/" 2>/dev/null || true
rm "$stage/charset.txt"
for wav in "$host"/assets/sounds/*.wav; do
  name=$(basename "$wav" .wav)
  # The music loops long enough to matter most; a click is shorter than OGG's own overhead. A fixed
  # stream serial keeps the bytes the same from build to build.
  case "$name" in
    music) oggenc -Q -s 1 -q 1 -o "$stage/assets/sounds/$name.ogg" "$wav" ;;
    click) cp "$wav" "$stage/assets/sounds/" ;;
    *) oggenc -Q -s 1 -q 3 -o "$stage/assets/sounds/$name.ogg" "$wav" ;;
  esac
done
# Each level's atlas pages go in a package of their own (levels/NNN), fetched after the menu is up.
mkdir -p "$stage/levels"
for png in "$stage"/assets/atlas/Level_[0-9][0-9][0-9]_*.png; do
  [ -e "$png" ] || continue
  name=$(basename "$png")
  n=${name:6:3}
  mkdir -p "$stage/levels/$n"
  mv "$png" "$stage/levels/$n/"
done
# Only a changed payload relinks the page and repacks the levels (the packer stamps a random id).
packs=$out/levelpacks
if [ -d "$payload" ] && [ -d "$packs" ] && diff -rq "$payload" "$stage" >/dev/null 2>&1; then
  rm -rf "$stage"
else
  rm -rf "$payload" && mv "$stage" "$payload"
  rm -rf "$packs" && mkdir -p "$packs"
  for dir in "$payload"/levels/*/; do
    [ -d "$dir" ] || continue
    n=$(basename "$dir")
    (cd "$packs" && python3 /usr/share/emscripten/tools/file_packager.py "level_$n.data" \
       --preload "${dir%/}@/assets/atlas" --js-output="level_$n.js" >/dev/null)
  done
fi

# 4. The game itself.
game=$out/game
# CI turns warnings into errors for the native compiler; clang here warns about more of the same code.
env -u CI emcmake cmake -S "$root" -B "$game" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel -DSIDETHINK_WEB=ON \
  -DSIDETHINK_TESTS=OFF -DSIDETHINK_BENCH=OFF -DSIDETHINK_WEB_DEPS="$deps" -DSIDETHINK_WEB_PAYLOAD="$payload" -DSIDETHINK_WEB_LEVELS="$packs" >/dev/null
cmake --build "$game" -j "$jobs" --target sidethink_site
echo "$game/site"
