#!/usr/bin/env bash
# Times `quorin-cli compare X latest now` against `quorin-cli scan X` on one unchanged tree,
# alternating the two in every round, and reports both medians and the median of the ratios
# now / scan. The comparison reads the drive as it walks it and writes no SnapShot, so on an
# unchanged tree it should cost about a scan.
#
#   bench/now_bench.sh [--runs N] [--cli PATH] [--keep] [TREE]
#
# TREE defaults to /work/bench-tmp/t200k, made by `gen_tree.py --files 200000 --seed 1` when it is
# not there. --keep times `compare X latest now --keep` instead, which takes a SnapShot and then
# compares it. Packages are asked as the settings say (none here: a settings folder of its own).
# Work files go to a temporary folder that is removed afterwards ($BENCH_TMP, else $TMPDIR, else
# /tmp). One untimed pass of each comes first, so the tree's metadata is in memory.
set -euo pipefail

runs=5
keep=()
here="$(cd "$(dirname "$0")" && pwd)"
cli="$here/../build/cli/quorin-cli"
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs="$2"; shift 2 ;;
    --cli) cli="$2"; shift 2 ;;
    --keep) keep=(--keep); shift ;;
    -*) echo "usage: $0 [--runs N] [--cli PATH] [--keep] [TREE]" >&2; exit 2 ;;
    *) break ;;
  esac
done
[ $# -le 1 ] || { echo "usage: $0 [--runs N] [--cli PATH] [--keep] [TREE]" >&2; exit 2; }
tree="${1:-/work/bench-tmp/t200k}"
[ -x "$cli" ] || { echo "no quorin-cli at $cli (build it first)" >&2; exit 2; }
if [ ! -d "$tree" ]; then
  echo "generating 200000 files at $tree (seed 1)..." >&2
  mkdir -p "$(dirname "$tree")"
  python3 "$here/gen_tree.py" "$tree" --files 200000 --seed 1
fi
tree="$(cd "$tree" && pwd)"

work="$(mktemp -d "${BENCH_TMP:-${TMPDIR:-/tmp}}/now-bench.XXXXXX")"
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"  # no do-not-scan list of the user's
q() { "$cli" --data "$work/data" --drive "X=$tree" "$@"; }
now() { date +%s%N; }

# The scans go to a Data folder of their own, emptied each time, so the SnapShot compared with
# stays the one latest and `--keep` adds no SnapShot that a later round would compare with.
run_scan() {
  rm -rf "$work/scans"
  "$cli" --data "$work/scans" --drive "X=$tree" scan X > /dev/null 2> "$work/err" || { cat "$work/err" >&2; exit 1; }
}
run_now() {
  q compare X latest now "${keep[@]}" > "$work/report" 2> "$work/err" || { cat "$work/err" >&2; exit 1; }
  [ ${#keep[@]} -eq 0 ] || q delete X latest > /dev/null
}
timed() {
  local t0; t0=$(now)
  "run_$2"
  printf -v "$1" '%s' $(($(now) - t0))
}

q scan X > /dev/null 2>&1  # the SnapShot compared with
run_scan; run_now           # untimed: the cache warm
echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)" >&2
scan_ns=(); now_ns=()
for ((i = 1; i <= runs; i++)); do
  # The order turns round by round, so neither always follows the other.
  if [ $((i % 2)) = 1 ]; then timed s scan; timed n now; else timed n now; timed s scan; fi
  scan_ns+=("$s"); now_ns+=("$n")
  awk -v i="$i" -v s="$s" -v n="$n" -v l="$(cut -d' ' -f1 /proc/loadavg)" \
    'BEGIN { printf "run %d: scan %.3f s, compare now %.3f s, ratio %.2f, load %s\n", i, s / 1e9, n / 1e9, n / s, l }' >&2
done
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)" >&2

python3 - "${scan_ns[*]}" "${now_ns[*]}" "${#keep[@]}" <<'PY'
import statistics, sys
scan_s = [int(x) / 1e9 for x in sys.argv[1].split()]
now_s = [int(x) / 1e9 for x in sys.argv[2].split()]
what = "compare X latest now --keep" if sys.argv[3] != "0" else "compare X latest now"
ratios = [n / s for n, s in zip(now_s, scan_s)]
print(f"{'scan X':27} median {statistics.median(scan_s):.3f} s")
print(f"{what:27} median {statistics.median(now_s):.3f} s")
print(f"time ratio now / scan: median {statistics.median(ratios):.2f} (runs: {' '.join(f'{r:.2f}' for r in ratios)})")
PY
