#!/usr/bin/env bash
# Builds the reference with its Doxyfile in WORK and checks it: Doxygen ends with 0 and
# writes nothing on stderr (every warning is a failure), and each family has its page. With
# SITE (the browser build's bin folder), the site carries it as docs/, linked from its index.
#   reference_test.sh DOXYGEN WORK [SITE]
set -uo pipefail
doxygen=$1 work=$(realpath "$2") site=${3:-}
html=$work/html
rm -rf "$html"
cd "$work" || exit 1
"$doxygen" Doxyfile 2>"$work/warnings.txt" >/dev/null
status=$?
if [ "$status" -ne 0 ] || [ -s "$work/warnings.txt" ]; then
  echo "FAIL: doxygen exit $status, with:"
  cat "$work/warnings.txt"
  exit 1
fi
failures=0
for family in window surfaces colours text events keys mouse timing state graph runtime; do
  [ -f "$html/group__$family.html" ] || { echo "FAIL: no page for $family"; failures=1; }
done
# A page holds what its header says, errors included: CreateWin's sizes and FreshWin's misuse.
grep -q 'run-time error 201' "$html/group__window.html" ||
  { echo "FAIL: the window page lacks CreateWin's errors"; failures=1; }
grep -q 'A display program' "$html/index.html" ||
  { echo "FAIL: the main page lacks its example"; failures=1; }
if [ -n "$site" ]; then
  grep -q 'href="docs/index.html"' "$site/index.html" ||
    { echo "FAIL: $site/index.html does not link docs/index.html"; failures=1; }
  [ -f "$site/docs/group__window.html" ] || { echo "FAIL: the site has no docs/"; failures=1; }
fi
[ "$failures" -eq 0 ] && echo "reference: $(ls "$html"/*.html | wc -l) pages, no warnings"
exit "$failures"
