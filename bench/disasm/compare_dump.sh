#!/usr/bin/env bash
# Times `vorn --dump=code16|code32|code64 FILE` against objdump, ndisasm and a dump
# over the capstone library (capstone_dump.c, built here) on the same files,
# output to /dev/null, and prints the times and how many times faster vorn is
# than the fastest of the three.
#
#   bench/disasm/compare_dump.sh PATH/TO/vorn [RUNS]
#
# Files: the boot loader's 16-bit images and the VGA BIOS images (16-bit), the
# .text sections of the boot loader's i386 modules (32-bit), the .text of the
# C library and of the C++ library (64-bit), and 4 MB of random bytes in all
# three sizes. Missing packages (binutils, nasm, libcapstone-dev,
# grub-pc-bin, seabios) are installed with apt-get. Each time is the best of RUNS runs
# (default 5), the programs taking turns. For the figures of one core run it
# under `taskset -c 0`: vorn's dump shares its work among the processors it
# may use, the others use one.
set -euo pipefail

vorn=${1:?usage: compare_dump.sh PATH/TO/vorn [RUNS]}
runs=${2:-5}
[[ -x "$vorn" ]] || { echo "not executable: $vorn" >&2; exit 2; }

grub=/usr/lib/grub/i386-pc
seabios=/usr/share/seabios

source "$(dirname "$0")/../need.sh"
need binutils /usr/bin/objdump
need nasm /usr/bin/ndisasm
need grub-pc-bin "$grub/boot.img"
need seabios "$seabios/bios.bin"
need libcapstone-dev /usr/include/capstone/capstone.h
need bc bc

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
here=$(cd "$(dirname "$0")" && pwd)
cc -O2 -o "$work/capstone_dump" "$here/capstone_dump.c" -lcapstone

# 16-bit: real-mode images one after the other.
cat "$grub"/{boot,diskboot,cdboot,lnxboot,pxeboot}.img "$seabios"/vgabios-*.bin >"$work/real16.bin"
# 32-bit: the modules' code sections one after the other.
for module in "$grub"/*.mod; do
  objcopy -O binary -j .text "$module" "$work/one.text" 2>/dev/null && cat "$work/one.text" >>"$work/real32.bin"
done
# 64-bit: the C and C++ libraries' code sections.
for library in /usr/lib/x86_64-linux-gnu/libc.so.6 /usr/lib/x86_64-linux-gnu/libstdc++.so.6; do
  objcopy -O binary -j .text "$library" "$work/one.text" 2>/dev/null && cat "$work/one.text" >>"$work/real64.bin"
done
python3 -c 'import random,sys; sys.stdout.buffer.write(random.Random(1).randbytes(4 << 20))' >"$work/random.bin"

# time_once COMMAND...: the wall time of one run in seconds, "nan" when it
# fails. The clock is bash's own (EPOCHREALTIME), so no process started to
# read it is timed with the command.
time_once() {
  local start end
  start=$EPOCHREALTIME
  "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; echo nan; return; }
  end=$EPOCHREALTIME
  echo "$end - $start" | bc -l
}

# keep_best NAME SECONDS: best[NAME] becomes the shorter of the two.
declare -A best
keep_best() {
  [[ "$2" == nan ]] && { best[$1]=nan; return; }
  [[ "${best[$1]:-}" == nan ]] && return
  if [[ -z "${best[$1]:-}" ]] || (($(echo "$2 < ${best[$1]}" | bc -l))); then best[$1]=$2; fi
}

ratio() { [[ "$1" == nan || "$2" == nan ]] && echo "  -" || printf '%5.1fx' "$(echo "$2 / $1" | bc -l)"; }

printf '%-20s %8s %9s %9s %9s %9s %14s\n' file bytes vorn objdump ndisasm capstone 'fastest/vorn'
compare() {  # compare LABEL FILE BITS
  local file=$2 bits=$3 machine
  case $bits in 16) machine=i8086 ;; 32) machine=i386 ;; *) machine=i386:x86-64 ;; esac
  local t_vorn t_objdump t_ndisasm t_capstone fastest
  # The programs take turns, run after run, so that a change in the
  # machine's speed while the comparison runs touches each of them alike.
  best=()
  for ((i = 0; i < runs; i++)); do
    keep_best vorn "$(time_once "$vorn" "--dump=code$bits" "$file")"
    keep_best objdump "$(time_once objdump -D -b binary "-m$machine" -z "$file")"
    keep_best ndisasm "$(time_once ndisasm -b "$bits" "$file")"
    keep_best capstone "$(time_once "$work/capstone_dump" "$bits" "$file")"
  done
  t_vorn=$(printf '%.4f' "${best[vorn]}")
  t_objdump=$(printf '%.4f' "${best[objdump]}")
  t_ndisasm=$(printf '%.4f' "${best[ndisasm]}")
  t_capstone=$(printf '%.4f' "${best[capstone]}")
  fastest=$(printf '%s\n' "$t_objdump" "$t_ndisasm" "$t_capstone" | grep -v nan | sort -g | head -1)
  printf '%-20s %8d %8ss %8ss %8ss %8ss %14s\n' "$1" "$(stat -c %s "$file")" "$t_vorn" "$t_objdump" "$t_ndisasm" \
    "$t_capstone" "$(ratio "$t_vorn" "${fastest:-nan}")"
}
compare "16-bit images" "$work/real16.bin" 16
compare "16-bit random 4 MB" "$work/random.bin" 16
compare "32-bit module code" "$work/real32.bin" 32
compare "32-bit random 4 MB" "$work/random.bin" 32
compare "64-bit library code" "$work/real64.bin" 64
compare "64-bit random 4 MB" "$work/random.bin" 64
