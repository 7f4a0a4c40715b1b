#!/usr/bin/env bash
# Builds the game in Release (with its generated content) and plays it in a window. The
# dev server is started on a free loopback port serving the generated server content and
# standing in for the maker's service (accounts in build/release/play-server), and the game
# is pointed at it (content updates, on-demand worlds, remote settings, the cash service);
# it is stopped when the game ends. If it cannot start, the game plays the packaged worlds alone.
# Where there is no display, it says so and plays a short headless run instead, writing
# screenshots of it into a folder it names.
#   ./scripts/play.sh                 the window
#   ./scripts/play.sh --level 1:3     extra arguments go to the program (see lumora --help)
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/deps.sh

# The same Release tree as ./scripts/test.sh builds (no tests in it); every program the README
# names is built, with the generated content.
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMORA_WERROR=ON -DLUMORA_TESTS=OFF >/dev/null
cmake --build build/release -j "${LUMORA_JOBS:-$(nproc)}" --target lumora lumora-tool lumora-levelgen lumora-devserver lumora_content

LUMORA=build/release/src/app/lumora
DATA_DIR=build/release/play-data
RUN_DIR=$(mktemp -d "${TMPDIR:-/tmp}/lumora-play.XXXXXX")
DEVSERVER_PID=""
stop_devserver() {
  if [ -n "$DEVSERVER_PID" ]; then
    kill -TERM "$DEVSERVER_PID" 2>/dev/null || true
    wait "$DEVSERVER_PID" 2>/dev/null || true
    DEVSERVER_PID=""
  fi
  rm -rf "$RUN_DIR"
}
trap stop_devserver EXIT
trap 'exit 130' INT TERM

# The dev server on a free port, with the service's key and IV from the package's settings;
# the game's settings are the package's with the content, remote settings and service
# servers pointed at it.
GAME_ARGS=()
PACKAGE_SETTINGS=build/release/content/package/settings.json
build/release/tools/lumora-devserver --content build/release/content/server --port 0 \
    --settings "$PACKAGE_SETTINGS" --data-dir build/release/play-server \
    >"$RUN_DIR/devserver.port" 2>"$RUN_DIR/devserver.log" &
DEVSERVER_PID=$!
PORT=""
for _ in $(seq 1 100); do
  PORT=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$RUN_DIR/devserver.port")
  [ -n "$PORT" ] && break
  kill -0 "$DEVSERVER_PID" 2>/dev/null || break
  sleep 0.1
done
if [ -n "$PORT" ]; then
  python3 - "$PACKAGE_SETTINGS" "$RUN_DIR/settings.json" "http://127.0.0.1:$PORT" <<'PY'
import json, sys
settings = json.load(open(sys.argv[1]))
settings["contentServerUrl"] = sys.argv[3]
settings["remoteConfigUrl"] = sys.argv[3]
settings["serviceBaseUrl"] = sys.argv[3] + "/next/api/app/fc/"
json.dump(settings, open(sys.argv[2], "w"), indent=2, ensure_ascii=False)
PY
  GAME_ARGS+=(--settings "$RUN_DIR/settings.json")
  echo "Dev server on http://127.0.0.1:$PORT (log: kept while the game runs)."
else
  echo "The dev server did not start; the game plays the packaged worlds without updates or cash service." >&2
  cat "$RUN_DIR/devserver.log" >&2 || true
  stop_devserver
  RUN_DIR=$(mktemp -d "${TMPDIR:-/tmp}/lumora-play.XXXXXX")
fi

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  status=0
  "$LUMORA" --data-dir "$DATA_DIR" "${GAME_ARGS[@]}" "$@" || status=$?
  exit "$status"
fi

SHOTS=build/release/play-screenshots
mkdir -p "$SHOTS"
SCRIPT="$SHOTS/tour.txt"
cat > "$SCRIPT" <<TOUR
# A short tour: the launcher, the first level, its differences found one by one, the result
# (or the red packet the level offered on the way: the service stand-in runs beside it).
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
screenshot $SHOTS/04-result-or-red-packet.png
dump $SHOTS/state.json
quit
TOUR
echo "No display here (DISPLAY and WAYLAND_DISPLAY are unset): playing a short headless run instead."
rm -rf "$DATA_DIR-headless"
# The tour's frames keep pace with the real clock, so its waits give the dev server real
# seconds to answer (the start-up update comes before the level).
status=0
"$LUMORA" --headless --realtime --data-dir "$DATA_DIR-headless" "${GAME_ARGS[@]}" --script "$SCRIPT" "$@" || status=$?
echo "Screenshots and the final state are in $SHOTS/"
exit "$status"
