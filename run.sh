#!/usr/bin/env bash
# Builds Vorn and starts it on the files named, or on the bundled sample file.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh build
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORN_TESTS=OFF >/dev/null
cmake --build build --target vorn
if [ $# -eq 0 ]; then
  set -- examples/sample.exe
fi
exec build/src/shell/vorn "$@"
