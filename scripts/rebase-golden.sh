#!/usr/bin/env bash
# Checks the golden files (tests/*/data/*.golden, the whole outputs that tests
# compare byte for byte) or rewrites them from what the program gives now.
#   scripts/rebase-golden.sh [--rebase] [BUILD_DIR] [CTEST_REGEX]
# Without --rebase it runs the tests and fails as they do; with it, each
# golden comparison writes its file instead (VORN_REBASE_GOLDEN=1), and git
# then shows which golden files changed: read that diff before committing it.
# BUILD_DIR defaults to build-tests (./test.sh's); CTEST_REGEX narrows the run
# to some tests (ctest -R), the whole suite but the fuzz targets by default.
set -euo pipefail
cd "$(dirname "$0")/.."

rebase=0
if [ "${1:-}" = --rebase ]; then
  rebase=1
  shift
fi
dir=${1:-build-tests}
regex=${2:-.}
if [ ! -d "$dir" ]; then
  echo "$0: no build in $dir (./test.sh makes build-tests)" >&2
  exit 2
fi
cmake --build "$dir"
if [ "$rebase" = 1 ]; then
  status=0
  VORN_REBASE_GOLDEN=1 ctest --test-dir "$dir" -j "$(nproc)" -LE fuzz -R "$regex" --output-on-failure || status=$?
  git status --short -- 'tests/*/data/*.golden'
  exit "$status"
else
  ctest --test-dir "$dir" -j "$(nproc)" -LE fuzz -R "$regex" --output-on-failure
fi
