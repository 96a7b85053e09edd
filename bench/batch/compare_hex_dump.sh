#!/usr/bin/env bash
# Times `vorn --dump=hex` of a 1 GiB file beside xxd, to /dev/null and
# through a pipe, on all processors and on one (taskset -c 0), every figure
# taken in the same run, and prints how many times faster vorn is.
#
#   bench/batch/compare_hex_dump.sh PATH/TO/vorn [RUNS] [DIR]
#
# The file (the system's shared libraries repeated to 1 GiB) is made in DIR
# (default /dev/shm) and removed at the end; it is read once before the runs,
# so every tool reads it from memory. Each time is the best of RUNS runs
# (default 3). xxd is installed with apt-get when missing.
set -euo pipefail

vorn=${1:?usage: compare_hex_dump.sh PATH/TO/vorn [RUNS] [DIR]}
runs=${2:-3}
dir=${3:-/dev/shm}
[[ -x "$vorn" ]] || { echo "not executable: $vorn" >&2; exit 2; }

source "$(dirname "$0")/../need.sh"
need xxd xxd
need python3 python3

file=$(mktemp "$dir/vorn-hex-bench.XXXXXX")
trap 'rm -f "$file"' EXIT
python3 - "$file" <<'PY'
import glob, os, sys
libraries = sorted(p for p in glob.glob("/usr/lib/x86_64-linux-gnu/*.so*")
                   if os.path.isfile(p) and os.path.getsize(p) > 100_000)[:200]
part = b"".join(open(p, "rb").read() for p in libraries)
if not part:
    sys.exit("no shared libraries in /usr/lib/x86_64-linux-gnu")
left = 1 << 30
with open(sys.argv[1], "wb") as out:
    while left > 0:
        out.write(part[:left]); left -= min(left, len(part))
PY
cat "$file" >/dev/null

# best COMMAND: the shortest wall time of $runs runs of the shell command, in seconds.
best() {
  local best="" start end
  for ((i = 0; i < runs; i++)); do
    start=$(date +%s.%N)
    bash -c "$1" || { echo nan; return; }
    end=$(date +%s.%N)
    best=$(python3 -c "t = $end - $start; b = '$best'; print(t if not b or t < float(b) else b)")
  done
  echo "$best"
}

processors=$(nproc)
declare -A t
t[vorn_null]=$(best "'$vorn' --dump=hex '$file' >/dev/null")
t[vorn1_null]=$(best "taskset -c 0 '$vorn' --dump=hex '$file' >/dev/null")
t[xxd_null]=$(best "xxd '$file' >/dev/null")
t[vorn_pipe]=$(best "'$vorn' --dump=hex '$file' | cat >/dev/null")
t[vorn1_pipe]=$(best "taskset -c 0 '$vorn' --dump=hex '$file' | cat >/dev/null")
t[xxd_pipe]=$(best "xxd '$file' | cat >/dev/null")

python3 - "$processors" "${t[vorn_null]}" "${t[vorn1_null]}" "${t[xxd_null]}" \
  "${t[vorn_pipe]}" "${t[vorn1_pipe]}" "${t[xxd_pipe]}" <<'PY'
import sys
n = sys.argv[1]
vn, v1n, xn, vp, v1p, xp = map(float, sys.argv[2:])
print(f"hex dump of 1 GiB (in memory), best of the runs, seconds; {n} processors")
print(f"{'':28}{'/dev/null':>10}{'| cat':>10}")
print(f"{'vorn, all processors':28}{vn:>10.2f}{vp:>10.2f}")
print(f"{'vorn, one processor':28}{v1n:>10.2f}{v1p:>10.2f}")
print(f"{'xxd':28}{xn:>10.2f}{xp:>10.2f}")
print(f"xxd / vorn: all processors {xn / vn:.1f}x to /dev/null, {xp / vp:.1f}x through the pipe; "
      f"one processor {xn / v1n:.1f}x and {xp / v1p:.1f}x")
PY
