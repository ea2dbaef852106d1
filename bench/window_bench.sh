#!/usr/bin/env bash
# The main window against quorin-cli on one generated tree, in alternating runs on a warm cache:
#   scan:    quorin-cli scan  vs the window's Scan command             (target: window <= 1.15x)
#   compare: quorin-cli compare vs the window's RunCompare until its Trace Report is shown,
#            after a change set of 1 % new, 1 % deleted, 0.5 % size and 0.5 % time changes
#                                                                      (target: window <= 1.5x)
#   big:     a report of --big modified files (every file of a second tree given a new time),
#            opened by the window against quorin-cli printing it   (target: window <= 1.2x,
#                                                                               peak < 400 MiB)
# The window's times are those of its command alone (quorin-window-bench starts the program and
# loads the window first); quorin-cli's are those of the whole process. Each round runs both,
# the one first in odd rounds and the other in even ones; CPU times (all threads) are printed
# beside the wall times, since they vary less on a shared machine.
#
#   bench/window_bench.sh [--runs N] [--files N] [--big N] [--seed N] [--build DIR]
#
# Work files go to a temporary folder that is removed afterwards ($BENCH_TMP, else $TMPDIR, else
# /tmp). --big 0 leaves the big report out.
set -euo pipefail

runs=5
files=500000
big=1000000
seed=1
here="$(cd "$(dirname "$0")" && pwd)"
build="$here/../build"
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs="$2"; shift 2 ;;
    --files) files="$2"; shift 2 ;;
    --big) big="$2"; shift 2 ;;
    --seed) seed="$2"; shift 2 ;;
    --build) build="$2"; shift 2 ;;
    *) echo "usage: $0 [--runs N] [--files N] [--big N] [--seed N] [--build DIR]" >&2; exit 2 ;;
  esac
done
cli="$build/cli/quorin-cli"
win="$build/bench/quorin-window-bench"
for exe in "$cli" "$win"; do
  [ -x "$exe" ] || { echo "no $exe (build quorin-cli and quorin-window-bench first)" >&2; exit 2; }
done
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (package time)" >&2; exit 2; }

work="$(mktemp -d "${BENCH_TMP:-${TMPDIR:-/tmp}}/window-bench.XXXXXX")"
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"  # no do-not-scan or do-not-trace list of the user's
export QT_QPA_PLATFORM=offscreen
tree="$work/tree"
data="$work/data"
results="$work/results"
: > "$results"
log() { echo "$*" >&2; }
field() { sed -n "s/^$1: *\([0-9.]*\).*/\1/p" "$work/win.out"; }

# Each sets cli_wall and cli_cpu, or win_wall, win_cpu and win_peak (KiB).
cli_run() {
  local t0 t1
  t0=$(date +%s%N)
  /usr/bin/time -f "%U %S" -o "$work/cpu" "$cli" --data "$@" > "$work/cli.out" 2> "$work/cli.err" \
    || { cat "$work/cli.err" >&2; exit 1; }
  t1=$(date +%s%N)
  cli_wall=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.3f", (b - a) / 1e9 }')
  cli_cpu=$(awk '{ printf "%.3f", $1 + $2 }' "$work/cpu")
}
win_run() {
  "$win" "$@" > "$work/win.out" 2> "$work/win.err" || { cat "$work/win.out" "$work/win.err" >&2; exit 1; }
  win_cpu=$(field "cpu seconds")
  win_peak=$(field VmHWM)
}
cli_scan() { rm -rf "$work/cli"; cli_run "$work/cli" --drive "X=$tree" scan X; }
win_scan() { rm -rf "$work/win"; win_run scan "$work/win" "X=$tree"; win_wall=$(field "scan seconds"); }
cli_compare() {
  cli_run "$data" --drive "X=$tree" compare X "$first" "$second"
  found=$(grep -o '[0-9]* new, [0-9]* deleted, [0-9]* modified' "$work/cli.err")
  [ "$found" = "$expected" ] || { log "quorin-cli found \"$found\", expected \"$expected\""; exit 1; }
}
win_compare() {
  win_run compare "$data" X "$first" "$second"
  win_wall=$(field "report shown seconds")
  found=$(sed -n 's/^report: //p' "$work/win.out")
  [ "$found" = "$expected" ] || { log "the window showed \"$found\", expected \"$expected\""; exit 1; }
}
# Two states of the tree in two SnapShots; sets first, second and expected.
two_snapshots() {
  first=$("$cli" --data "$data" --drive "X=$tree" scan X 2>/dev/null)
  expected=$(python3 "$here/change_tree.py" "$tree" "$@")
  sleep 1  # the second SnapShot is named after a later second
  second=$("$cli" --data "$data" --drive "X=$tree" scan X 2>/dev/null)
  log "SnapShots \"$first\" and \"$second\"; change set: $expected"
}
# kind [what]: runs both of what (default kind) in alternating order, one line per round.
rounds() {
  local kind=$1 what=${2:-$1} i
  for ((i = 1; i <= runs; i++)); do
    if ((i % 2)); then "cli_$what"; "win_$what"; else "win_$what"; "cli_$what"; fi
    echo "$kind $cli_wall $win_wall $cli_cpu $win_cpu $win_peak" >> "$results"
    log "$kind round $i: quorin-cli $cli_wall s (cpu $cli_cpu), window $win_wall s (cpu $win_cpu)"
  done
}

echo "load before: $(uptime)"
log "generating $files files (seed $seed)..."
python3 "$here/gen_tree.py" "$tree" --files "$files" --seed "$seed"
cli_scan; win_scan  # warm the cache
rounds scan
echo "files $(field files)" >> "$results"

two_snapshots --seed "$seed"
cli_compare; win_compare  # warm the cache
rounds compare
echo "counts $expected; $(sed -n 's/^folders in the trees: /folders in the trees: /p' "$work/win.out")" >> "$results"
rm -rf "$tree" "$data"

if [ "$big" -gt 0 ]; then
  log "generating $big files for the big report..."
  python3 "$here/gen_tree.py" "$tree" --files "$big" --seed "$((seed + 1))"
  two_snapshots --all-times
  cli_compare; win_compare  # warm the cache
  rounds big compare
  echo "bigcounts $expected" >> "$results"
fi
echo "load after: $(uptime)"

python3 - "$results" <<'PY'
import statistics, sys
rows = [line.split() for line in open(sys.argv[1])]
def text(kind):
    return next(" ".join(r[1:]) for r in rows if r[0] == kind)
def rounds(kind, title, target):
    runs = [[float(x) for x in r[1:6]] for r in rows if r[0] == kind]
    med = lambda i: statistics.median(r[i] for r in runs)
    wall = [r[1] / r[0] for r in runs]
    cpu = [r[3] / r[2] for r in runs]
    ratio = statistics.median(wall)
    print(f"{title}: quorin-cli median {med(0):.3f} s (cpu {med(2):.3f} s), "
          f"window median {med(1):.3f} s (cpu {med(3):.3f} s)")
    print(f"  ratio window / quorin-cli: median {ratio:.2f} (rounds: {' '.join(f'{r:.2f}' for r in wall)}), "
          f"cpu {statistics.median(cpu):.2f}; target <= {target}: {'met' if ratio <= target else 'MISSED'}")
    print(f"  peak memory of the window: {max(r[4] for r in runs) / 1024:.1f} MiB")
    return med(1)
window_scan = rounds("scan", "scan", 1.15)
files = int(text("files"))
print(f"  files: {files}; window {files / window_scan:,.0f} files/s")
rounds("compare", "compare", 1.5)
print(f"  counts: {text('counts')}")
if any(r[0] == "big" for r in rows):
    rounds("big", "big report", 1.2)
    print(f"  counts: {text('bigcounts')}; target peak < 400 MiB")
PY
