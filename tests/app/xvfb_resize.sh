#!/usr/bin/env bash
# The game in a real window on a virtual X display, resized from its phone shape: a level is
# put on screen, the window is grabbed, resized to landscape (1000 x 700) and to a tall shape
# (500 x 1100), and grabbed again each time. Each time the whole 1080:1920 design area (both
# pictures, the bar, the buttons) must be on show in the middle of the window, looking as it
# did in the phone-shaped window, with flat bars beside or above and below it.
# Exits 77 (skipped) when xvfb-run is missing.
#
#   xvfb_resize.sh PATH-TO-LUMORA
set -euo pipefail

program="$1"
fixtures="$(cd "$(dirname "$0")/fixtures" && pwd)"
if ! command -v xvfb-run > /dev/null; then
  echo "xvfb-run is not installed (scripts/deps.sh installs it); skipped"
  exit 77
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# A new player is sent into the first level from the launch; the dump says it is on screen.
cat > "$work/resize.txt" << EOF
wait 8
dump $work/ready.json
wait 600
quit
EOF

cat > "$work/inside.sh" << EOF
set -euo pipefail
"$program" --data-dir "$work/data" --script "$work/resize.txt" > "$work/log.txt" 2>&1 &
game=\$!
for i in \$(seq 1 1200); do [ -s "$work/ready.json" ] && break; sleep 0.1; done
grep -q '"GameLUMORA"' "$work/ready.json" || { echo "FAIL: the level did not come up"; kill \$game; exit 1; }
sleep 1
python3 "$fixtures/window_resize.py" grab "$work/portrait.ppm"
status=0
for size in "1000 700" "500 1100"; do
  python3 "$fixtures/window_resize.py" resize \$size
  sleep 2
  python3 "$fixtures/window_resize.py" grab "$work/other.ppm"
  python3 "$fixtures/window_resize.py" compare "$work/portrait.ppm" "$work/other.ppm" || status=1
done
kill -TERM \$game
wait \$game || true
exit \$status
EOF

status=0
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" SDL_AUDIODRIVER=dummy \
  timeout 170 xvfb-run -a -s "-screen 0 1280x1200x24" bash "$work/inside.sh" || status=$?
if [ "$status" -ne 0 ]; then
  tail -n 20 "$work/log.txt"
  echo "FAIL: the resized window (status $status)"
  exit 1
fi
