#!/usr/bin/env bash
# Builds the game in Release (with its generated content) and plays it in a window. Where
# there is no display, it says so and plays a short headless run instead, writing
# screenshots of it into a folder it names.
#   ./scripts/play.sh                 the window
#   ./scripts/play.sh --level 1:3     extra arguments go to the program (see lumora --help)
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/deps.sh

# The same Release tree as ./scripts/test.sh builds (no tests in it); every program the README
# names is built, with the generated content.
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMORA_WERROR=ON -DLUMORA_TESTS=OFF >/dev/null
cmake --build build/release -j "$(nproc)" --target lumora lumora-tool lumora-levelgen lumora_content

LUMORA=build/release/src/app/lumora
DATA_DIR=build/release/play-data

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$LUMORA" --data-dir "$DATA_DIR" "$@"
fi

SHOTS=build/release/play-screenshots
mkdir -p "$SHOTS"
SCRIPT="$SHOTS/tour.txt"
cat > "$SCRIPT" <<TOUR
# A short tour: the launcher, the first level, its differences found one by one, the result.
frames 6
screenshot $SHOTS/01-launcher.png
wait 6
screenshot $SHOTS/02-level.png
finddiff
wait 1.5
screenshot $SHOTS/03-first-found.png
finddiff
wait 1.5
finddiff
wait 4
screenshot $SHOTS/04-result.png
dump $SHOTS/state.json
quit
TOUR
echo "No display here (DISPLAY and WAYLAND_DISPLAY are unset): playing a short headless run instead."
rm -rf "$DATA_DIR-headless"
"$LUMORA" --headless --data-dir "$DATA_DIR-headless" --script "$SCRIPT" "$@"
echo "Screenshots and the final state are in $SHOTS/"
