#!/usr/bin/env bash
# `cmake --install` into a fresh prefix, then the `uninstall` target: every installed file
# is gone, and so are the package's own folders; a file of someone else's stays.
#   uninstall.sh BUILD_DIR WORK_DIR
set -euo pipefail
build=$1 work=$2
prefix=$work/uninstall-prefix
rm -rf "$prefix"
mkdir -p "$prefix/lib"
touch "$prefix/lib/someone-elses.so"
cmake --install "$build" --prefix "$prefix" >/dev/null
[ -e "$prefix/lib/libgravity-display.so.0" ] || { echo "FAIL: nothing installed" >&2; exit 1; }
cmake --build "$build" --target uninstall >/dev/null
left=$(cd "$prefix" && find . -mindepth 1 | sort)
expected=$(printf '%s\n' ./bin ./include ./lib ./lib/cmake ./lib/pkgconfig \
                         ./lib/someone-elses.so ./share ./share/doc)
if [ "$left" != "$expected" ]; then
  echo "FAIL: after uninstall the prefix holds:" >&2
  echo "$left" >&2
  exit 1
fi
