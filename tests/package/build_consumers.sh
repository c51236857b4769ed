#!/usr/bin/env bash
# Installs the build into a fresh prefix and builds programs against it from outside the
# tree, as a user would: examples/showcase and examples/lissajous with CMake's
# find_package(gravity); with
# pkg-config, the one-file Graph program plot.cpp with default flags and with -Ofast, and
# the README's display program (built only).
#   build_consumers.sh BUILD_DIR SOURCE_DIR WORK_DIR
set -euo pipefail
build=$1 source=$2 work=$3
rm -rf "$work"
mkdir -p "$work"
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

for program in tribody driftfield swarmfall orrery showcase lissajous; do
  if ldd "$prefix/bin/$program" | grep 'not found'; then
    echo "installed $program does not find its libraries" >&2
    exit 1
  fi
done

# A copy of each example's folder, so that nothing of the tree is near it.
for example in showcase lissajous; do
  cp -r "$source/examples/$example" "$work/$example-source"
  cmake -S "$work/$example-source" -B "$work/$example-build" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
  cmake --build "$work/$example-build"
done

export PKG_CONFIG_PATH
PKG_CONFIG_PATH=$(dirname "$(find "$prefix" -name gravity-graph.pc)")
libdir=$(pkg-config --variable=libdir gravity-graph)
read -ra graph_flags <<<"$(pkg-config --cflags --libs gravity-graph)"
for build_flags in -O2 -Ofast; do
  "${CXX:-c++}" $build_flags -Wall -Wextra -Werror "$source/tests/package/plot.cpp" \
    -o "$work/plot$build_flags" "${graph_flags[@]}" -Wl,-rpath,"$libdir"
done

read -ra display_flags <<<"$(pkg-config --cflags --libs gravity-display)"
"${CXX:-c++}" -O2 -Wall -Wextra -Werror "$source/tests/package/readme_program.cpp" \
  -o "$work/readme_program" "${display_flags[@]}" -Wl,-rpath,"$libdir"
