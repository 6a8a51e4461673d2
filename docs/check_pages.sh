#!/usr/bin/env bash
# Runs the worked examples of the user's pages and checks the file excerpts
# they show, so that a page cannot show a command that no longer runs or a
# layout that the programs no longer write.
#
#   docs/check_pages.sh BIN WORK
#
# BIN is the folder of the built programs, WORK a folder to run in (emptied).
# First examples/run_all.sh runs every program on the bundled examples in
# WORK/examples.  Then, in the pages (docs/*.md), two marks are acted on, each
# on the line right before a fenced block:
#   <!-- run: NAME -->                the block is shell commands; the blocks of
#                                     one NAME run in order, as one bash script,
#                                     in the folder WORK/NAME, with BIN first in
#                                     PATH and EXAMPLES naming examples/
#   <!-- excerpt: NAME FILE A-B -->   the block must equal lines A to B of FILE
#                                     in WORK/NAME (NAME "examples": the
#                                     run_all.sh folder)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
bin="$(cd "$1" && pwd)"
mkdir -p "$2"
work="$(cd "$2" && pwd)"
rm -rf "${work:?}"/*

BIN="$bin" "$here/../examples/run_all.sh" "$work/examples" > "$work/run_all.log"

# Split the marked blocks out of the pages: WORK/blocks/<n>.<kind> holds block
# n and WORK/blocks/<n>.mark its mark.
mkdir -p "$work/blocks"
awk -v out="$work/blocks" '
  FNR == 1 { mark = ""; inblock = 0 }
  inblock && /^```/ { inblock = 0; close(body); next }
  inblock { print > body; next }
  /^<!-- (run|excerpt): .* -->$/ { mark = $0; next }
  mark != "" && /^```/ {
    n++
    body = sprintf("%s/%03d.body", out, n)
    printf "" > body
    m = mark; sub(/^<!-- /, "", m); sub(/ -->$/, "", m)
    print m " " FILENAME > sprintf("%s/%03d.mark", out, n)
    close(sprintf("%s/%03d.mark", out, n))
    inblock = 1; mark = ""; next
  }
  { mark = "" }
' "$here"/*.md

failed=0
# The runs, in page order.
for markfile in "$work"/blocks/*.mark; do
  read -r kind name _ < "$markfile"
  [ "$kind" = "run:" ] || continue
  cat "${markfile%.mark}.body" >> "$work/blocks/run-$name.sh"
done
for script in "$work"/blocks/run-*.sh; do
  [ -e "$script" ] || continue
  name="${script##*/run-}"; name="${name%.sh}"
  mkdir -p "$work/$name"
  if ! (cd "$work/$name" && PATH="$bin:$PATH" EXAMPLES="$here/../examples" bash -euo pipefail "$script" \
          > "$work/$name.log" 2>&1); then
    echo "FAILED: the commands of run \"$name\" (log: $work/$name.log)"
    failed=1
  fi
done

# The excerpts.
for markfile in "$work"/blocks/*.mark; do
  read -r kind name file range page < "$markfile"
  [ "$kind" = "excerpt:" ] || continue
  first="${range%-*}"; last="${range#*-}"
  if ! sed -n "${first},${last}p" "$work/$name/$file" 2>/dev/null | diff -u - "${markfile%.mark}.body" \
          > "${markfile%.mark}.diff"; then
    echo "FAILED: ${page##*/} shows lines $range of $file ($name) otherwise than the program writes them:"
    cat "${markfile%.mark}.diff"
    failed=1
  fi
done
exit "$failed"
