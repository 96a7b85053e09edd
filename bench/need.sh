# Sourced by the comparison scripts: need PACKAGE PROBE installs the Debian
# package with apt-get unless PROBE is there already (a path, or else a
# command name), and ends the script when it still is not.
need() {
  have() { if [[ "$1" == */* ]]; then [[ -e "$1" ]]; else command -v "$1" >/dev/null; fi; }
  have "$2" && return 0
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q -o DPkg::Lock::Timeout=300 "$1" >/dev/null 2>&1 ||
    { apt-get update -q >/dev/null 2>&1 && DEBIAN_FRONTEND=noninteractive apt-get install -y -q -o DPkg::Lock::Timeout=300 "$1" >/dev/null 2>&1; } ||
    true
  have "$2" || { echo "cannot install $1" >&2; exit 1; }
}
