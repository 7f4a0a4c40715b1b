#!/usr/bin/env bash
# What the game's window costs the processor, beside the least SDL program that shows the
# same frame (lumora_bench_minimal_sdl), in one run on one virtual X display (Xvfb): the home
# screen left alone, and a level in play. Each program runs alone in turn, in a window of the
# same size, and its share of one core is read from /proc/PID/stat (user + system time) over
# the same number of seconds after a warm-up. The minimal program shows a headless
# screenshot of the same screen, redrawn and presented every frame at the game's 30 fps.
# The game runs as a player past the first level (home, not the tutorial, after the launch)
# and the level is the second of the first world.
#
# A third pair has the level zoomed in (a pinch) and its picture dragged to and fro all the
# time, so that the game draws nearly every frame: what drawing itself costs.
#
#   bench/idle_cost.sh PATH-TO-LUMORA PATH-TO-MINIMAL-SDL [SECONDS] [WARM-UP-SECONDS]
#
# Use the Release build: build/release/src/app/lumora and
# build/release/bench/lumora_bench_minimal_sdl. Prints one line per program and screen.
set -euo pipefail

lumora="$1"
minimal="$2"
seconds="${3:-10}"
warmup="${4:-8}"
if ! command -v xvfb-run > /dev/null; then
  echo "xvfb-run is not installed" >&2
  exit 77
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# A player past the first level, which a new player is sent into straight from the launch:
# every later start shows the home screen.
printf 'wait %s\nfinddiff\nwait 1.5\nfinddiff\nwait 1.5\nfinddiff\nwait 8\nquit\n' "$warmup" > "$work/first.txt"
"$lumora" --headless --data-dir "$work/player" --script "$work/first.txt" > "$work/first.log" 2>&1
player() { rm -rf "$work/$1" && cp -r "$work/player" "$work/$1"; }

# The frames the minimal program shows: the same screens, drawn headless at the design size.
printf 'wait %s\nscreenshot %s\nquit\n' "$warmup" "$work/home.png" > "$work/home-shot.txt"
printf 'wait %s\nscreenshot %s\nquit\n' "$warmup" "$work/level.png" > "$work/level-shot.txt"
player shot-home
player shot-level
"$lumora" --headless --data-dir "$work/shot-home" --script "$work/home-shot.txt" > "$work/shot-home.log" 2>&1
"$lumora" --headless --data-dir "$work/shot-level" --level 1:1 --script "$work/level-shot.txt" \
  > "$work/shot-level.log" 2>&1
player window-home
player window-level
player window-pan
# Zoomed in, then dragged left and right, a second each way, until well past the measurement.
{
  echo "wait $warmup"
  echo "pinch 540 1350 100 500 0.5"
  for _ in $(seq 1 $(( seconds + warmup + 10 ))); do echo "drag 440 1350 640 1350 1"; echo "drag 640 1350 440 1350 1"; done
  echo "quit"
} > "$work/pan.txt"

cat > "$work/inside.sh" << INSIDE
set -euo pipefail
tck=\$(getconf CLK_TCK)
# user + system ticks of a process so far (fields 14 and 15, counted after the command name).
ticks() { sed 's/^.*) //' "/proc/\$1/stat" | awk '{ print \$12 + \$13 }'; }
# Starts a program, lets it warm up, and prints its CPU share over the measured seconds.
measure() {
  local name="\$1" settle="\$2"; shift 2
  "\$@" > "$work/\$name.log" 2>&1 &
  local pid=\$!
  sleep "\$settle"
  if ! kill -0 \$pid 2> /dev/null; then echo "\$name: ended early (see its log)"; tail -n 5 "$work/\$name.log"; return 1; fi
  local t0 s0 t1 s1
  t0=\$(ticks \$pid); s0=\$(date +%s.%N)
  sleep "$seconds"
  t1=\$(ticks \$pid); s1=\$(date +%s.%N)
  kill -TERM \$pid 2> /dev/null || true
  wait \$pid 2> /dev/null || true
  awk -v n="\$name" -v t=\$((t1 - t0)) -v hz=\$tck -v a=\$s0 -v b=\$s1 \
    'BEGIN { printf "%-16s %6.1f %% of a core\n", n, 100 * t / hz / (b - a) }'
}
long=\$(( $warmup + $seconds + 30 ))
printf 'wait %s\nquit\n' "\$long" > "$work/stay.txt"
measure "home lumora" $warmup "$lumora" --data-dir "$work/window-home" --script "$work/stay.txt"
measure "home minimal" $warmup "$minimal" "$work/home.png" "\$long" 30
measure "level lumora" $warmup "$lumora" --data-dir "$work/window-level" --level 1:1 --script "$work/stay.txt"
measure "level minimal" $warmup "$minimal" "$work/level.png" "\$long" 30
measure "panning lumora" \$(( $warmup + 2 )) "$lumora" --data-dir "$work/window-pan" --level 1:1 --script "$work/pan.txt"
INSIDE

SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x1024x24" bash "$work/inside.sh"
