#!/usr/bin/env bash
# Builds Vorn and starts it on the files named, or on the bundled sample file.
# It may be started from any folder: the names are taken as the caller means
# them, relative to the caller's folder, and the build stays in the project's.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/scripts/install-deps.sh" build
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORN_TESTS=OFF >/dev/null
cmake --build "$here/build" --target vorn
if [ $# -eq 0 ]; then
  set -- "$here/examples/sample.exe"
fi
exec "$here/build/src/shell/vorn" "$@"
