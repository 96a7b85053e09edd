#!/usr/bin/env bash
# Checks that every tracked C++ file (*.h, *.cpp) is as clang-format (Debian
# 12's, version 14) writes it with .clang-format, and names each one that is
# not. The files scripts/format-pending.txt names are still laid out by hand
# and are not checked. Tables aligned by hand stay between
# `// clang-format off` and `// clang-format on`.
#   scripts/check-format.sh [FILE...]   checks the files named instead
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files -- '*.h' '*.cpp' | grep -vxF -f <(grep -v -e '^#' -e '^$' scripts/format-pending.txt))
fi
bad=()
for file in "${files[@]}"; do
  clang-format --dry-run -Werror "$file" >/dev/null 2>&1 || bad+=("$file")
done
if [ ${#bad[@]} -gt 0 ]; then
  for file in "${bad[@]}"; do echo "$file: not as clang-format writes it (see clang-format --dry-run $file)"; done
  exit 1
fi
echo "${#files[@]} files as clang-format writes them"
