#!/usr/bin/env bash
# Times `quorin-cli compare` against the tools a user would pick instead: two `find -printf`
# listings sorted with `LC_ALL=C sort` and compared with `comm -3`, on the same two states of one
# generated tree. Checks that the comparison finds exactly the change set that was applied, and
# reports the median time ratio and the peak memory of quorin-cli.
#
#   bench/compare_bench.sh [--runs N] [--files N] [--seed N] [--cli PATH] [--tree DIR]
#
# --tree takes a tree made beforehand by gen_tree.py with the same --files and --seed instead of
# generating one (a large tree takes minutes to make); the change set is applied to it in place.
#
# The tree, both SnapShots and the listings go to a temporary folder that is removed afterwards
# ($BENCH_TMP, else $TMPDIR, else /tmp). Only sort and comm are timed on the baseline side: the
# listings are made beforehand, as the SnapShots are.
set -euo pipefail

runs=5
given=
files=500000
seed=1
here="$(cd "$(dirname "$0")" && pwd)"
cli="$here/../build/cli/quorin-cli"
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs="$2"; shift 2 ;;
    --files) files="$2"; shift 2 ;;
    --seed) seed="$2"; shift 2 ;;
    --cli) cli="$2"; shift 2 ;;
    --tree) given="$(cd "$2" && pwd)"; shift 2 ;;
    *) echo "usage: $0 [--runs N] [--files N] [--seed N] [--cli PATH] [--tree DIR]" >&2; exit 2 ;;
  esac
done
[ -x "$cli" ] || { echo "no quorin-cli at $cli (build it first)" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (package time)" >&2; exit 2; }

work="$(mktemp -d "${BENCH_TMP:-${TMPDIR:-/tmp}}/compare-bench.XXXXXX")"
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"  # no do-not-trace list of the user's
tree="${given:-$work/tree}"
q() { "$cli" --data "$work/data" --drive "X=$tree" "$@"; }
listing() { find "$tree" -xdev -type f -printf '%h/%f\t%s\t%T@\n' > "$1"; }
now() { date +%s%N; }

if [ -z "$given" ]; then
  echo "generating $files files (seed $seed)..." >&2
  python3 "$here/gen_tree.py" "$tree" --files "$files" --seed "$seed"
fi
first=$(q scan X 2>/dev/null)
listing "$work/old.txt"

# The change set: 1 % new files (a quarter of them in new folders), 1 % deleted (one whole folder
# among them), 0.5 % size changes with the time kept, 0.5 % time changes with the size kept.
expected=$(python3 "$here/change_tree.py" "$tree" --seed "$seed")
second=$(q scan X 2>/dev/null)
listing "$work/new.txt"
echo "SnapShots \"$first\" and \"$second\"; change set: $expected" >&2

baseline() {
  LC_ALL=C sort "$work/old.txt" > "$work/old.sorted"
  LC_ALL=C sort "$work/new.txt" > "$work/new.sorted"
  LC_ALL=C comm -3 "$work/old.sorted" "$work/new.sorted" > "$work/comm.txt"
}
# The package manager is not asked: the listings tell nothing of packages either, and
# quorin-package-bench times that part on its own.
compare() {
  /usr/bin/time -f %M -o "$work/mem" "$cli" --data "$work/data" --drive "X=$tree" compare X --no-packages "$first" "$second" \
    > "$work/compare.txt" 2> "$work/err" || { cat "$work/err" >&2; exit 1; }
}

# One untimed pass of each to warm the cache, and the check of what each found.
baseline
compare
found=$(grep -o '[0-9]* new, [0-9]* deleted, [0-9]* modified' "$work/err")
[ "$found" = "$expected" ] || { echo "quorin-cli found \"$found\", expected \"$expected\"" >&2; exit 1; }
read -r added _ deleted _ modified _ <<< "$expected"
comm_lines=$(wc -l < "$work/comm.txt")
[ "$comm_lines" -eq $((added + deleted + 2 * modified)) ] \
  || { echo "sort+comm found $comm_lines lines, expected $((added + deleted + 2 * modified))" >&2; exit 1; }

base_ns=(); cli_ns=(); peak_kib=0
for ((i = 1; i <= runs; i++)); do
  # The order turns round by round, so neither side always runs on the other's leftovers.
  if [ $((i % 2)) = 1 ]; then
    t0=$(now); baseline; t1=$(now); compare; t2=$(now)
    b=$((t1 - t0)); c=$((t2 - t1))
  else
    t0=$(now); compare; t1=$(now); baseline; t2=$(now)
    c=$((t1 - t0)); b=$((t2 - t1))
  fi
  base_ns+=("$b"); cli_ns+=("$c")
  kib=$(tail -1 "$work/mem")
  [ "$kib" -gt "$peak_kib" ] && peak_kib=$kib
  awk -v i="$i" -v b="$b" -v c="$c" -v k="$kib" -v l="$(cut -d' ' -f1 /proc/loadavg)" \
    'BEGIN { printf "run %d: sort+comm %.3f s, quorin-cli compare %.3f s, %d KiB, load %s\n", i, b / 1e9, c / 1e9, k, l }' >&2
done

python3 - "$files" "$expected" "$peak_kib" "${base_ns[*]}" "${cli_ns[*]}" "$work/compare.txt" <<'PY'
import os, statistics, sys
files, expected, peak, base_ns, cli_ns, out = sys.argv[1:]
base = [int(x) / 1e9 for x in base_ns.split()]
cli = [int(x) / 1e9 for x in cli_ns.split()]
ratios = [c / b for c, b in zip(cli, base)]
print(f"files: {files}; found by both: {expected}")
print(f"sort+comm           median {statistics.median(base):.3f} s")
print(f"quorin-cli compare  median {statistics.median(cli):.3f} s")
print(f"time ratio quorin-cli / sort+comm: median {statistics.median(ratios):.2f} "
      f"(runs: {' '.join(f'{r:.2f}' for r in ratios)})")
print(f"peak memory of quorin-cli compare: {int(peak) / 1024:.1f} MiB "
      f"(its printed differences: {os.path.getsize(out) / 1048576:.1f} MiB)")
PY
