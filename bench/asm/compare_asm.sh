#!/usr/bin/env bash
# Lines per second of the assembler's batch entry beside nasm -f bin, yasm
# and GNU as on the same 100,000 generated instructions, in 16-, 32- and
# 64-bit code. Each figure is the best of RUNS runs (default 3); output goes to
# /dev/null or a scratch file. Missing peers (nasm, yasm, binutils) are
# installed with apt-get.
#
#   bench/asm/compare_asm.sh PATH/TO/asm_batch [RUNS] [LINES]
#
# asm_batch is built with -DVORN_BENCH=ON (bench/asm); it reads lines from
# standard input as `vorn --asm16` / `--asm32` / `--asm64` does.
set -euo pipefail

batch=${1:?usage: compare_asm.sh PATH/TO/asm_batch [RUNS] [LINES]}
runs=${2:-3}
count=${3:-100000}
[[ -x "$batch" ]] || { echo "not executable: $batch" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)

source "$(dirname "$0")/../need.sh"
need nasm /usr/bin/nasm
need yasm /usr/bin/yasm
need binutils /usr/bin/as
need bc /usr/bin/bc

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# best_time COMMAND...: the shortest wall time of $runs runs, in seconds.
best_time() {
  local best="" start end elapsed
  for ((i = 0; i < runs; i++)); do
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; echo "nan"; return; }
    end=$(date +%s.%N)
    elapsed=$(echo "$end - $start" | bc -l)
    if [[ -z "$best" ]] || (($(echo "$elapsed < $best" | bc -l))); then best=$elapsed; fi
  done
  printf '%.3f' "$best"
}
rate() { [[ "$1" == nan ]] && echo "-" || printf '%.0f' "$(echo "$count / $1" | bc -l)"; }

printf '%-6s %-10s %9s %14s\n' code tool seconds lines/second
for bits in 16 32 64; do
  dir="$work/$bits"
  mkdir -p "$dir"
  python3 "$here/gen_lines.py" "$count" "$bits" "$dir"
  # Every generated line must assemble, or the figures compare unlike work.
  if "$batch" "$bits" <"$dir/ours.txt" | grep -q '^error'; then
    echo "asm_batch refused generated lines:" >&2
    paste -d'|' "$dir/ours.txt" <("$batch" "$bits" <"$dir/ours.txt") | grep '|error' | head >&2
    exit 1
  fi
  t=$(best_time sh -c "'$batch' $bits <'$dir/ours.txt'")
  printf '%-6s %-10s %9s %14s\n' "$bits" vorn "$t" "$(rate "$t")"
  t=$(best_time nasm -f bin -o "$dir/nasm.bin" "$dir/nasm.asm")
  printf '%-6s %-10s %9s %14s\n' "$bits" "nasm -Ox" "$t" "$(rate "$t")"
  t=$(best_time nasm -O0 -f bin -o "$dir/nasm0.bin" "$dir/nasm.asm")
  printf '%-6s %-10s %9s %14s\n' "$bits" "nasm -O0" "$t" "$(rate "$t")"
  t=$(best_time yasm -f bin -o "$dir/yasm.bin" "$dir/nasm.asm")
  printf '%-6s %-10s %9s %14s\n' "$bits" yasm "$t" "$(rate "$t")"
  t=$(best_time as "--$([[ $bits == 64 ]] && echo 64 || echo 32)" -o "$dir/gas.o" "$dir/gas.s")
  printf '%-6s %-10s %9s %14s\n' "$bits" "GNU as" "$t" "$(rate "$t")"
done
