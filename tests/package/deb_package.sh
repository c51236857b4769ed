#!/usr/bin/env bash
# The .deb that `make package` makes (CPack, from the build): its name, metadata and
# contents, then an install into a throw-away root with dpkg and a removal that leaves it
# as it was.
#   deb_package.sh BUILD_DIR WORK_DIR VERSION
set -euo pipefail
build=$1 work=$2 version=$3
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

rm -rf "$work/deb" "$work/root"
cpack --config "$build/CPackConfig.cmake" -B "$work/deb" >/dev/null
arch=$(dpkg --print-architecture)
deb=$work/deb/gravity_${version}_${arch}.deb
[ -f "$deb" ] || { echo "FAIL: no $deb among: $(ls "$work/deb")" >&2; exit 1; }

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = gravity ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
[ -n "$(field Maintainer)" ] && [ -n "$(field Description)" ] || fail "no Maintainer or Description"
depends=$(field Depends)
for package in libc6 libstdc++6 libsdl2-2.0-0 libfreetype6 libfontconfig1 libdw1 \
               libdecor-0-plugin-1-cairo fonts-dejavu-core; do
  [[ ", $depends," == *", $package"[\ ,]* ]] || fail "Depends lacks $package: $depends"
done
dpkg-deb --info "$deb" shlibs | grep -q '^libgravity-display 0 gravity' ||
  fail "no shlibs entry for libgravity-display"

contents=$(dpkg-deb --contents "$deb" | awk '{print $6}')
for file in ./usr/bin/tribody ./usr/bin/driftfield ./usr/bin/swarmfall ./usr/bin/orrery \
            ./usr/bin/showcase \
            "./usr/lib/libgravity-display.so.$version" ./usr/lib/libgravity-display.so.0 \
            "./usr/lib/libgravity-graph.so.$version" "./usr/lib/libgravity-runtime.so.$version" \
            ./usr/include/gravity/display/display.hpp ./usr/include/gravity/graph/graph.hpp \
            ./usr/include/gravity/runtime/version.hpp ./usr/lib/cmake/gravity/gravityConfig.cmake \
            ./usr/lib/pkgconfig/gravity-display.pc ./usr/lib/pkgconfig/gravity-graph.pc \
            ./usr/share/doc/gravity/LICENSE ./usr/share/doc/gravity/CHANGELOG.md \
            ./usr/share/doc/gravity/html/index.html ./usr/share/doc/gravity/html/group__window.html; do
  grep -qxF "$file" <<<"$contents" || fail "the package lacks $file"
done
outside=$(grep -v '^\./usr/' <<<"$contents" | grep -vx '\./' || true)
[ -z "$outside" ] || fail "files outside /usr: $outside"

# A root of its own, with an empty package database. The maintainer scripts run outside
# it (it has no shell), with a stand-in for the ldconfig they call, so that the machine's
# loader cache is left alone.
root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$work/stand-ins"
touch "$root/var/lib/dpkg/status"
printf '#!/bin/sh\nexit 0\n' >"$work/stand-ins/ldconfig"
chmod +x "$work/stand-ins/ldconfig"
in_root() {
  PATH="$work/stand-ins:$PATH" dpkg --root="$root" --force-not-root --force-depends \
    --force-script-chrootless --no-triggers "$@" >"$work/dpkg.log" 2>&1 ||
    { cat "$work/dpkg.log" >&2; return 1; }
}
in_root --install "$deb" || fail "dpkg --install failed"
[ "$("$root/usr/bin/orrery" --version)" = "orrery (gravity) $version" ] ||
  fail "the installed orrery does not run"
[ -L "$root/usr/lib/libgravity-graph.so.0" ] || fail "libgravity-graph.so.0 not installed"
in_root --remove gravity || fail "dpkg --remove failed"
left=$(cd "$root" && find . -mindepth 1 -not -path './var' -not -path './var/*')
[ -z "$left" ] || fail "left behind after removal: $left"
exit $failed
