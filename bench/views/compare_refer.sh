#!/usr/bin/env bash
# Times Refer over a 64 MiB file of 16-bit code with no branch to its target
# (the views_bench benchmark BM_Refer64MiB) beside `objdump -D` disassembling
# the same file to /dev/null.
#
#   bench/views/compare_refer.sh PATH/TO/views_bench [RUNS]
#
# The file is the boot loader's 16-bit images and the VGA BIOS images one
# after the other, repeated to 64 MiB (binutils, grub-pc-bin and seabios:
# `scripts/install-deps.sh test` installs them). objdump's time is the best
# of RUNS runs (default 3); the benchmark reports the mean of its own 5
# iterations.
set -euo pipefail

bench=${1:?usage: compare_refer.sh PATH/TO/views_bench [RUNS]}
runs=${2:-3}
[[ -x "$bench" ]] || { echo "not executable: $bench" >&2; exit 2; }

grub=/usr/lib/grub/i386-pc
seabios=/usr/share/seabios
for probe in /usr/bin/objdump /usr/bin/bc "$grub/boot.img" "$seabios/bios.bin"; do
  [[ -e "$probe" ]] || { echo "missing $probe: run scripts/install-deps.sh test" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat "$grub"/{boot,diskboot,cdboot,lnxboot,pxeboot}.img "$seabios"/vgabios-*.bin >"$work/real16.bin"
size=$((64 << 20))
while (($(stat -c %s "$work/refer.bin" 2>/dev/null || echo 0) < size)); do cat "$work/real16.bin" >>"$work/refer.bin"; done
truncate -s "$size" "$work/refer.bin"

refer_ms=$(VORN_BENCH_CODE16="$work/real16.bin" VORN_BENCH_REFER_FILE="$work/refer.bin" \
  "$bench" --benchmark_filter=Refer --benchmark_format=csv 2>/dev/null |
  awk -F, '/BM_Refer64MiB/ { print $3 }')

TIMEFORMAT=%R
best=""
for ((i = 0; i < runs; i++)); do
  seconds=$({ time objdump -D -b binary -mi8086 "$work/refer.bin" >/dev/null; } 2>&1)
  ms=$(echo "$seconds * 1000" | bc -l)
  [[ -z "$best" ]] || (($(echo "$ms < $best" | bc -l))) || continue
  best=$ms
done

printf '%-34s %10s\n' "64 MiB of 16-bit code" "ms"
printf '%-34s %10.0f\n' "vorn Refer, no match" "$refer_ms"
printf '%-34s %10.0f\n' "objdump -D -b binary -mi8086" "$best"
printf '%-34s %9.1fx\n' "objdump / Refer" "$(echo "$best / $refer_ms" | bc -l)"
