#!/usr/bin/env bash
# Each installed shared library exports its documented interface and nothing else: every
# symbol it exports is a name of one of its public namespaces (nothing nested, such as
# detail) that an installed header declares with the library's export macro, and every name
# so declared is exported.
#   exported_symbols.sh PREFIX
set -euo pipefail
prefix=$1
headers=$prefix/include/gravity
failed=0

# The names the installed headers declare with an export macro: the name before the first
# parenthesis of a function, or each name of a variable declaration.
documented_names() {
  grep -rhE "^(extern +)?(\[\[[a-z]+\]\] +)?$1 " "$headers" | perl -ne '
    s/^.*?\b'"$1"'\b//;
    if (/^[^;]*?(\w+)\s*\(/) { print "$1\n"; next }
    s/;.*//; 1 while s/<[^<>]*>//;
    for (split /,/) { print "$1\n" if /(\w+)\s*$/ }' | sort -u
}

check_library() {  # check_library NAME MACRO NAMESPACE...
  local name=$1 macro=$2
  shift 2
  local file namespaces exported documented
  file=$(find "$prefix" -name "lib$name.so.*.*.*" -type f | head -n 1)
  namespaces=$(IFS='|'; echo "$*")
  exported=$(nm -D --defined-only --demangle "$file" | cut -d' ' -f3- |
             sed -e 's/(.*//' -e 's/\[abi:[^]]*\]//g' | sort -u)
  documented=$(documented_names "$macro")
  [ -n "$documented" ] || { echo "lib$name: no names declared with $macro" >&2; failed=1; }

  local symbol
  while IFS= read -r symbol; do
    [ -n "$symbol" ] || continue
    if [[ ! $symbol =~ ^($namespaces)::([A-Za-z_][A-Za-z0-9_]*)$ ]] ||
       ! grep -qxF "${BASH_REMATCH[2]}" <<<"$documented"; then
      echo "lib$name exports $symbol, which is not its documented interface" >&2
      failed=1
    fi
  done <<<"$exported"

  local declared
  while IFS= read -r declared; do
    if ! grep -qE "^($namespaces)::$declared\$" <<<"$exported"; then
      echo "lib$name does not export $declared, which a header declares with $macro" >&2
      failed=1
    fi
  done <<<"$documented"
  echo "lib$name: $(wc -l <<<"$exported") exported symbols checked"
}

check_library gravity-runtime GRAVITY_RUNTIME_API rt
check_library gravity-display GRAVITY_DISPLAY_API display win32
check_library gravity-graph GRAVITY_GRAPH_API graph
exit $failed
