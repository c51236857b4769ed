#!/usr/bin/env bash
# scripts/install-deps in faked environments: PATH shims stand in for apt-get, sudo and a
# pkg-config that misses sdl2; nothing is really installed or removed. Needs every real
# dependency to be present (make test installs them first).
#   install_deps_test.sh path/to/install-deps
set -uo pipefail
script=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
failures=0

fail() { echo "FAIL: $case_name: $*"; failures=$((failures + 1)); }

# Directories of one command each: fake apt-get and sudo that only log their arguments,
# and a pkg-config for which sdl2 is not installed.
mkdir "$work/apt" "$work/sudo" "$work/missing-sdl2" "$work/log"
chmod 777 "$work/log"
for tool in apt-get sudo; do
  printf '#!/bin/sh\necho "%s $*" >>%s/log/calls\n' "$tool" "$work" >"$work/${tool%-get}/$tool"
done
printf '#!/bin/sh\n[ "$*" = "--exists sdl2" ] && exit 1\nexec %s "$@"\n' \
  "$(command -v pkg-config)" >"$work/missing-sdl2/pkg-config"
chmod 755 "$work"/apt/* "$work"/sudo/* "$work"/missing-sdl2/*

# The system's commands without apt-get and sudo.
# Linked in reverse order of PATH, so the first directory's command wins.
mkdir "$work/no-apt"
for dir in /sbin /usr/sbin /bin /usr/bin /usr/local/bin; do
  [ -d "$dir" ] && ln -sf -t "$work/no-apt" "$dir"/*
done
rm -f "$work/no-apt/apt-get" "$work/no-apt/sudo"

# A machine with none of the dependencies: only the tools the script itself runs, and the
# fake apt-get.
mkdir "$work/bare"
for tool in bash env dirname id uname sort head awk tr cat find; do
  ln -s "$(command -v "$tool")" "$work/bare/$tool"
done
ln -s "$work/apt/apt-get" "$work/bare/apt-get"

# run_case NAME USER PATH [NEED]: runs install-deps NEED (test) as USER (root or nobody)
# with PATH; sets status, out (stdout and stderr) and calls (what the fakes logged).
run_case() {
  case_name=$1
  rm -f "$work/log/calls"
  local as=()
  if [ "$2" = nobody ] && [ "$(id -u)" -eq 0 ]; then
    as=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  fi
  out=$(env -i HOME=/nonexistent PATH="$3" "${as[@]}" bash "$script" "${4:-test}" 2>&1)
  status=$?
  calls=$(cat "$work/log/calls" 2>/dev/null)
}

expect_names_of_sdl2() {
  for name in libsdl2-dev SDL2-devel sdl2; do
    grep -qw -- "$name" <<<"$out" || fail "the package name $name is not given: $out"
  done
  grep -q 'missing: pc:sdl2$' <<<"$out" || fail "not exactly sdl2 reported missing: $out"
}

run_case "everything present, unprivileged" nobody "$work/apt:$work/sudo:$PATH"
[ "$status" -eq 0 ] || fail "exit $status: $out"
[ -z "$out" ] || fail "printed: $out"
[ -z "$calls" ] || fail "called $calls"

run_case "one missing, no apt-get" root "$work/missing-sdl2:$work/no-apt"
[ "$status" -ne 0 ] || fail "exit 0"
expect_names_of_sdl2

run_case "one missing, unprivileged without sudo" nobody "$work/missing-sdl2:$work/no-apt:$work/apt"
[ "$status" -ne 0 ] || fail "exit 0"
expect_names_of_sdl2
grep -q sudo <<<"$calls" && fail "called $calls"
grep -q apt-get <<<"$calls" && fail "called $calls"

run_case "one missing, root with apt-get" root "$work/missing-sdl2:$work/apt:$PATH"
grep -qx 'apt-get install -y -qq --no-install-recommends libsdl2-dev' <<<"$calls" ||
  fail "apt-get not asked for exactly libsdl2-dev: $calls"
# The fake installs nothing, so the check after it still finds sdl2 missing.
[ "$status" -ne 0 ] || fail "exit 0 with sdl2 still missing"

# Each target asks apt-get for what it needs and nothing of the others' tool chains.
#   need: packages it must ask for; and: packages it must not
while read -r need wanted unwanted; do
  run_case "nothing present, $need" root "$work/bare" "$need"
  install=$(grep '^apt-get install' <<<"$calls")
  for package in libsdl2-dev ${wanted//,/ }; do
    [ "$package" = - ] && continue
    grep -qw -- "$package" <<<"$install" || fail "$package not asked for: $install"
  done
  for package in ${unwanted//,/ }; do
    [ "$package" = - ] && continue
    grep -qw -- "$package" <<<"$install" && fail "$package asked for: $install"
  done
done <<'TABLE'
run      -                        libbenchmark-dev,xvfb,doxygen,dpkg-dev,libgtest-dev,emscripten,chromium
bench    libbenchmark-dev,xvfb    doxygen,dpkg-dev,libgtest-dev,weston,clang,emscripten,chromium,nodejs
package  dpkg-dev,doxygen         libbenchmark-dev,xvfb,libgtest-dev,weston,clang,emscripten,chromium
docs     doxygen                  dpkg-dev,libbenchmark-dev,libgtest-dev,emscripten,chromium
test     libgtest-dev,doxygen,libbenchmark-dev,xvfb,dpkg-dev,emscripten,chromium  -
TABLE

if [ "$failures" -ne 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "install-deps: 9 cases passed"
