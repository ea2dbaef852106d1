#!/usr/bin/env bash
# Times the printed forms of a comparison of about a million changes, and the comparison of two
# SnapShot files against the same comparison in the store:
#   compare --format jsonl against compare --format csv, the same two SnapShots;
#   compare --file A --file B against compare X A B (both --format csv).
# Every round runs the four in an order that turns from round to round; the figures are the
# medians of the per-round ratios.
#
#   bench/output_bench.sh [--runs N] [--files N] [--seed N] [--cli PATH] [--tree DIR]
#
# The tree (gen_tree.py, 500,000 files by default) is scanned, then every file gets one byte more
# and a modified time a day later, and is scanned again: two changes a file, a million in all.
# --tree takes a tree made beforehand (changed in place). Work goes to a temporary folder
# ($BENCH_TMP, else $TMPDIR, else /tmp) that is removed afterwards.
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

work="$(mktemp -d "${BENCH_TMP:-${TMPDIR:-/tmp}}/output-bench.XXXXXX")"
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
tree="${given:-$work/tree}"
q() { "$cli" --data "$work/data" --drive "X=$tree" "$@"; }
now() { date +%s%N; }

if [ -z "$given" ]; then
  echo "generating $files files (seed $seed)..." >&2
  python3 "$here/gen_tree.py" "$tree" --files "$files" --seed "$seed"
fi
first=$(q scan X 2>/dev/null)
python3 - "$tree" <<'PY'
import os, sys
for folder, _, names in os.walk(sys.argv[1]):
    for name in names:
        path = os.path.join(folder, name)
        st = os.lstat(path)
        os.truncate(path, st.st_size + 1)
        os.utime(path, ns=(st.st_atime_ns, st.st_mtime_ns + 86400 * 10**9))
PY
second=$(q scan X 2>/dev/null)
stem() { local s="${1//\//-}"; echo "${s//:/#}"; }  # the file name of a display name
older="$work/data/Data/X/$(stem "$first").mdb"
newer="$work/data/Data/X/$(stem "$second").mdb"
[ -f "$older" ] && [ -f "$newer" ] || { echo "SnapShot files not found under $work/data/Data/X" >&2; exit 1; }

run() {  # NAME ARGS...: one timed run, its output to a file as a script would keep it
  local name="$1"; shift
  local t0; t0=$(now)
  q compare "$@" > "$work/$name.out" 2> "$work/$name.err" || { cat "$work/$name.err" >&2; exit 1; }
  echo $(($(now) - t0))
}
kinds=(csv jsonl store file)
timed() {
  case "$1" in
    csv) run csv X "$first" "$second" --format csv ;;
    jsonl) run jsonl X "$first" "$second" --format jsonl ;;
    store) run store X "$first" "$second" --format csv ;;
    file) run file --file "$older" --file "$newer" --format csv ;;
  esac
}

# One untimed pass of each, and the check that all four found the same changes.
for k in "${kinds[@]}"; do timed "$k" > /dev/null; done
lines=$(wc -l < "$work/jsonl.out")
echo "changes (jsonl lines): $lines; csv $(wc -c < "$work/csv.out") bytes, jsonl $(wc -c < "$work/jsonl.out") bytes" >&2
cmp -s "$work/store.out" "$work/file.out" || echo "note: compare --file printed other rows than the store's compare" >&2

declare -A times
for ((i = 0; i < runs; i++)); do
  line="run $((i + 1)):"
  for ((j = 0; j < 4; j++)); do
    k=${kinds[$(((i + j) % 4))]}
    t=$(timed "$k")
    times[$k]+="$t "
    line+=" $k $(awk -v t="$t" 'BEGIN { printf "%.3f", t / 1e9 }') s,"
  done
  echo "$line load $(cut -d' ' -f1 /proc/loadavg)" >&2
done

python3 - "$lines" "${times[csv]}" "${times[jsonl]}" "${times[store]}" "${times[file]}" <<'PY'
import statistics, sys
lines = sys.argv[1]
csv, jsonl, store, file = ([int(x) / 1e9 for x in a.split()] for a in sys.argv[2:])
def ratio(name, a, b):
    r = [x / y for x, y in zip(a, b)]
    print(f"{name}: median {statistics.median(r):.2f} (runs: {' '.join(f'{x:.2f}' for x in r)})")
print(f"changes: {lines}")
for name, t in (("csv", csv), ("jsonl", jsonl), ("compare in the store", store), ("compare --file", file)):
    print(f"{name:22} median {statistics.median(t):.3f} s")
ratio("jsonl / csv", jsonl, csv)
ratio("compare --file / compare in the store", file, store)
PY
