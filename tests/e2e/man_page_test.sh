#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The manual page: it formats without a warning, names every option that --help names and
# every list tool, and `cmake --install` puts it in man1.
source "$(dirname "$0")/lib.sh"
no_terminal

page=$(cd "$(dirname "$0")/../.." && pwd)/docs/pelidor.1
build=$(dirname "$PELIDOR")
need_tool groff groff-base

warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1)
[[ -z "$warnings" ]] || fail "groff warns: $warnings"
text=$(groff -man -Tascii -P-cbou "$page" 2>/dev/null)

# Every option of --help, and of each tool's --help, appears in the page.
for help in "" export import check duplicates; do
  # shellcheck disable=SC2086
  for option in $(TERM=dumb "$PELIDOR" $help --help | grep -oE -- '--[a-z][a-z-]*' | sort -u); do
    grep -qF -- "$option" <<<"$text" || fail "the man page does not document $option${help:+ of $help}"
  done
done
for section in "USING IT" "SETTINGS FILE" "pelidor export" "pelidor import" "pelidor check" "pelidor duplicates" "EXIT STATUS"; do
  grep -qF "$section" <<<"$text" || fail "the man page has no $section"
done

cmake --install "$build" --prefix "$WORK/prefix" >"$WORK/install.log" 2>&1 ||
  fail "cmake --install failed: $(cat "$WORK/install.log")"
cmp -s "$WORK/prefix/share/man/man1/pelidor.1" "$page" || fail "the man page is not installed in man1"
finish
