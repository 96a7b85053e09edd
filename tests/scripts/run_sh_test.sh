#!/usr/bin/env bash
# run.sh from another folder: the files named are the caller's, relative to
# the caller's folder, and the program started is the project's. The script
# runs in a copy of the project's layout whose install-deps.sh and cmake do
# nothing and whose "vorn" reports the folder it runs in and its arguments,
# so that nothing is built.
#   run_sh_test.sh PATH/TO/run.sh
set -euo pipefail
run_sh=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

project=$work/project
mkdir -p "$project/scripts" "$project/build/src/shell" "$project/examples" "$work/bin" "$work/caller"
cp "$run_sh" "$project/run.sh"
chmod +x "$project/run.sh"
printf '#!/bin/sh\nexit 0\n' > "$project/scripts/install-deps.sh"
printf '#!/bin/sh\nexit 0\n' > "$work/bin/cmake"
printf '#!/bin/sh\necho "pwd=$PWD"\nfor a in "$@"; do echo "arg=$a"; done\n' > "$project/build/src/shell/vorn"
chmod +x "$project/scripts/install-deps.sh" "$work/bin/cmake" "$project/build/src/shell/vorn"

fail=0
expect() {  # expect WHAT WANT GOT
  if [ "$2" != "$3" ]; then echo "FAIL: $1"; echo " want: $2"; echo " got:  $3"; fail=1; fi
}

cd "$work/caller"
got=$(PATH="$work/bin:$PATH" ../project/run.sh code16.bin "sub dir/b.bin" /abs/c.bin)
expect "names relative to the caller's folder" \
  "$(printf 'pwd=%s\narg=code16.bin\narg=sub dir/b.bin\narg=/abs/c.bin' "$work/caller")" "$got"

got=$(PATH="$work/bin:$PATH" ../project/run.sh)
expect "without a name, the bundled sample" \
  "$(printf 'pwd=%s\narg=%s/examples/sample.exe' "$work/caller" "$project")" "$got"
exit $fail
