#!/usr/bin/env bash
# Soak run: the headless bot plays many levels in one process from a fresh data folder,
# then the save file is read back with lumora-tool to check that every level the bot won
# and every coin the game showed is still in it. It prints the memory of the process
# after 10 levels and at the end, and the real time per level early and late.
# See --help; documented in docs/automation.md.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

soak_usage() {
  cat <<'USAGE'
usage: scripts/soak.sh [options]
  --levels N         levels for the bot to win (default 200)
  --lumora PATH      the lumora program (default build/release/src/app/lumora, built when missing)
  --tool PATH        the lumora-tool program (default build/release/tools/lumora-tool, built when missing)
  --timeout SECONDS  the longest the run may take (default 600)
  --keep             keep the data folder and the log (their place is printed)
  --help             this text
Exit status: 0 when every check holds, 1 when one fails, 2 for a bad command line.
USAGE
}

# Sets LUMORA and TOOL: the paths given, else the Release build's, built when missing.
find_programs() {
  if [ -z "${LUMORA:-}" ] || [ -z "${TOOL:-}" ]; then
    local build="$ROOT/build/release"
    LUMORA="${LUMORA:-$build/src/app/lumora}"
    TOOL="${TOOL:-$build/tools/lumora-tool}"
    if [ ! -x "$LUMORA" ] || [ ! -x "$TOOL" ] || [ ! -d "$build/content/package" ]; then
      echo "Building lumora, lumora-tool and the content in $build ..."
      cmake -S "$ROOT" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
      cmake --build "$build" -j 6 --target lumora lumora-tool lumora_content >/dev/null
    fi
  fi
  for p in "$LUMORA" "$TOOL"; do
    if [ ! -x "$p" ]; then
      echo "no program at $p" >&2
      exit 2
    fi
  done
}

# What a save file holds, one line: "coins C completed W:I W:I ...". Fails when the file
# cannot be decoded.
save_summary() {
  local dumped
  dumped="$("$TOOL" dump-save "$1")" || return 1
  printf '%s' "$dumped" | python3 -c '
import json, sys
save = json.load(sys.stdin)
progress = next((i["Value"] for i in save.get("StringData", []) if i["Key"] == "user_GamePrefs"), None)
if not isinstance(progress, dict):
    sys.exit("no progress document in the save file")
done = sorted("%d:%d" % (l["worldId"], l["index"])
              for g in progress.get("games", []) for w in g.get("worlds", []) for l in w.get("levels", [])
              if l.get("IsCompleted"))
print("coins", progress["user"]["coin"], "completed", " ".join(done))
'
}

# The bot's report lines of a log, one per won level: "LEVEL WORLD:INDEX COINS COMPLETED RSS SECONDS".
bot_reports() {
  sed -n 's/.*autoplay: level \([0-9]*\) of [0-9]* won (world \([0-9-]*\), index \([0-9-]*\)); coins \([0-9-]*\), completed \([0-9]*\); .*VmRSS \([0-9]*\) kB.*; \([0-9.e+-]*\) s$/\1 \2:\3 \4 \5 \6 \7/p' "$1"
}

soak_main() {
  local levels=200 timeout=600 keep=0
  while [ $# -gt 0 ]; do
    case "$1" in
      --levels) levels="${2:?--levels needs a number}"; shift 2 ;;
      --lumora) LUMORA="${2:?--lumora needs a path}"; shift 2 ;;
      --tool) TOOL="${2:?--tool needs a path}"; shift 2 ;;
      --timeout) timeout="${2:?--timeout needs seconds}"; shift 2 ;;
      --keep) keep=1; shift ;;
      --help|-h) soak_usage; exit 0 ;;
      *) echo "unknown option \"$1\"" >&2; soak_usage >&2; exit 2 ;;
    esac
  done
  if ! [[ "$levels" =~ ^[0-9]+$ ]] || [ "$levels" -lt 11 ]; then
    echo "--levels: expected a number of at least 11, got \"$levels\"" >&2
    exit 2
  fi
  if ! [[ "$timeout" =~ ^[0-9]+$ ]] || [ "$timeout" -lt 1 ]; then
    echo "--timeout: expected whole seconds, got \"$timeout\"" >&2
    exit 2
  fi
  find_programs

  SOAK_WORK="$(mktemp -d "${TMPDIR:-/tmp}/lumora-soak.XXXXXX")"
  if [ "$keep" -eq 0 ]; then trap 'rm -rf "$SOAK_WORK"' EXIT; fi
  local log="$SOAK_WORK/lumora.log" data="$SOAK_WORK/data"

  echo "Soak: $levels levels in one headless process (at most ${timeout} s) ..."
  local status=0
  timeout --signal=KILL "$timeout" "$LUMORA" --headless --data-dir "$data" --autoplay "$levels" 2>"$log" >/dev/null ||
    status=$?
  [ "$keep" -eq 1 ] && echo "data folder: $data, log: $log"

  local failed=0
  fail() {
    echo "FAIL: $*"
    failed=1
  }
  if [ "$status" -eq 137 ]; then
    fail "the run did not end within ${timeout} s"
  elif [ "$status" -ne 0 ]; then
    fail "lumora exited with status $status; the end of its log:"
    grep -v '^\[I\]' "$log" | tail -n 15
  fi

  local reports
  reports="$(bot_reports "$log")"
  local won
  won="$(printf '%s\n' "$reports" | grep -c . || true)"
  [ "$won" -eq "$levels" ] || fail "the bot reported $won won levels, not $levels"
  if [ "$won" -lt 11 ]; then
    echo "Too few levels to measure."
    exit 1
  fi

  # The save file as the game left it, against what the game showed while playing.
  local summary
  if ! summary="$(save_summary "$data/prefsData.txt")"; then
    fail "the save file cannot be read"
    exit 1
  fi
  python3 - "$summary" "$reports" "$levels" <<'CHECK' || failed=1
import sys
summary, reports, levels = sys.argv[1].split(), sys.argv[2].splitlines(), int(sys.argv[3])
coins = int(summary[1])
saved = set(summary[3:])
rows = [r.split() for r in reports]
won = {r[1] for r in rows}
shown_coins, shown_completed = int(rows[-1][2]), int(rows[-1][3])
problems = []
missing = sorted(won - saved)
if missing:
    problems.append("levels won but not completed in the save: " + " ".join(missing))
if coins < shown_coins:
    problems.append("the save holds %d coins; the game showed %d after the last level" % (coins, shown_coins))
if len(saved) < shown_completed:
    problems.append("the save holds %d completed levels; the game showed %d" % (len(saved), shown_completed))
# Each win on the result screen adds 5 coins; nothing in a bot's run spends any.
first_coins = int(rows[0][2])
if shown_coins - first_coins != 5 * (len(rows) - 1):
    problems.append("coins went from %d to %d over %d more wins (5 a win expected)" % (first_coins, shown_coins, len(rows) - 1))
for p in problems:
    print("FAIL: " + p)
print("save: %d coins, %d completed levels (%d distinct levels won, %d wins)" % (coins, len(saved), len(won), len(rows)))
sys.exit(1 if problems else 0)
CHECK

  # Figures for the memory and speed work: RSS after 10 levels and at the end, and the
  # real time per level over the first and the last ten.
  printf '%s\n' "$reports" | awk -v n="$levels" '
    { rss[$1] = $5; t[$1] = $6 }
    END {
      printf "RSS after 10 levels: %.1f MB; after %d levels: %.1f MB (%+.1f kB a level)\n",
             rss[10] / 1024, n, rss[n] / 1024, (rss[n] - rss[10]) / (n - 10)
      printf "time per level: levels 1-10 %.1f ms, levels %d-%d %.1f ms\n",
             t[10] / 10 * 1000, n - 9, n, (t[n] - t[n - 10]) / 10 * 1000
    }'

  if [ "$failed" -ne 0 ]; then
    echo "SOAK FAILED"
    exit 1
  fi
  echo "SOAK PASSED"
}

# Sourced by scripts/kill-loop.sh for its helpers; run, it soaks.
if [ "${BASH_SOURCE[0]}" = "$0" ]; then soak_main "$@"; fi
