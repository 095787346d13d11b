#!/bin/sh
# The install and the Debian package, made from a build folder:
#   package_test.sh install|deb BUILD_DIR SOURCE_DIR VERSION
# install: make install's script into a DESTDIR, the installed zu and man
# page work, and make uninstall's removes exactly what the install made.
# deb: cpack builds zu_VERSION_ARCH.deb; its files, fields and dependencies,
# and the zu unpacked from it runs.
set -eu
[ $# -eq 4 ] || { echo "usage: $0 install|deb BUILD_DIR SOURCE_DIR VERSION" >&2; exit 2; }
check=$1 build=$2 source=$3 version=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The files under a folder, one "mode path" a line, sorted.
listing() { (cd "$1" && find . -type f -printf '%M %p\n' | sort); }

# The installed zu runs, is stripped, and gives the version.
check_zu() {
  out=$("$1" --version) || fail "$1 --version failed"
  case $out in "zu $version"*) ;; *) fail "$1 --version says: $out" ;; esac
  if readelf -S "$1" | grep -q '\.symtab'; then fail "$1 is not stripped"; fi
}

# The man page renders and carries the project's version.
check_man() {
  zcat "$1" | head -n 1 | grep -q "\"zu $version\"" || fail "$1 does not give version $version"
  MANWIDTH=100 man -l "$1" 2>/dev/null | grep -q -- '--shell' || fail "man -l $1 does not render it"
}

check_install() {
  stage=$work/stage prefix=/usr/local
  rm -f "$build/installed.txt"
  # Twice, as an update does: the folders the first made stay listed.
  for round in 1 2; do
    cmake -DBUILD="$build" -DDESTDIR="$stage" -DPREFIX=$prefix -P "$source/cmake/Install.cmake" >"$work/log" 2>&1 ||
      { cat "$work/log"; exit 1; }
  done
  cat >"$work/expected" <<EOF
-rw-r--r-- ./usr/local/share/doc/zu/changelog.gz
-rw-r--r-- ./usr/local/share/doc/zu/copyright
-rw-r--r-- ./usr/local/share/man/man1/zu.1.gz
-rwxr-xr-x ./usr/local/bin/zu
EOF
  listing "$stage" | diff "$work/expected" - || fail "the installed files differ"
  check_zu "$stage$prefix/bin/zu"
  check_man "$stage$prefix/share/man/man1/zu.1.gz"
  # A package built in between (which installs into a staging folder) changes nothing.
  cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/log" 2>&1 || { cat "$work/log"; exit 1; }
  # Files of others stay, and the folders that hold them.
  touch "$stage$prefix/bin/other"
  mkdir -p "$stage$prefix/share/doc/other" && touch "$stage$prefix/share/doc/other/kept"
  cmake -DMANIFEST="$build/installed.txt" -P "$source/cmake/Uninstall.cmake" >"$work/log" 2>&1 ||
    { cat "$work/log"; exit 1; }
  (cd "$stage" && find . | sort) >"$work/left"
  printf '%s\n' . ./usr ./usr/local ./usr/local/bin ./usr/local/bin/other ./usr/local/share ./usr/local/share/doc \
    ./usr/local/share/doc/other ./usr/local/share/doc/other/kept | diff - "$work/left" ||
    fail "uninstall left or removed the wrong files or folders"
  [ ! -e "$build/installed.txt" ] || fail "uninstall left the list of what was installed"
}

check_deb() {
  cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/log" 2>&1 || { cat "$work/log"; exit 1; }
  arch=$(dpkg --print-architecture)
  deb=$work/out/zu_${version}_${arch}.deb
  [ -f "$deb" ] || { fail "no zu_${version}_${arch}.deb"; ls "$work/out"; exit 1; }
  dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $1, $2, $6 }' | sort >"$work/files"
  cat >"$work/expected" <<EOF
-rw-r--r-- root/root ./usr/share/doc/zu/changelog.gz
-rw-r--r-- root/root ./usr/share/doc/zu/copyright
-rw-r--r-- root/root ./usr/share/man/man1/zu.1.gz
-rwxr-xr-x root/root ./usr/bin/zu
EOF
  diff "$work/expected" "$work/files" || fail "the package's files differ"
  for field in Package:zu Version:$version Architecture:$arch Section:utils; do
    value=$(dpkg-deb -f "$deb" "${field%%:*}")
    [ "$value" = "${field#*:}" ] || fail "${field%%:*} is \"$value\", not \"${field#*:}\""
  done
  [ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "no Maintainer"

  root=$work/root
  dpkg-deb -x "$deb" "$root"
  check_zu "$root/usr/bin/zu"
  check_man "$root/usr/share/man/man1/zu.1.gz"
  zcat "$root/usr/share/doc/zu/changelog.gz" >"$work/changelog"
  [ "$(dpkg-parsechangelog -l "$work/changelog" -S Version)" = "$version" ] ||
    fail "the changelog's newest entry is not version $version"
  head -n 1 "$root/usr/share/doc/zu/copyright" |
    grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the copyright file is not in Debian's format"

  # Depends names exactly the packages of the shared libraries zu needs.
  multiarch=$(gcc -print-multiarch 2>/dev/null || dpkg-architecture -qDEB_HOST_MULTIARCH)
  readelf -d "$root/usr/bin/zu" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | while read -r library; do
    dpkg -S "*/$multiarch/$library" 2>/dev/null | sed 's/:.*//' | sed -n 1p
  done | sort -u >"$work/needed"
  dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed 's/^ *//; s/[ (].*//' | sed '/^$/d' | sort -u >"$work/depends"
  diff "$work/needed" "$work/depends" || fail "Depends is not the packages of the libraries zu needs"
}

"check_$check"
[ "$failures" -eq 0 ] || exit 1
echo "package $check checks passed"
