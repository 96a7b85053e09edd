#!/usr/bin/env bash
# Times Refer over a 64 MiB file of 16-bit code with no branch to its target
# (the views_bench benchmark BM_Refer64MiB) beside `objdump -D` disassembling
# the same file to /dev/null.
#
#   bench/views/compare_refer.sh PATH/TO/views_bench [RUNS]
#
# The file is the boot loader's 16-bit images and the VGA BIOS images one
# after the other, repeated to 64 MiB (binutils, grub-pc-bin and seabios are
# installed with apt-get when missing). objdump's time is the best of RUNS
# runs (default 3); the benchmark reports the mean of its own 5 iterations.
set -euo pipefail

bench=${1:?usage: compare_refer.sh PATH/TO/views_bench [RUNS]}
runs=${2:-3}
[[ -x "$bench" ]] || { echo "not executable: $bench" >&2; exit 2; }

grub=/usr/lib/grub/i386-pc
seabios=/usr/share/seabios
need() {  # need PACKAGE PROBE-FILE
  [[ -e "$2" ]] && return 0
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q -o DPkg::Lock::Timeout=300 "$1" >/dev/null 2>&1 || true
  [[ -e "$2" ]] || { echo "cannot install $1" >&2; exit 1; }
}
need binutils /usr/bin/objdump
need grub-pc-bin "$grub/boot.img"
need seabios "$seabios/bios.bin"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat "$grub"/{boot,diskboot,cdboot,lnxboot,pxeboot}.img "$seabios"/vgabios-*.bin >"$work/real16.bin"
size=$((64 << 20))
while (($(stat -c %s "$work/refer.bin" 2>/dev/null || echo 0) < size)); do cat "$work/real16.bin" >>"$work/refer.bin"; done
truncate -s "$size" "$work/refer.bin"

refer_ms=$(VORN_BENCH_CODE16="$work/real16.bin" VORN_BENCH_REFER_FILE="$work/refer.bin" \
  "$bench" --benchmark_filter=Refer --benchmark_format=csv 2>/dev/null |
  awk -F, '/BM_Refer64MiB/ { print $3 }')

best=""
for ((i = 0; i < runs; i++)); do
  start=$(date +%s.%N)
  objdump -D -b binary -mi8086 "$work/refer.bin" >/dev/null
  end=$(date +%s.%N)
  t=$(echo "($end - $start) * 1000" | bc -l)
  if [[ -z "$best" ]] || (($(echo "$t < $best" | bc -l))); then best=$t; fi
done

printf '%-34s %10s\n' "64 MiB of 16-bit code" "ms"
printf '%-34s %10.0f\n' "vorn Refer, no match" "$refer_ms"
printf '%-34s %10.0f\n' "objdump -D -b binary -mi8086" "$best"
printf '%-34s %9.1fx\n' "objdump / Refer" "$(echo "$best / $refer_ms" | bc -l)"
