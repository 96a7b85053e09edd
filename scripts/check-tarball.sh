#!/usr/bin/env bash
# Builds Vorn as a Debian package build does: from a tarball of the committed
# tree (git archive HEAD), out of tree with the source read-only, as
# RelWithDebInfo with Debian's build flags, with only the Debian 12 packages
# that scripts/install-deps.sh names ("build", "test" and "pkg"):
#   1. the program alone (-DVORN_TESTS=OFF): build, install into a staging
#      root, run the staged program, check the manual page, make the .deb
#      with cpack and look inside it;
#   2. with its tests (-DVORN_TESTS=ON): build and run every test but the
#      fuzz runs.
# On a machine that has more installed, it then checks that every header the
# compiler read, every tool it ran and every library the program links comes
# from one of the named packages or from what they depend on.
#
#   scripts/check-tarball.sh              here
#   scripts/check-tarball.sh --fresh DIR  (as root) in a fresh Debian 12 root
#       that debootstrap makes in DIR (kept for the next run): the packages
#       are installed there from nothing, the checks above run there, and
#       the .deb is then installed with apt-get into a second fresh copy,
#       where the vorn on the PATH must find its help (Alt-H, in tmux) and
#       read ~/.config/vorn/vorn.INI.
#   scripts/check-tarball.sh --tarball FILE   checks that tarball here
# VORN_CHECK_DIR names the folder to work in (default: a new one in /tmp).
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
jobs=8  # the machine is shared
mirror=http://deb.debian.org/debian

say() { printf '\n== %s\n' "$*"; }
fail() { printf 'check-tarball: %s\n' "$*" >&2; exit 1; }

# The version the top CMakeLists.txt gives.
version_of() { sed -n 's/^project(vorn VERSION \([0-9][0-9.]*\).*/\1/p' "$1/CMakeLists.txt"; }

make_tarball() {
  local out=$1 version
  version=$(version_of "$here")
  if [ -n "$(git -C "$here" status --porcelain --untracked-files=no)" ]; then
    echo "note: the tarball holds HEAD; changes not committed are not in it" >&2
  fi
  git -C "$here" archive --format=tar.gz --prefix="vorn-$version/" -o "$out" HEAD
}

named_packages() {
  local src=$1 kind
  for kind in build test pkg; do "$src/scripts/install-deps.sh" "$kind" --list; done | sort -u
}

# Debian's flags for a package build (hardening, optimisation), as
# dpkg-buildpackage would set them.
debian_flags() {
  export CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
  export LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
}

configure_and_build() {
  local src=$1 build=$2 tests=$3
  cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORN_WERROR=ON \
    -DVORN_TESTS="$tests" -DCMAKE_INSTALL_PREFIX=/usr >"$build.configure.log"
  cmake --build "$build" -j "$jobs" >"$build.build.log" || { tail -40 "$build.build.log"; fail "build failed"; }
  if grep -q 'warning:' "$build.build.log"; then grep 'warning:' "$build.build.log" | head; fail "warnings"; fi
}

check_program_alone() {
  local src=$1 work=$2 version=$3 build=$2/build-program stage=$2/stage deb page warnings
  say "the program alone (-DVORN_TESTS=OFF)"
  configure_and_build "$src" "$build" OFF
  [ ! -d "$build/tests" ] || fail "a build without tests built the tests"
  DESTDIR="$stage" cmake --install "$build" >/dev/null
  [ "$("$stage/usr/bin/vorn" --version)" = "vorn $version" ] || fail "--version does not print vorn $version"
  "$stage/usr/bin/vorn" --dump=hex --length=10 "$src/examples/sample.exe" | grep -q '^00000000:  4D 5A' ||
    fail "the staged program does not dump"
  page=$stage/usr/share/man/man1/vorn.1.gz
  warnings=$(gzip -dc "$page" | groff -man -Tutf8 -ww -z 2>&1)
  [ -z "$warnings" ] || fail "groff warns about the manual page: $warnings"
  man -l "$page" >/dev/null 2>&1 || fail "man -l cannot show the manual page"
  echo "staged: $(cd "$stage" && find . -type f | sort | tr '\n' ' ')"

  say "cpack -G DEB"
  (cd "$build" && cpack -G DEB >"$build.cpack.log") || { cat "$build.cpack.log"; fail "cpack failed"; }
  deb=$build/vorn_${version}_amd64.deb
  [ -f "$deb" ] || fail "no $deb"
  local listing
  listing=$(dpkg-deb -c "$deb")
  for file in ./usr/bin/vorn ./usr/share/vorn/vorn.HLP ./usr/share/vorn/vorn.INI ./usr/share/man/man1/vorn.1.gz; do
    grep -q " $file\$" <<<"$listing" || fail "the package lacks $file"
  done
  local depends
  depends=$(dpkg-deb -f "$deb" Depends)
  for lib in libc6 libstdc++6; do
    grep -q "$lib" <<<"$depends" || fail "the package's Depends lacks $lib: $depends"
  done
  echo "$(basename "$deb"): $(stat -c %s "$deb") bytes; Depends: $depends"
  cp "$deb" "$work/"
}

check_with_tests() {
  local src=$1 work=$2 build=$2/build-tests
  say "with the tests (-DVORN_TESTS=ON)"
  configure_and_build "$src" "$build" ON
  ctest --test-dir "$build" -j "$jobs" -LE fuzz --output-on-failure >"$build.ctest.log" ||
    { grep -E 'Failed|\*\*\*' "$build.ctest.log" | head -40; fail "tests failed"; }
  grep 'tests passed' "$build.ctest.log"
}

# Every file the builds used from outside the work folder (which holds the
# source and the builds): the headers the compiler read (ninja's record of
# them), the compiler and build tools, and the libraries the program loads.
used_files() {
  local work=$1 build
  shift
  for build in "$@"; do
    ninja -C "$build" -t deps | sed -n 's/^    \(\/.*\)$/\1/p'
    for tool in CMAKE_CXX_COMPILER CMAKE_MAKE_PROGRAM CMAKE_COMMAND CMAKE_AR; do
      readlink -f "$(sed -n "s/^$tool:[A-Z]*=\(.*\)/\1/p" "$build/CMakeCache.txt")"
    done
    ldd "$build/src/shell/vorn" | sed -n 's/.*=> \(\/[^ ]*\).*/\1/p'
  done | grep -v "^$work/" | sort -u
}

# "package: file" for each file (dpkg -S takes a pattern with "/" as the
# exact path), looking through links and the /usr merge for those that dpkg
# knows under another name; "?: file" for a file of no package.
packages_of() {
  local file real candidate found
  dpkg -S "$@" 2>/dev/null | sed 's/^\([^:,]*\)[^ ]* \(.*\)/\1: \2/' || true
  for file in "$@"; do
    dpkg -S "$file" >/dev/null 2>&1 && continue
    real=$(readlink -f "$file")
    found="?"
    for candidate in "$real" "${real#/usr}" "/usr$real"; do
      found=$(dpkg -S "$candidate" 2>/dev/null | sed -n '1s/^\([^:,]*\).*/\1/p') && [ -n "$found" ] && break
      found="?"
    done
    echo "$found: $file"
  done
}

check_provenance() {
  local src=$1 work=$2
  shift 2
  say "everything the builds used comes from the named packages"
  local allowed used=() packages
  allowed=$(apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks \
    --no-replaces --no-enhances $(named_packages "$src") | grep -v '^ ' | tr -d '<>' | sed 's/:.*//' | sort -u)
  mapfile -t used < <(used_files "$work" "$@")
  local owners stray
  owners=$(packages_of "${used[@]}")
  packages=$(sed 's/: .*//' <<<"$owners" | sort -u)
  stray=$(comm -23 <(echo "$packages") <(echo "$allowed"))
  if [ -n "$stray" ]; then
    grep -F -f <(sed 's/$/: /' <<<"$stray") <<<"$owners" | head -20
    fail "used from packages not named: $(echo $stray)"
  fi
  echo "${#used[@]} files from $(echo "$packages" | wc -l) packages: $(echo $packages)"
}

check_here() {
  local tarball=$1 work src version
  work=${VORN_CHECK_DIR:-$(mktemp -d /tmp/vorn-tarball-XXXXXX)}
  mkdir -p "$work"
  tar -xzf "$tarball" -C "$work"
  src=$(echo "$work"/vorn-*/)
  src=${src%/}
  version=$(version_of "$src")
  say "vorn $version from $(basename "$tarball") in $work"
  for kind in test pkg; do "$src/scripts/install-deps.sh" "$kind" >/dev/null; done
  echo "named packages: $(named_packages "$src" | tr '\n' ' ')"
  chmod -R a-w "$src"  # out of tree: nothing may be written into the source
  trap 'chmod -R u+w "'"$src"'"' EXIT
  debian_flags
  check_program_alone "$src" "$work" "$version"
  check_with_tests "$src" "$work"
  check_provenance "$src" "$work" "$work/build-program" "$work/build-tests"
  say "check-tarball: OK ($work)"
}

# Runs a command in a root with /proc, /dev and the name server of this machine.
in_root() {
  local root=$1
  shift
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  mount -t proc proc "$root/proc"
  mount --rbind /dev "$root/dev"
  local status=0
  env -i HOME=/root TERM=xterm PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 chroot "$root" "$@" || status=$?
  umount -R "$root/dev"
  umount "$root/proc"
  return $status
}

# In a fresh root: apt-get install ./vorn_*.deb, then the vorn on the PATH
# with its help and the user's settings.
check_installed_package() {
  local root=$1 deb=$2
  cp "$deb" "$root/tmp/"
  in_root "$root" /bin/bash -euo pipefail -c '
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends /tmp/'"$(basename "$deb")"' tmux >/dev/null
    echo "vorn on the PATH: $(command -v vorn), $(vorn --version)"
    dpkg -s vorn | sed -n "s/^Depends: /Depends: /p"
    first=$(awk "/^\\[Hex\\]/{f=1;next} f&&/^\\[/{exit} f&&NF&&!/^;/{print;exit}" /usr/share/vorn/vorn.HLP)
    wait_for() {
      for i in $(seq 100); do tmux capture-pane -p -t t | grep -qF -- "$1" && return 0; sleep 0.1; done
      tmux capture-pane -p -t t; echo "not shown: $1" >&2; return 1
    }
    mkdir -p ~/.config/vorn
    printf "[VornIni 5.01]\nStartMode = Hex\n" > ~/.config/vorn/vorn.INI
    tmux -f /dev/null new-session -d -s t -x 80 -y 25 "TERM=tmux-256color vorn /usr/bin/vorn; sleep 600"
    wait_for "00000000:  7F 45 4C 46"   # started in the Hex view: the settings were read
    tmux send-keys -t t M-h
    wait_for "$first"                   # the help of the Hex view
    wait_for " Help "
    tmux send-keys -t t Escape F10
    tmux kill-server
    echo "Alt-H showed the [Hex] help; ~/.config/vorn/vorn.INI was read"
    apt-get remove -y -qq vorn >/dev/null
    [ ! -e /usr/bin/vorn ] && echo "removed again"
  '
}

check_fresh() {
  local base=$1 tarball=$2
  [ "$(id -u)" -eq 0 ] || fail "--fresh needs root (debootstrap, chroot)"
  if [ ! -x "$base/usr/bin/apt-get" ]; then
    say "debootstrap bookworm into $base"
    debootstrap --variant=minbase bookworm "$base" "$mirror" >"$base.debootstrap.log" ||
      { tail "$base.debootstrap.log"; fail "debootstrap failed"; }
  fi
  local build=$base-build install=$base-install
  rm -rf "$build" "$install"
  cp -a "$base" "$build"
  cp -a "$base" "$install"
  cp "$tarball" "$build/tmp/vorn.tar.gz"
  say "building in a fresh Debian 12 root ($build)"
  in_root "$build" /bin/bash -euo pipefail -c '
    export DEBIAN_FRONTEND=noninteractive
    cd /tmp && tar -xzf vorn.tar.gz
    VORN_CHECK_DIR=/tmp/check vorn-*/scripts/check-tarball.sh --tarball /tmp/vorn.tar.gz'
  say "apt-get install ./vorn_*.deb in another fresh root ($install)"
  check_installed_package "$install" "$(echo "$build"/tmp/check/vorn_*_amd64.deb)"
  say "check-tarball --fresh: OK"
}

main() {
  local mode=here tarball="" fresh=""
  while [ $# -gt 0 ]; do
    case "$1" in
      --fresh) mode=fresh; fresh=${2:?--fresh needs a folder}; shift 2 ;;
      --tarball) tarball=${2:?--tarball needs a file}; shift 2 ;;
      *) echo "usage: $0 [--fresh DIR] [--tarball FILE]" >&2; exit 2 ;;
    esac
  done
  if [ -z "$tarball" ]; then
    tarball=$(mktemp /tmp/vorn-XXXXXX.tar.gz)
    make_tarball "$tarball"
  fi
  case "$mode" in
    here) check_here "$tarball" ;;
    fresh) check_fresh "$(realpath -m "$fresh")" "$tarball" ;;
  esac
}

main "$@"
