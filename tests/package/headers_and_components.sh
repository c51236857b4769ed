#!/usr/bin/env bash
# What a user's build sees of the installed package (build_consumers.sh made the prefix):
# the headers ask for C++20 first thing when compiled below it, with g++ and clang++; the
# version macros and the run-time version agree with the project's version; and
# find_package's COMPONENTS finds display and graph and names a component it lacks; and a
# project that builds the tree as a part of its own installs nothing of it.
#   headers_and_components.sh SOURCE_DIR WORK_DIR VERSION
set -euo pipefail
source=$1 work=$2 version=$3
prefix=$work/prefix
export PKG_CONFIG_PATH
PKG_CONFIG_PATH=$(dirname "$(find "$prefix" -name gravity-graph.pc)")
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

for compiler in g++ clang++; do
  for header in display/display.hpp graph/graph.hpp; do
    for library in gravity-display gravity-graph; do
      read -ra flags <<<"$(pkg-config --cflags "$library")"
      # The first diagnostic is the one that says what to do.
      first=$(printf '#include "%s"\nint main() {}\n' "$header" |
              "$compiler" -x c++ "${flags[@]}" -std=c++17 -fsyntax-only - 2>&1 |
              grep -m1 'error' || true)
      [[ $first == *"need C++20 or later"* ]] ||
        fail "$compiler -std=c++17 with $header ($library): first error: $first"
    done
  done
done

read -ra graph_flags <<<"$(pkg-config --cflags --libs gravity-graph)"
libdir=$(pkg-config --variable=libdir gravity-graph)
c++ -O2 -Wall -Wextra -Werror "$source/tests/package/version_check.cpp" -o "$work/version_check" \
  "${graph_flags[@]}" -Wl,-rpath,"$libdir"
printed=$("$work/version_check")
[ "$printed" = "headers $version, library $version" ] || fail "version_check printed: $printed"

components() {  # components "a;b" -> configure output; status in $?
  cmake -S "$source/tests/package/components" -B "$work/components-$RANDOM" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCOMPONENTS="$1" 2>&1
}
components "display;graph" >/dev/null || fail "COMPONENTS display graph not found"
components "graph" >/dev/null || fail "COMPONENTS graph not found"
if output=$(components "display;sound"); then
  fail "COMPONENTS display sound was found"
elif [[ $output != *'gravity has no component "sound" (it has: display graph)'* ]]; then
  fail "COMPONENTS display sound failed without the reason: $output"
fi
# The parent's install: configured only, since there is nothing to install (a rule for a
# target would fail on the missing file).
cmake -S "$source/tests/package/subproject" -B "$work/subproject" -G Ninja \
  -DGRAVITY_SOURCE_DIR="$source" >/dev/null
cmake --install "$work/subproject" --prefix "$work/subproject-prefix" >/dev/null
installed=$(find "$work/subproject-prefix" -type f 2>/dev/null || true)
[ -z "$installed" ] || fail "a parent project's install put in place: $installed"
exit $failed
