#!/usr/bin/env bash
# The game in a real window on a virtual X display: `lumora` (not headless) runs a short
# script that takes a screenshot and goes on a while before it quits. The run must end well,
# the screenshot must be a PNG of the design size that is not one flat colour, and the X
# display itself, read while the game runs, must show the game's window, not the bare root.
# Exits 77 (skipped) when xvfb-run is missing.
#
#   xvfb_window.sh PATH-TO-LUMORA
set -euo pipefail

program="$1"
fixtures="$(cd "$(dirname "$0")/fixtures" && pwd)"
if ! command -v xvfb-run > /dev/null; then
  echo "xvfb-run is not installed (scripts/deps.sh installs it); skipped"
  exit 77
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cat > "$work/window.txt" << EOF
# the launcher screen, a second after the start; then two seconds more to be looked at
frames 30
screenshot $work/window.png
frames 60
quit
EOF

# Inside the virtual display: the game in the background; once its screenshot is written the
# window has been up a second, and the display is read a few times while the game goes on.
cat > "$work/inside.sh" << EOF
"$program" --data-dir "$work/data" --script "$work/window.txt" > "$work/log.txt" 2>&1 &
game=\$!
for i in \$(seq 1 600); do [ -s "$work/window.png" ] && break; sleep 0.05; done
for i in 1 2 3 4 5; do python3 "$fixtures/display_colours.py" >> "$work/display.txt" 2>&1; sleep 0.2; done
wait \$game
EOF

# The libraries a window brings in (X11, GL drivers, D-Bus) keep allocations past exit
# that the leak checker cannot even name; leaks of the game itself are checked by the
# headless runs.
status=0
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" SDL_AUDIODRIVER=dummy \
  timeout 120 xvfb-run -a -s "-screen 0 1280x1024x24" bash "$work/inside.sh" || status=$?
if [ "$status" -ne 0 ]; then
  tail -n 40 "$work/log.txt"
  echo "FAIL: lumora in a window exited with status $status"
  exit 1
fi
if [ ! -s "$work/window.png" ]; then
  echo "FAIL: no screenshot written"
  exit 1
fi
# Screenshots are of the design size, whatever the window's.
python3 "$fixtures/png_frame_check.py" "$work/window.png" 1080 1920

# The most colours the display showed while the game ran.
most="$(sort -n "$work/display.txt" 2> /dev/null | tail -n 1)"
if ! [ "$most" -ge 16 ] 2> /dev/null; then
  cat "$work/display.txt" 2> /dev/null || true
  echo "FAIL: the X display never showed the game's window (colours seen: ${most:-none})"
  exit 1
fi
echo "the X display showed up to $most sampled colours while the game ran"
