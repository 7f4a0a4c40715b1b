#!/usr/bin/env bash
# Kill loop: the headless bot plays on one data folder and is killed (SIGKILL) at a random
# moment, again and again. After every kill the save file is read back with lumora-tool
# and must hold everything it held before (completed levels, coins), every level the bot
# reported won, and at least the coins the game showed when the bot left a result screen.
# See --help; documented in docs/automation.md.
set -euo pipefail

# shellcheck source=scripts/soak.sh
source "$(dirname "${BASH_SOURCE[0]}")/soak.sh"

usage() {
  cat <<'USAGE'
usage: scripts/kill-loop.sh [options]
  --kills N          kills to make (default 200)
  --max-wait SECONDS the longest a run plays before its kill; each kill comes at a random
                     moment up to this (default 1.5)
  --seed N           seed of the random moments (default: the time); printed, so a failing
                     loop can be run again the same way
  --lumora PATH      the lumora program (default build/release/src/app/lumora, built when missing)
  --tool PATH        the lumora-tool program (default build/release/tools/lumora-tool, built when missing)
  --timeout SECONDS  the longest the whole loop may take (default 900)
  --keep             keep the data folder and the logs (their place is printed)
  --help             this text
Exit status: 0 when the save never went back, 1 when it did (or a run failed), 2 for a bad
command line.
USAGE
}

kills=200 max_wait=1.5 seed="$(date +%s)" timeout=900 keep=0
while [ $# -gt 0 ]; do
  case "$1" in
    --kills) kills="${2:?--kills needs a number}"; shift 2 ;;
    --max-wait) max_wait="${2:?--max-wait needs seconds}"; shift 2 ;;
    --seed) seed="${2:?--seed needs a number}"; shift 2 ;;
    --lumora) LUMORA="${2:?--lumora needs a path}"; shift 2 ;;
    --tool) TOOL="${2:?--tool needs a path}"; shift 2 ;;
    --timeout) timeout="${2:?--timeout needs seconds}"; shift 2 ;;
    --keep) keep=1; shift ;;
    --help|-h) usage; exit 0 ;;
    *) echo "unknown option \"$1\"" >&2; usage >&2; exit 2 ;;
  esac
done
for pair in "kills:$kills" "seed:$seed" "timeout:$timeout"; do
  if ! [[ "${pair#*:}" =~ ^[0-9]+$ ]] || [ "${pair#*:}" -lt 1 ]; then
    echo "--${pair%%:*}: expected a whole number >= 1, got \"${pair#*:}\"" >&2
    exit 2
  fi
done
if ! [[ "$max_wait" =~ ^[0-9]+(\.[0-9]+)?$ ]] || ! awk -v w="$max_wait" 'BEGIN { exit !(w >= 0.05 && w <= 60) }'; then
  echo "--max-wait: expected seconds from 0.05 to 60, got \"$max_wait\"" >&2
  exit 2
fi
find_programs

WORK="$(mktemp -d "${TMPDIR:-/tmp}/lumora-kill-loop.XXXXXX")"
if [ "$keep" -eq 0 ]; then trap 'rm -rf "$WORK"' EXIT; fi
DATA="$WORK/data"
RANDOM=$((seed % 32768))
deadline=$((SECONDS + timeout))
# Each run starts an hour after the one before on the game clock, so the vitality that
# killed plays spent has refilled.
clock_start=1772366400

echo "Kill loop: $kills kills at random moments up to ${max_wait} s, seed $seed (at most ${timeout} s) ..."
[ "$keep" -eq 1 ] && echo "data folder: $DATA, logs: $WORK/run-*.log"

failed=0
before=""  # the save's summary after the previous kill
for ((i = 1; i <= kills; i++)); do
  if [ "$SECONDS" -ge "$deadline" ]; then
    echo "FAIL: the loop did not end within ${timeout} s (after $((i - 1)) kills)"
    failed=1
    break
  fi
  log="$WORK/run-$i.log"
  clock="$(date -u -d "@$((clock_start + i * 3600))" +%Y-%m-%dT%H:%M:%SZ)"
  "$LUMORA" --headless --data-dir "$DATA" --autoplay 100000 --clock "$clock" 2>"$log" >/dev/null &
  pid=$!
  wait_s="$(awk -v r="$RANDOM" -v m="$max_wait" 'BEGIN { printf "%.3f", 0.02 + (m - 0.02) * r / 32767 }')"
  sleep "$wait_s"
  if ! kill -KILL "$pid" 2>/dev/null; then
    wait "$pid" && status=0 || status=$?
    echo "FAIL: run $i ended by itself (status $status) before its kill at ${wait_s} s; the end of its log:"
    grep -v '^[^ ]* \[I\] ' "$log" | tail -n 10
    failed=1
    break
  fi
  wait "$pid" 2>/dev/null || true

  # What the bot saw before the kill: the levels it won and the coins at its last report.
  reports="$(bot_reports "$log")"
  if [ ! -e "$DATA/prefsData.txt" ]; then
    if [ -n "$reports" ] || [ -n "$before" ]; then
      echo "FAIL: kill $i at ${wait_s} s: the save file is gone"
      failed=1
    fi
    continue
  fi
  if ! now="$(save_summary "$DATA/prefsData.txt")"; then
    echo "FAIL: kill $i at ${wait_s} s: the save file cannot be read"
    failed=1
    break
  fi
  if ! python3 - "$i" "$wait_s" "$before" "$now" "$reports" <<'CHECK'; then
import sys
kill, at, before, now, reports = sys.argv[1], sys.argv[2], sys.argv[3].split(), sys.argv[4].split(), sys.argv[5]
coins, saved = int(now[1]), set(now[3:])
problems = []
if before:
    lost = sorted(set(before[3:]) - saved)
    if lost:
        problems.append("completed levels lost from the save: " + " ".join(lost))
    if coins < int(before[1]):
        problems.append("coins went back from %s to %d" % (before[1], coins))
rows = [r.split() for r in reports.splitlines() if r.strip()]
missing = sorted({r[1] for r in rows} - saved)
if missing:
    problems.append("levels the bot won that the save does not hold: " + " ".join(missing))
if rows and coins < int(rows[-1][2]):
    problems.append("the save holds %d coins; the game showed %s when the bot left its last result screen"
                    % (coins, rows[-1][2]))
for p in problems:
    print("FAIL: kill %s at %s s: %s" % (kill, at, p))
sys.exit(1 if problems else 0)
CHECK
    failed=1
  fi
  before="$now"
  if [ $((i % 20)) -eq 0 ]; then
    echo "  $i kills: save holds $(echo "$now" | awk '{ print $2 }') coins, $(echo "$now" | awk '{ print NF - 3 }') completed levels"
  fi
done

if [ -n "$before" ]; then
  echo "after the last kill the save holds $(echo "$before" | awk '{ print $2 }') coins and $(echo "$before" | awk '{ print NF - 3 }') completed levels"
fi
if [ "$failed" -ne 0 ]; then
  echo "KILL LOOP FAILED (seed $seed)"
  exit 1
fi
echo "KILL LOOP PASSED"
