#!/usr/bin/env bash
# Checks that the C++ files named in scripts/format-checked.txt are as
# clang-format (Debian 12's, version 14) writes them with .clang-format, and
# names each one that is not. Only those files are checked: the rest of the
# tree is still laid out by hand, and joins the list a file at a time, each
# formatted in a commit of its own (`clang-format -i FILE`) when no other
# branch is changing it. Tables aligned by hand stay between
# `// clang-format off` and `// clang-format on`.
#   scripts/check-format.sh [FILE...]   checks the files named instead
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(grep -v -e '^#' -e '^$' scripts/format-checked.txt)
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
