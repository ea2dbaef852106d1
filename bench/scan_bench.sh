#!/usr/bin/env bash
# Times `quorin-cli scan` against `find -printf` of the same facts on one tree, alternating runs
# on a warm cache, and reports files per second, the median time ratio, the peak memory of
# quorin-cli and the bytes per file of the SnapShot against those of the find listing.
#
#   bench/scan_bench.sh [--runs N] [--cli PATH] TREE
#
# TREE is any folder: a generated one (bench/gen_tree.py) or a real one such as /usr. The scan
# stays on TREE's file system, as find -xdev does. Work files go to a temporary folder that is
# removed afterwards ($BENCH_TMP, else $TMPDIR, else /tmp).
set -euo pipefail

runs=5
cli="$(cd "$(dirname "$0")/.." && pwd)/build/cli/quorin-cli"
while [ $# -gt 1 ]; do
  case "$1" in
    --runs) runs="$2"; shift 2 ;;
    --cli) cli="$2"; shift 2 ;;
    *) break ;;
  esac
done
[ $# -eq 1 ] || { echo "usage: $0 [--runs N] [--cli PATH] TREE" >&2; exit 2; }
tree="$(cd "$1" && pwd)"
[ -x "$cli" ] || { echo "no quorin-cli at $cli (build it first)" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (package time)" >&2; exit 2; }

work="$(mktemp -d "${BENCH_TMP:-${TMPDIR:-/tmp}}/scan-bench.XXXXXX")"
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"  # no do-not-scan list of the user's

now() { date +%s%N; }

# One untimed pass of each to warm the cache.
find "$tree" -xdev -printf '%h\t%f\t%s\t%T@\n' > "$work/find.txt" 2>/dev/null || true
"$cli" --data "$work/warm" --drive "X=$tree" scan X > /dev/null 2>&1
rm -rf "$work/warm"

find_ns=(); cli_ns=(); peak_kib=0
for ((i = 1; i <= runs; i++)); do
  t0=$(now)
  find "$tree" -xdev -printf '%h\t%f\t%s\t%T@\n' > "$work/find.txt" 2>/dev/null || true
  t1=$(now)
  rm -rf "$work/data"
  t2=$(now)
  /usr/bin/time -f %M -o "$work/mem" "$cli" --data "$work/data" --drive "X=$tree" scan X > /dev/null 2> "$work/err" \
    || { cat "$work/err" >&2; exit 1; }
  t3=$(now)
  find_ns+=($((t1 - t0))); cli_ns+=($((t3 - t2)))
  kib=$(tail -1 "$work/mem")
  [ "$kib" -gt "$peak_kib" ] && peak_kib=$kib
  awk -v i="$i" -v f="$((t1 - t0))" -v c="$((t3 - t2))" -v k="$kib" \
    'BEGIN { printf "run %d: find %.3f s, quorin-cli %.3f s, %d KiB\n", i, f / 1e9, c / 1e9, k }' >&2
done

mdb=$(ls "$work"/data/Data/X/*.mdb)
python3 - "$work/find.txt" "$mdb" "$peak_kib" "${find_ns[*]}" "${cli_ns[*]}" <<'PY'
import os, sqlite3, statistics, sys, urllib.parse
listing, mdb, peak, find_ns, cli_ns = sys.argv[1:]
find_s = [int(x) / 1e9 for x in find_ns.split()]
cli_s = [int(x) / 1e9 for x in cli_ns.split()]
with open(listing, "rb") as f:
    lines = sum(1 for _ in f)
rows = sqlite3.connect(f"file:{urllib.parse.quote(mdb)}?mode=ro", uri=True).execute("SELECT count(*) FROM Spisok").fetchone()[0]
ratios = [c / f for c, f in zip(cli_s, find_s)]
print(f"files (find lines / SnapShot rows): {lines} / {rows}")
print(f"find        median {statistics.median(find_s):.3f} s  {lines / statistics.median(find_s):,.0f} files/s")
print(f"quorin-cli  median {statistics.median(cli_s):.3f} s  {rows / statistics.median(cli_s):,.0f} files/s")
print(f"time ratio quorin-cli / find: median {statistics.median(ratios):.2f} (runs: {' '.join(f'{r:.2f}' for r in ratios)})")
print(f"peak memory of quorin-cli: {int(peak) / 1024:.1f} MiB")
fb, sb = os.path.getsize(listing), os.path.getsize(mdb)
print(f"bytes per file: SnapShot {sb / max(rows, 1):.1f}, find listing {fb / max(lines, 1):.1f}, "
      f"ratio {(sb / max(rows, 1)) / (fb / max(lines, 1)):.2f}")
PY
