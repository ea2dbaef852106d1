#!/usr/bin/env bash
# Times `quorin-cli scan` against `find -printf` of the same facts on one tree, alternating runs,
# and reports files per second, the median time ratio, the peak memory of quorin-cli and the bytes
# per file of the SnapShot against those of the find listing. When gdu (a parallel disk-usage
# walker; apt-get install gdu) is installed, `gdu -n -o FILE TREE` runs in the same rounds, and
# so does quorin-bare-walk (built beside quorin-cli): four threads that only open, list and stat,
# the least any walk of this machine pays.
#
#   bench/scan_bench.sh [--runs N] [--cli PATH] [--bare-walk PATH] [--cold] TREE
#
# Warm (the default): one untimed pass of each first, so the tree's metadata is in memory.
# --cold: the page cache is dropped before every timed run (echo 3 > /proc/sys/vm/drop_caches),
# as when a SnapShot is taken hours after the last one; this needs root.
#
# TREE is any folder: a generated one (bench/gen_tree.py) or a real one such as /usr. The scan
# stays on TREE's file system, as find -xdev does. Work files go to a temporary folder that is
# removed afterwards ($BENCH_TMP, else $TMPDIR, else /tmp).
set -euo pipefail

runs=5
cold=0
cli="$(cd "$(dirname "$0")/.." && pwd)/build/cli/quorin-cli"
bare_walk=""
while [ $# -gt 1 ]; do
  case "$1" in
    --runs) runs="$2"; shift 2 ;;
    --cli) cli="$2"; shift 2 ;;
    --bare-walk) bare_walk="$2"; shift 2 ;;
    --cold) cold=1; shift ;;
    *) break ;;
  esac
done
[ $# -eq 1 ] || { echo "usage: $0 [--runs N] [--cli PATH] [--bare-walk PATH] [--cold] TREE" >&2; exit 2; }
if [ "$cold" = 1 ] && { [ "$(id -u)" -ne 0 ] || [ ! -w /proc/sys/vm/drop_caches ]; }; then
  echo "--cold drops the page cache before each run, which needs root (run it with sudo)" >&2
  exit 2
fi
tree="$(cd "$1" && pwd)"
[ -x "$cli" ] || { echo "no quorin-cli at $cli (build it first)" >&2; exit 2; }
[ -n "$bare_walk" ] || bare_walk="$(dirname "$(dirname "$cli")")/bench/quorin-bare-walk"
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (package time)" >&2; exit 2; }

work="$(mktemp -d "${BENCH_TMP:-${TMPDIR:-/tmp}}/scan-bench.XXXXXX")"
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"  # no do-not-scan list of the user's

now() { date +%s%N; }
gdu=0
if command -v gdu > /dev/null; then gdu=1; else echo "gdu is not installed (apt-get install gdu): left out" >&2; fi
bare=0
if [ -x "$bare_walk" ]; then bare=1; else echo "no quorin-bare-walk at $bare_walk: left out" >&2; fi

# Each tool once; the time goes to the variable named by $1.
run_find() { find "$tree" -xdev -printf '%h\t%f\t%s\t%T@\n' > "$work/find.txt" 2>/dev/null || true; }
run_cli() {
  rm -rf "$work/data"
  /usr/bin/time -f %M -o "$work/mem" "$cli" --data "$work/data" --drive "X=$tree" scan X > /dev/null 2> "$work/err" \
    || { cat "$work/err" >&2; exit 1; }
}
run_gdu() { gdu -n -o "$work/gdu.json" "$tree" > /dev/null 2>&1; }
run_bare() { "$bare_walk" "$tree" 4 > /dev/null; }
timed() {
  [ "$cold" = 1 ] && { sync; echo 3 > /proc/sys/vm/drop_caches; }
  local t0; t0=$(now)
  "run_$2"
  printf -v "$1" '%s' $(($(now) - t0))
}

if [ "$cold" = 0 ]; then  # one untimed pass of each to warm the cache
  run_find; run_cli; [ "$gdu" = 1 ] && run_gdu; [ "$bare" = 1 ] && run_bare
fi
echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)" >&2

find_ns=(); cli_ns=(); gdu_ns=(); bare_ns=(); peak_kib=0
for ((i = 1; i <= runs; i++)); do
  # The order turns round by round, so no tool always follows the same one.
  order=(find cli gdu bare)
  [ $((i % 4)) = 2 ] && order=(cli gdu bare find)
  [ $((i % 4)) = 3 ] && order=(gdu bare find cli)
  [ $((i % 4)) = 0 ] && order=(bare find cli gdu)
  f=0; c=0; g=0; b=0
  for tool in "${order[@]}"; do
    case "$tool" in
      find) timed f find ;;
      cli) timed c cli ;;
      gdu) [ "$gdu" = 1 ] && timed g gdu ;;
      bare) [ "$bare" = 1 ] && timed b bare ;;
    esac
  done
  find_ns+=("$f"); cli_ns+=("$c"); gdu_ns+=("$g"); bare_ns+=("$b")
  kib=$(tail -1 "$work/mem")
  [ "$kib" -gt "$peak_kib" ] && peak_kib=$kib
  awk -v i="$i" -v f="$f" -v c="$c" -v g="$g" -v b="$b" -v k="$kib" -v l="$(cut -d' ' -f1 /proc/loadavg)" \
    'BEGIN { printf "run %d: find %.3f s, quorin-cli %.3f s, gdu %.3f s, bare walk %.3f s, %d KiB, load %s\n", i, f / 1e9, c / 1e9, g / 1e9, b / 1e9, k, l }' >&2
done
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)" >&2

mdb=$(ls "$work"/data/Data/X/*.mdb)
python3 - "$work/find.txt" "$mdb" "$peak_kib" "${find_ns[*]}" "${cli_ns[*]}" "${gdu_ns[*]}" "${bare_ns[*]}" "$cold" <<'PY'
import os, sqlite3, statistics, sys, urllib.parse
listing, mdb, peak, find_ns, cli_ns, gdu_ns, bare_ns, cold = sys.argv[1:]
find_s = [int(x) / 1e9 for x in find_ns.split()]
cli_s = [int(x) / 1e9 for x in cli_ns.split()]
gdu_s = [int(x) / 1e9 for x in gdu_ns.split()]
bare_s = [int(x) / 1e9 for x in bare_ns.split()]
print("cache: " + ("cold (dropped before every run)" if cold == "1" else "warm"))
with open(listing, "rb") as f:
    lines = sum(1 for _ in f)
db = sqlite3.connect(f"file:{urllib.parse.quote(mdb)}?mode=ro", uri=True)
table = "File" if db.execute("PRAGMA user_version").fetchone()[0] >= 2 else "Spisok"  # format 2, else 0 or 1
rows = db.execute(f"SELECT count(*) FROM {table}").fetchone()[0]
ratios = [c / f for c, f in zip(cli_s, find_s)]
print(f"files (find lines / SnapShot rows): {lines} / {rows}")
print(f"find        median {statistics.median(find_s):.3f} s  {lines / statistics.median(find_s):,.0f} files/s")
print(f"quorin-cli  median {statistics.median(cli_s):.3f} s  {rows / statistics.median(cli_s):,.0f} files/s")
print(f"time ratio quorin-cli / find: median {statistics.median(ratios):.2f} (runs: {' '.join(f'{r:.2f}' for r in ratios)})")
if all(g > 0 for g in gdu_s):
    gratios = [c / g for c, g in zip(cli_s, gdu_s)]
    print(f"gdu         median {statistics.median(gdu_s):.3f} s")
    print(f"time ratio quorin-cli / gdu: median {statistics.median(gratios):.2f} (runs: {' '.join(f'{r:.2f}' for r in gratios)})")
if all(b > 0 for b in bare_s):
    bratios = [b / f for b, f in zip(bare_s, find_s)]
    print(f"bare walk   median {statistics.median(bare_s):.3f} s")
    print(f"time ratio bare walk / find: median {statistics.median(bratios):.2f} (runs: {' '.join(f'{r:.2f}' for r in bratios)})")
    cratios = [c / b for c, b in zip(cli_s, bare_s)]
    print(f"time ratio quorin-cli / bare walk: median {statistics.median(cratios):.2f} (runs: {' '.join(f'{r:.2f}' for r in cratios)})")
print(f"peak memory of quorin-cli: {int(peak) / 1024:.1f} MiB")
fb, sb = os.path.getsize(listing), os.path.getsize(mdb)
print(f"bytes per file: SnapShot {sb / max(rows, 1):.1f}, find listing {fb / max(lines, 1):.1f}, "
      f"ratio {(sb / max(rows, 1)) / (fb / max(lines, 1)):.2f}")
PY
