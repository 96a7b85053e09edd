#!/usr/bin/env bash
# Installs with apt-get what a fresh Debian 12 machine lacks for building Vorn
# ("build") or for building and testing it ("test", the default).
set -euo pipefail

want=(cmake ninja-build g++ make)
if [ "${1:-test}" = test ]; then
  # grub-pc-bin and seabios give real 16- and 32-bit code to the decoder's oracle test, which
  # compares with objdump (binutils); nasm and libcapstone-dev are the other disassemblers
  # bench/disasm/compare_dump.sh times beside the dump.
  want+=(libgtest-dev libbenchmark-dev tmux binutils python3 clang libclang-rt-14-dev grub-pc-bin seabios
         nasm libcapstone-dev)
fi

missing=()
for pkg in "${want[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
