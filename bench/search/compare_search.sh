#!/usr/bin/env bash
# Search throughput over a 1 GiB file in the page cache, every figure taken
# in the same run: the engine (search_bench: the search as the program runs
# it, a plain memmem and a plain Horspool over 48 KiB reads, the reads alone)
# beside grep -c -F -a and rg -c -F -a, exact and with -i, and cat.
#
#   bench/search/compare_search.sh PATH/TO/search_bench [RUNS]
#
# Two files, one after the other: text (the system's plain-text documents
# repeated to 1 GiB) and binary (its shared libraries repeated to 1 GiB). The
# patterns, 8 and 20 bytes, are checked to be absent in either case, so every
# tool reads the whole file. ripgrep is installed with apt-get when missing.
# rg maps a single file into memory by itself; it is also timed with
# --no-mmap, which reads the file as the engine does. Each tool's time is the
# best of RUNS runs (default 3).
set -euo pipefail

bench=${1:?usage: compare_search.sh PATH/TO/search_bench [RUNS]}
runs=${2:-3}
[[ -x "$bench" ]] || { echo "not executable: $bench" >&2; exit 2; }

source "$(dirname "$0")/../need.sh"
need ripgrep rg
need python3 python3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
size=$((1 << 30))

# repeat_to_size < SOURCES > FILE: what comes in, again and again, cut at 1 GiB.
repeat_to_size() {
  cat >"$work/part"
  python3 - "$work/part" "$size" <<'PY'
import sys
part = open(sys.argv[1], "rb").read()
left = int(sys.argv[2])
out = sys.stdout.buffer
while left > 0:
    out.write(part[:left]); left -= min(left, len(part))
PY
  rm -f "$work/part"
}

# best_time COMMAND...: the shortest wall time of $runs runs, in seconds.
# grep and rg end with status 1 when they count nothing, as here.
best_time() {
  local best="" start end elapsed status
  for ((i = 0; i < runs; i++)); do
    start=$(date +%s.%N)
    status=0
    "$@" >/dev/null 2>&1 || status=$?
    end=$(date +%s.%N)
    ((status <= 1)) || { echo nan; return; }
    elapsed=$(python3 -c "print($end - $start)")
    if [[ -z "$best" ]] || python3 -c "import sys; sys.exit(0 if $elapsed < $best else 1)"; then best=$elapsed; fi
  done
  echo "$best"
}

# The first candidate that occurs in no case in the file.
absent() {  # absent FILE CANDIDATE...
  local file=$1
  shift
  for candidate in "$@"; do
    if ! grep -q -F -a -i -e "$candidate" "$file"; then echo "$candidate"; return; fi
  done
  echo "no absent pattern among: $*" >&2
  exit 1
}

measure() {  # measure NAME FILE
  local name=$1 file=$2 p8 p20
  cat "$file" >/dev/null  # into the page cache
  p8=$(absent "$file" sentinal hardline torealis inserate)
  p20=$(absent "$file" "notice of the lanter" "the quiet lighthouse" "reason this is on no")
  local results="$work/$name.txt"
  {
    echo "file $name"
    echo "pattern 8 $p8"
    echo "pattern 20 $p20"
    echo "cat - - $(best_time cat "$file")"
    for length in 8 20; do
      local p
      [[ $length == 8 ]] && p=$p8 || p=$p20
      echo "grep $length exact $(best_time grep -c -F -a -e "$p" "$file")"
      echo "grep $length folded $(best_time grep -c -F -a -i -e "$p" "$file")"
      echo "rg $length exact $(best_time rg -c -F -a -e "$p" "$file")"
      echo "rg $length folded $(best_time rg -c -F -a -i -e "$p" "$file")"
      echo "rg--no-mmap $length exact $(best_time rg --no-mmap -c -F -a -e "$p" "$file")"
      echo "rg--no-mmap $length folded $(best_time rg --no-mmap -c -F -a -i -e "$p" "$file")"
    done
  } >"$results"
  VORN_SEARCH_BENCH_FILE=$file VORN_SEARCH_BENCH_PATTERN8=$p8 VORN_SEARCH_BENCH_PATTERN20=$p20 \
    "$bench" --benchmark_repetitions="$runs" --benchmark_format=json \
    --benchmark_filter='^(Engine|EngineFoundNearEnd|Memmem48K|Horspool48K|ReadOnly)/' >"$work/$name.json" 2>/dev/null
  python3 - "$results" "$work/$name.json" "$size" <<'PY'
import json, re, sys
lines = [l.split() for l in open(sys.argv[1])]
size = int(sys.argv[3])
rates = {}  # (tool, length, mode) -> GB/s
for words in lines[3:]:
    tool, length, mode, seconds = words[0], words[1], words[2], words[3]
    rates[(tool, length, mode)] = size / float(seconds) / 1e9 if seconds != "nan" else float("nan")
best = {}
for run in json.load(open(sys.argv[2]))["benchmarks"]:
    if run.get("run_type") != "iteration":
        continue
    name = run["run_name"]
    args = dict(re.findall(r"(\w+):(\d+)", name))
    tool = name.split("/")[0]
    key = (tool, args.get("length", args.get("bytes", "-")), "folded" if args.get("folded") == "1" else "exact")
    best[key] = max(best.get(key, 0.0), run["bytes_per_second"] / 1e9)
rates.update(best)
print(f"{lines[0][1]} file, 1 GiB in the page cache; patterns {' '.join(lines[1][2:])!r} (8) and {' '.join(lines[2][2:])!r} (20), absent")
print(f"{'GB/s':<34}{'8 exact':>9}{'8 -i':>9}{'20 exact':>10}{'20 -i':>9}")
rows = [("vorn engine (1 MiB pread pieces)", "Engine"), ("memmem over 48 KiB reads", "Memmem48K"),
        ("Horspool over 48 KiB reads", "Horspool48K"), ("vorn engine, found 4 KiB before the end", "EngineFoundNearEnd"),
        ("grep -c -F -a", "grep"), ("rg -c -F -a (mmap)", "rg"), ("rg --no-mmap -c -F -a", "rg--no-mmap")]
def cell(key, width):
    value = rates.get(key)
    return f"{value:>{width}.1f}" if value is not None else f"{'-':>{width}}"
for label, tool in rows:
    print(f"{label:<34}{cell((tool,'8','exact'),9)}{cell((tool,'8','folded'),9)}"
          f"{cell((tool,'20','exact'),10)}{cell((tool,'20','folded'),9)}")
print(f"{'cat':<34}{rates[('cat','-','-')]:>9.1f}   reads alone: "
      f"48 KiB {rates.get(('ReadOnly','49152','exact'), float('nan')):.1f}, "
      f"1 MiB {rates.get(('ReadOnly','1048576','exact'), float('nan')):.1f}")
PY
}

find /usr/share/doc /usr/share/common-licenses -type f ! -name '*.gz' ! -name '*.html' -size +1k -print0 |
  sort -z | xargs -0 cat | repeat_to_size >"$work/text.bin"
measure text "$work/text.bin"
rm -f "$work/text.bin"
find /usr/lib/x86_64-linux-gnu -maxdepth 1 -type f -name '*.so*' -print0 |
  sort -z | xargs -0 cat | repeat_to_size >"$work/binary.bin"
measure binary "$work/binary.bin"
