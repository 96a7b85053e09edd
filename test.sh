#!/usr/bin/env bash
# Builds Vorn with its tests and runs every test (unit, screen, end-to-end in
# tmux, and the differential tests against objdump).
#   VORN_SANITIZE=1 ./test.sh   builds and runs under AddressSanitizer + UBSan
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh test

dir=build-tests
flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORN_WERROR=ON -DVORN_TESTS=ON)
if [ "${VORN_SANITIZE:-0}" = 1 ]; then
  dir=build-sanitize
  flags+=(-DVORN_SANITIZE=ON)
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fi
cmake -S . -B "$dir" -G Ninja "${flags[@]}" >/dev/null
cmake --build "$dir"
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" -LE fuzz
