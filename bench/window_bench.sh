#!/usr/bin/env bash
# The main window against quorin-cli on one generated tree, in alternating runs on a warm cache:
#   scan:    quorin-cli scan  vs the window's Scan command             (target: window <= 1.15x)
#   compare: quorin-cli compare vs the window's RunCompare until its Trace Report is shown,
#            after a change set of 1 % new, 1 % deleted, 0.5 % size and 0.5 % time changes
#                                                                      (target: window <= 1.5x)
#   big:     a report of --big modified files (every file of a second tree given a new time),
#            opened by the window                                      (target: peak < 400 MiB)
# The window's times are those of its command alone (quorin-window-bench starts the program and
# loads the window first); quorin-cli's are those of the whole process.
#
#   bench/window_bench.sh [--runs N] [--files N] [--big N] [--seed N] [--build DIR]
#
# Work files go to a temporary folder that is removed afterwards ($BENCH_TMP, else $TMPDIR, else
# /tmp). --big 0 leaves the big run out.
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

work="$(mktemp -d "${BENCH_TMP:-${TMPDIR:-/tmp}}/window-bench.XXXXXX")"
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"  # no do-not-scan or do-not-trace list of the user's
export QT_QPA_PLATFORM=offscreen
tree="$work/tree"
now() { date +%s%N; }
field() { sed -n "s/^$1: *\([0-9.]*\).*/\1/p" "$2"; }
seconds() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", (b - a) / 1e9 }'; }
cli_scan() { "$cli" --data "$1" --drive "X=$2" scan X 2>/dev/null; }
log() { echo "$*" >&2; }
results="$work/results"
: > "$results"

echo "load before: $(uptime)"
log "generating $files files (seed $seed)..."
python3 "$here/gen_tree.py" "$tree" --files "$files" --seed "$seed"

# --- scan ---------------------------------------------------------------------------------
cli_scan "$work/warm" "$tree" > /dev/null; rm -rf "$work/warm"  # warms the cache
for ((i = 1; i <= runs; i++)); do
  rm -rf "$work/cli" "$work/win"
  t0=$(now); cli_scan "$work/cli" "$tree" > /dev/null; t1=$(now)
  "$win" scan "$work/win" "X=$tree" > "$work/win.out" 2> "$work/win.err" || { cat "$work/win.out" "$work/win.err" >&2; exit 1; }
  c=$(seconds "$t0" "$t1"); w=$(field "scan seconds" "$work/win.out")
  echo "scan $c $w $(field files "$work/win.out") $(field VmHWM "$work/win.out")" >> "$results"
  log "scan run $i: quorin-cli $c s, window $w s"
done

# --- compare ------------------------------------------------------------------------------
data="$work/data"
first=$(cli_scan "$data" "$tree")
expected=$(python3 "$here/change_tree.py" "$tree" --seed "$seed")
sleep 1  # the second SnapShot must be named after a later second
second=$(cli_scan "$data" "$tree")
log "SnapShots \"$first\" and \"$second\"; change set: $expected"

cli_compare() {
  "$cli" --data "$1" --drive "X=$tree" compare X "$2" "$3" > "$work/compare.txt" 2> "$work/err" \
    || { cat "$work/err" >&2; exit 1; }
  found=$(grep -o '[0-9]* new, [0-9]* deleted, [0-9]* modified' "$work/err")
}
win_compare() {
  "$win" compare "$1" X "$2" "$3" > "$work/win.out" 2> "$work/win.err" \
    || { cat "$work/win.out" "$work/win.err" >&2; exit 1; }
  shown=$(grep -o '^report: [0-9]* new, [0-9]* deleted, [0-9]* modified' "$work/win.out" | cut -c9-)
}
cli_compare "$data" "$first" "$second"  # warms the cache
[ "$found" = "$expected" ] || { log "quorin-cli found \"$found\", expected \"$expected\""; exit 1; }
for ((i = 1; i <= runs; i++)); do
  t0=$(now); cli_compare "$data" "$first" "$second"; t1=$(now)
  win_compare "$data" "$first" "$second"
  [ "$shown" = "$expected" ] || { log "the window showed \"$shown\", expected \"$expected\""; exit 1; }
  c=$(seconds "$t0" "$t1"); w=$(field "report shown seconds" "$work/win.out")
  echo "compare $c $w $(field VmHWM "$work/win.out")" >> "$results"
  log "compare run $i: quorin-cli $c s, window $w s"
done
echo "counts $expected; $(grep '^folders in the trees' "$work/win.out")" >> "$results"
rm -rf "$tree" "$data"

# --- a report of many modified files ---------------------------------------------------------
if [ "$big" -gt 0 ]; then
  log "generating $big files for the big report..."
  python3 "$here/gen_tree.py" "$tree" --files "$big" --seed "$((seed + 1))"
  first=$(cli_scan "$data" "$tree")
  expected=$(python3 "$here/change_tree.py" "$tree" --all-times)
  sleep 1
  second=$(cli_scan "$data" "$tree")
  t0=$(now); cli_compare "$data" "$first" "$second"; t1=$(now)
  [ "$found" = "$expected" ] || { log "quorin-cli found \"$found\", expected \"$expected\""; exit 1; }
  win_compare "$data" "$first" "$second"
  [ "$shown" = "$expected" ] || { log "the window showed \"$shown\", expected \"$expected\""; exit 1; }
  echo "big $(seconds "$t0" "$t1") $(field "report shown seconds" "$work/win.out") $(field VmHWM "$work/win.out") $expected" \
    >> "$results"
fi

echo "load after: $(uptime)"
python3 - "$results" "$files" <<'PY'
import statistics, sys
results, files = sys.argv[1], int(sys.argv[2])
rows = [line.split() for line in open(results)]
def report(kind, what, target):
    runs = [r for r in rows if r[0] == kind]
    if not runs:
        return
    cli = [float(r[1]) for r in runs]
    win = [float(r[2]) for r in runs]
    ratios = [w / c for c, w in zip(cli, win)]
    ratio = statistics.median(ratios)
    print(f"{what}: quorin-cli median {statistics.median(cli):.3f} s, window median {statistics.median(win):.3f} s")
    print(f"  ratio window / quorin-cli: median {ratio:.2f} (runs: {' '.join(f'{r:.2f}' for r in ratios)}); "
          f"target <= {target}: {'met' if ratio <= target else 'MISSED'}")
    return runs
scans = report("scan", f"scan of {files} files", 1.15)
if scans:
    counted = int(scans[-1][3])
    print(f"  files: {counted}; window {counted / statistics.median(float(r[2]) for r in scans):,.0f} files/s; "
          f"peak memory of the window {max(int(r[4]) for r in scans) / 1024:.1f} MiB")
compares = report("compare", "compare", 1.5)
if compares:
    print(f"  counts: {next(' '.join(r[1:]) for r in rows if r[0] == 'counts')}")
    print(f"  peak memory of the window {max(int(r[3]) for r in compares) / 1024:.1f} MiB")
for r in rows:
    if r[0] == "big":
        peak = int(r[3]) / 1024
        print(f"big report: {' '.join(r[4:])}; quorin-cli compare {float(r[1]):.3f} s, window until shown "
              f"{float(r[2]):.3f} s; peak memory of the window {peak:.1f} MiB; "
              f"target < 400 MiB: {'met' if peak < 400 else 'MISSED'}")
PY
