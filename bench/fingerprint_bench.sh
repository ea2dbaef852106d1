#!/usr/bin/env bash
# Times a scan that fingerprints every file of a tree (`quorin-cli scan --fingerprint TREE`, no
# previous SnapShot, so every file is read) against `find TREE -type f -print0 | xargs -0 -P2
# sha256sum`, and a scan of the same tree without fingerprints, alternating the order round by
# round, on a warm cache. Reports the medians of the ratios and the scan's peak memory.
#
#   bench/fingerprint_bench.sh [--runs N] [--cli PATH] TREE
#   bench/fingerprint_bench.sh --make DIR [--files N] [--mib M]   # N files of M MiB of random bytes
#
# Work files go to a temporary folder that is removed afterwards ($BENCH_TMP, else $TMPDIR, else /tmp).
set -euo pipefail

runs=5
cli="$(cd "$(dirname "$0")/.." && pwd)/build/cli/quorin-cli"
if [ "${1:-}" = "--make" ]; then
  dir="$2"; shift 2
  files=2000; mib=1
  while [ $# -gt 0 ]; do
    case "$1" in
      --files) files="$2"; shift 2 ;;
      --mib) mib="$2"; shift 2 ;;
      *) echo "usage: $0 --make DIR [--files N] [--mib M]" >&2; exit 2 ;;
    esac
  done
  mkdir -p "$dir"
  for ((i = 0; i < files; i++)); do
    sub="$dir/d$((i / 100))"
    mkdir -p "$sub"
    head -c "$((mib * 1048576))" /dev/urandom > "$sub/f$i"
  done
  echo "$dir: $files files of $mib MiB"
  exit 0
fi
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

work="$(mktemp -d "${BENCH_TMP:-${TMPDIR:-/tmp}}/fingerprint-bench.XXXXXX")"
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"  # no lists of the user's

now() { date +%s%N; }
run_sums() { find "$tree" -xdev -type f -print0 | xargs -0 -P2 sha256sum > /dev/null 2>&1 || true; }
# $1: extra options of the scan. A new Data folder each time: no fingerprint is reused.
run_scan() {
  rm -rf "$work/data"
  /usr/bin/time -f %M -o "$work/mem" "$cli" --data "$work/data" --drive "X=$tree" scan X "$@" > /dev/null \
    2> "$work/err" || { cat "$work/err" >&2; exit 1; }
}
timed() { local t0; t0=$(now); "$@"; echo $(( $(now) - t0 )); }

run_sums; run_scan --fingerprint "$tree"; run_scan  # warm the cache
: > "$work/rounds"
for ((i = 1; i <= runs; i++)); do
  if ((i % 2)); then
    s=$(timed run_sums); f=$(timed run_scan --fingerprint "$tree"); m=$(cat "$work/mem"); p=$(timed run_scan)
  else
    p=$(timed run_scan); f=$(timed run_scan --fingerprint "$tree"); m=$(cat "$work/mem"); s=$(timed run_sums)
  fi
  echo "$s $f $p $m" >> "$work/rounds"
  echo "round $i: sha256sum $((s / 1000000)) ms, fingerprinting scan $((f / 1000000)) ms ($((m / 1024)) MiB)," \
    "plain scan $((p / 1000000)) ms; load $(cut -d' ' -f1 /proc/loadavg)" >&2
done
python3 - "$work/rounds" <<'PY'
import statistics, sys
rows = [[int(x) for x in line.split()] for line in open(sys.argv[1])]
med = lambda i: statistics.median(r[i] for r in rows) / 1e9
to_sums = [r[1] / r[0] for r in rows]
to_plain = [r[1] / r[2] for r in rows]
print(f"sha256sum -P2 median {med(0):.3f} s, fingerprinting scan {med(1):.3f} s, plain scan {med(2):.3f} s")
print(f"fingerprinting scan / sha256sum: median {statistics.median(to_sums):.2f} "
      f"(rounds {' '.join(f'{x:.2f}' for x in to_sums)})")
print(f"fingerprinting scan / plain scan: median {statistics.median(to_plain):.2f}")
print(f"peak memory of the fingerprinting scan: {max(r[3] for r in rows) / 1024:.1f} MiB")
PY
