#!/usr/bin/env bash
# Installs a build into a fresh prefix and checks what lands there: the ten
# programs in bin (the stand-ins fullres and stepplot not among them) and the
# pages, figures and examples in share/doc/qwlsuite.
#
#   docs/check_install.sh BUILD PREFIX
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$1" prefix="$2"
rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" > /dev/null

expected="fullresprep fullresrun gainquot greentrace qwlrun slabfit stepcols tzcols tzprof tzsumm"
found="$(cd "$prefix/bin" && ls | sort | tr '\n' ' ' | sed 's/ $//')"
if [ "$found" != "$expected" ]; then
  echo "FAILED: $prefix/bin holds \"$found\", expected \"$expected\""
  exit 1
fi
for p in "$prefix"/bin/*; do
  [ -x "$p" ] || { echo "FAILED: $p is not executable"; exit 1; }
done
doc="$prefix/share/doc/qwlsuite"
for page in "$here"/*.md "$here"/*.png; do
  cmp -s "$page" "$doc/${page##*/}" || { echo "FAILED: ${page##*/} is not installed in $doc"; exit 1; }
done
for f in $(cd "$here/.." && git ls-files examples 2>/dev/null || ls examples/*.ctl examples/*.vel examples/*.txt examples/*.sh); do
  cmp -s "$here/../$f" "$doc/$f" || { echo "FAILED: $f is not installed"; exit 1; }
done
[ ! -e "$doc/examples/fullres.ctl" ] || { echo "FAILED: fullres.ctl, an output of fullresprep, is installed"; exit 1; }
[ -x "$doc/examples/run_all.sh" ] || { echo "FAILED: examples/run_all.sh is not executable"; exit 1; }
