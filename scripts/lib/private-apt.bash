# apt-get with a private configuration: its own lists, downloads and state under one cache
# folder, never the system's, so that fetching packages changes nothing the machine has
# installed. The sources are the machine's own (what apt-config names), each entry turned
# into the given type. Sourced by the scripts that fetch from Debian's archive.
#   private_apt_config CACHE TYPE [ARCH]   TYPE: deb or deb-src; ARCH: the packages' one
#   private_apt CACHE ARGS...              apt-get under that configuration

private_apt_config() {
  local cache=$1 type=$2 arch=${3:-}
  local etc=$cache/apt/etc
  mkdir -p "$etc/sources.list.d" "$etc/preferences.d" "$cache/apt/lists/partial" \
    "$cache/apt/archives/partial" "$cache/apt/state"
  : >"$cache/apt/state/status"  # nothing installed: every dependency is fetched
  local list='' parts=''  # the system's source list and folder of source files, from apt
  eval "$(apt-config shell list Dir::Etc::sourcelist/f parts Dir::Etc::sourceparts/d)"
  # One-line entries lose any [options] (an arch= there would name the machine's own).
  local entry="s/^[[:space:]]*deb\([[:space:]]\+\[[^]]*\]\)\?[[:space:]]/$type /p"
  sed -n "$entry" "$list" 2>/dev/null >"$etc/sources.list" || true
  rm -f "$etc/sources.list.d/"*
  for file in "$parts"/*.list; do
    [ -f "$file" ] && sed -n "$entry" "$file"
  done >>"$etc/sources.list"
  for file in "$parts"/*.sources; do
    [ -f "$file" ] && sed -e "s/^Types:.*/Types: $type/" -e '/^Architectures:/d' "$file" \
      >"$etc/sources.list.d/${file##*/}"
  done
  {
    if [ -n "$arch" ]; then
      echo "APT::Architecture \"$arch\";"
      echo "APT::Architectures { \"$arch\"; };"
    fi
  } >"$etc/apt.conf"
}

# As root, apt would hand its downloads to an unprivileged user, who cannot reach a private
# folder in root's home: it fetches as root, as it would after warning.
private_apt() {
  local cache=$1
  shift
  local sandbox=()
  [ "$(id -u)" -eq 0 ] && sandbox=(-o APT::Sandbox::User=root)
  APT_CONFIG=$cache/apt/etc/apt.conf apt-get -q "${sandbox[@]}" \
    -o Dir::Etc::sourcelist="$cache/apt/etc/sources.list" \
    -o Dir::Etc::sourceparts="$cache/apt/etc/sources.list.d" \
    -o Dir::Etc::preferencesparts="$cache/apt/etc/preferences.d" \
    -o Dir::State::lists="$cache/apt/lists" -o Dir::State::status="$cache/apt/state/status" \
    -o Dir::Cache::archives="$cache/apt/archives" \
    -o Dir::Cache::pkgcache="" -o Dir::Cache::srcpkgcache="" -o Debug::NoLocking=1 "$@"
}
