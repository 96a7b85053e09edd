#!/usr/bin/env bash
# Installs with apt-get what a fresh Debian 12 machine lacks for one kind of
# work: "build" (the program), "test" (the default: build and run every test),
# "bench" (the benchmarks), "fuzz" (the libFuzzer targets), "format" (the
# format check, scripts/check-format.sh) or "pkg" (the Debian package and the
# manual page's checks). Tests never install anything
# themselves; what they use is listed here.
#   scripts/install-deps.sh KIND --list   prints the packages, one a line
set -euo pipefail

want=(cmake ninja-build g++ make)
case "${1:-test}" in
  build) ;;
  # tmux drives the real binary; binutils' objdump is the decoder's reference;
  # grub-pc-bin and seabios give real 16- and 32-bit code to its oracle test;
  # grub-efi-amd64-bin and grub-efi-ia32-bin give the header views a real
  # PE32+ and PE32 file;
  # nasm is the reference assembler of the assembler's differential test;
  # screen and python3 run the terminal end-to-end tests (also under GNU screen);
  # strace ends the real binary with SIGKILL at an exact system call.
  test) want+=(libgtest-dev tmux screen python3 binutils grub-pc-bin grub-efi-amd64-bin grub-efi-ia32-bin seabios nasm strace) ;;
  # libcapstone-dev gives compare_dump.sh its third disassembler; xxd is
  # compare_hex_dump.sh's peer, hexedit the start's (bench/shell).
  bench) want+=(libbenchmark-dev python3 libcapstone-dev xxd hexedit) ;;
  # python3 makes the seeds that come from the test tables.
  fuzz) want+=(libgtest-dev clang libclang-rt-14-dev python3) ;;
  # Debian 12's clang-format (14) is the one .clang-format is written for.
  format) want+=(clang-format) ;;
  # cpack -G DEB reads the binary's dependencies with dpkg-shlibdeps
  # (dpkg-dev) and finds the binaries with file; groff and man-db check the
  # manual page; debootstrap makes the fresh Debian 12 root of
  # scripts/check-tarball.sh --fresh.
  pkg) want+=(dpkg-dev file groff-base man-db debootstrap) ;;
  *) echo "usage: $0 [build|test|bench|fuzz|format|pkg] [--list]" >&2; exit 2 ;;
esac
if [ "${2:-}" = --list ]; then
  printf '%s\n' "${want[@]}"
  exit 0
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
