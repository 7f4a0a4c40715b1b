#!/usr/bin/env bash
# Soak run: the headless bot plays many levels in one process from a fresh data folder,
# then the save file is read back with lumora-tool to check that every level the bot won
# and every coin the game showed is still in it. It prints the memory of the process
# after 10 levels, its peak and at the end, and the real time per level early and late.
#
# The shipped package holds the first world only, past whose 20 levels the bot would
# replay the same pictures. So that every level loads pictures it has not loaded before,
# the soak plays a package of its own, written by lumora-levelgen with enough worlds for
# the run, all of them in the package (kept under build/release/soak-content for later runs);
# --shipped-package plays the shipped one instead. See --help; documented in docs/automation.md.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

soak_usage() {
  cat <<'USAGE'
usage: scripts/soak.sh [options]
  --levels N         levels for the bot to win (default 200)
  --lumora PATH      the lumora program (default build/release/src/app/lumora, built when missing)
  --tool PATH        the lumora-tool program (default build/release/tools/lumora-tool, built when missing)
  --timeout SECONDS  the longest the run may take (default 600)
  --levelgen PATH    the lumora-levelgen program (default build/release/tools/lumora-levelgen)
  --shipped-package  play the package the build ships (world 1 only, replayed) instead of
                     a package with a world of new levels for every 20 levels of the run
  --check-figures    also fail when the memory grows by 5 MB or more from level 10 to the
                     end, or the time per level of the last ten is more than 10 % above
                     that of levels 11-20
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

# Sets PACKAGE: a package folder whose worlds (all of them in the package) hold at least
# `levels` levels, written once by lumora-levelgen and kept for later runs. The built-in
# resources (scenes, views, settings) are those of the build's own package.
soak_package() {
  local levels="$1" build="$ROOT/build/release"
  local worlds=$(( (levels + 19) / 20 ))
  local levelgen="${LEVELGEN:-$build/tools/lumora-levelgen}"
  local out="$build/soak-content/worlds-$worlds"
  PACKAGE="$out/package"
  if [ -f "$out/done" ]; then return 0; fi
  if [ ! -x "$levelgen" ]; then
    cmake --build "$build" -j 6 --target lumora-levelgen >/dev/null
  fi
  echo "Writing a package with $worlds worlds for the soak in $out ..."
  rm -rf "$out"
  mkdir -p "$out"
  python3 - "$ROOT/tools/levelgen/content.json" "$out/content.json" "$worlds" <<'PLAN'
import json, sys
description = json.load(open(sys.argv[1]))
worlds, base = int(sys.argv[3]), description["worlds"]
description["worlds"] = [dict(base[i % len(base)]) for i in range(worlds)]
description["packageWorlds"] = worlds
json.dump(description, open(sys.argv[2], "w"))
PLAN
  "$levelgen" --out "$out" --content "$out/content.json" --jobs 6 --quiet
  local shipped="$build/content/package" entry
  for entry in "$shipped"/*; do
    case "$(basename "$entry")" in
      AssetBundles|audio|ui) ;;
      *) cp -r "$entry" "$PACKAGE/" ;;
    esac
  done
  touch "$out/done"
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
  local levels=200 timeout=600 keep=0 shipped=0 check_figures=0
  while [ $# -gt 0 ]; do
    case "$1" in
      --levels) levels="${2:?--levels needs a number}"; shift 2 ;;
      --lumora) LUMORA="${2:?--lumora needs a path}"; shift 2 ;;
      --tool) TOOL="${2:?--tool needs a path}"; shift 2 ;;
      --timeout) timeout="${2:?--timeout needs seconds}"; shift 2 ;;
      --levelgen) LEVELGEN="${2:?--levelgen needs a path}"; shift 2 ;;
      --shipped-package) shipped=1; shift ;;
      --check-figures) check_figures=1; shift ;;
      --keep) keep=1; shift ;;
      --help|-h) soak_usage; exit 0 ;;
      *) echo "unknown option \"$1\"" >&2; soak_usage >&2; exit 2 ;;
    esac
  done
  if ! [[ "$levels" =~ ^[0-9]+$ ]] || [ "$levels" -lt 30 ]; then
    echo "--levels: expected a number of at least 30, got \"$levels\"" >&2
    exit 2
  fi
  if ! [[ "$timeout" =~ ^[0-9]+$ ]] || [ "$timeout" -lt 1 ]; then
    echo "--timeout: expected whole seconds, got \"$timeout\"" >&2
    exit 2
  fi
  find_programs
  local package_args=() package_text="the shipped package (world 1 only: its levels replayed)"
  if [ "$shipped" -eq 0 ]; then
    soak_package "$levels"
    package_args=(--package-dir "$PACKAGE")
    package_text="a package of $(( (levels + 19) / 20 )) worlds ($PACKAGE)"
  fi

  SOAK_WORK="$(mktemp -d "${TMPDIR:-/tmp}/lumora-soak.XXXXXX")"
  if [ "$keep" -eq 0 ]; then trap 'rm -rf "$SOAK_WORK"' EXIT; fi
  local log="$SOAK_WORK/lumora.log" data="$SOAK_WORK/data"

  echo "Soak: $levels levels in one headless process (at most ${timeout} s), playing $package_text ..."
  local status=0
  timeout --signal=KILL "$timeout" "$LUMORA" --headless --data-dir "$data" "${package_args[@]}" \
    --autoplay "$levels" 2>"$log" >/dev/null || status=$?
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
    grep -v '^[^ ]* \[I\] ' "$log" | tail -n 15
  fi

  local reports
  reports="$(bot_reports "$log")"
  local won
  won="$(printf '%s\n' "$reports" | grep -c . || true)"
  [ "$won" -eq "$levels" ] || fail "the bot reported $won won levels, not $levels"
  if [ "$won" -lt 30 ]; then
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

  # Figures for the memory and speed work: RSS after 10 levels, its peak and at the end,
  # and the real time per level over levels 11-20 (past the launch) and the last ten. The
  # peak is the process's high-water mark (VmHWM) when the last level was reported.
  local peak
  peak="$(sed -n 's/.*autoplay: level [0-9]* of [0-9]* won.*VmHWM \([0-9]*\) kB.*/\1/p' "$log" | tail -n 1)"
  printf '%s\n' "$reports" | awk -v n="$levels" -v peak="${peak:-0}" -v check="$check_figures" '
    { rss[$1] = $5; t[$1] = $6; pics[$2] = 1 }
    END {
      distinct = 0
      for (p in pics) distinct++
      printf "levels: %d won, %d of them distinct (a level played again may find its pictures still loaded)\n", n, distinct
      growth = (rss[n] - rss[10]) / 1024
      printf "RSS after 10 levels: %.1f MB; after %d levels: %.1f MB (%+.1f MB, %+.1f kB a level); peak %.1f MB\n",
             rss[10] / 1024, n, rss[n] / 1024, growth, (rss[n] - rss[10]) / (n - 10), peak / 1024
      early = (t[20] - t[10]) / 10 * 1000
      late = (t[n] - t[n - 10]) / 10 * 1000
      printf "time per level: levels 11-20 %.1f ms, levels %d-%d %.1f ms (%+.1f %%)\n", early, n - 9, n, late,
             (late - early) / early * 100
      bad = 0
      if (check && growth >= 5) { print "FAIL: the memory grew by 5 MB or more"; bad = 1 }
      if (check && late > early * 1.1) { print "FAIL: the time per level grew by more than 10 %"; bad = 1 }
      exit bad
    }' || failed=1

  if [ "$failed" -ne 0 ]; then
    echo "SOAK FAILED"
    exit 1
  fi
  echo "SOAK PASSED"
}

# Sourced by scripts/kill-loop.sh for its helpers; run, it soaks.
if [ "${BASH_SOURCE[0]}" = "$0" ]; then soak_main "$@"; fi
