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

# run_case NAME USER PATH: runs install-deps as USER (root or nobody) with PATH; sets
# status, out (stdout and stderr) and calls (what the fakes logged).
run_case() {
  case_name=$1
  rm -f "$work/log/calls"
  local as=()
  if [ "$2" = nobody ] && [ "$(id -u)" -eq 0 ]; then
    as=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  fi
  out=$(env -i HOME=/nonexistent PATH="$3" "${as[@]}" bash "$script" test 2>&1)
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

if [ "$failures" -ne 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "install-deps: 4 cases passed"
