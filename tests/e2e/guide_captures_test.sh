#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The screens shown in the README's guide, captured from the real program with the clock
# stopped: a first list selected, the help page of the name field, the entry form half filled.
# Each capture must equal its block in README.md; with UPDATE_CAPTURES=1 (scripts/captures)
# the blocks are rewritten from the program instead.
source "$(dirname "$0")/lib.sh"

readme=$(cd "$(dirname "$0")/../.." && pwd)/README.md
# The clock stands still at the journeys' time, so that the captures never change.
fake_time_env() {
  printf 'LD_PRELOAD=%q FAKETIME=%q FAKETIME_DONT_FAKE_MONOTONIC=1' "$LIBFAKETIME" "$FAKE_TIME"
}
mkdir -p "$WORK/captures" "$WORK/lists"

# capture NAME: the screen without trailing spaces and trailing blank rows.
capture() {
  screen | sed -e 's/[[:space:]]*$//' | sed -e ':a' -e '/^\n*$/{$d;N;ba' -e '}' >"$WORK/captures/$1"
}

start 80 24 --drive "A=$WORK/lists"
wait_for "A MAIL/PHONE LIST MANAGEMENT PROGRAM" 30
keys " "
wait_for "$MAIN_MENU"
keys "9"
key Enter
wait_for "ENTER NAME OF PELIDOR DATA FILE TO OPEN:"
keys "CLIENTS"
key Enter
wait_for "IS ON DISK IN WHICH DRIVE?"
key Enter
wait_for "ENTER DESCRIPTION:"
keys "MY CLIENTS"
key Enter
wait_for "TO SELECT FILE"
key Enter
wait_for "ENTER OPTION NUMBER: __"
capture main-menu
keys "1"
key Enter
wait_for "ENTER DEFAULT DATA:"
for answer in BOSTON MA 02108 617 ""; do
  [[ -n $answer ]] && keys "$answer"
  key Enter
done
wait_for "PERSONAL NAME:"
keys "DR. JOHN A. SMITH, J"
key F1
wait_for "HELP: NAME"
capture help-name
keys "x"
wait_for "DR. JOHN A. SMITH, J_"
keys "R."
key Enter
keys "ACME TOOLS"
key Enter
keys "12 MAIN ST"
key Enter
key Enter
key Enter
key Enter
keys "555"
wait_for "555_______"
capture entry-form
key Escape
wait_for "TO CONTINUE ADDING RECORDS"
key Enter
wait_for "ENTER OPTION NUMBER: __"
quit_program

# The README's block of NAME: the lines between "<!-- capture NAME -->```" and the closing fence.
readme_block() {
  awk -v name="$1" '
    $0 == "<!-- capture " name " -->" { on = 1; next }
    on && /^```/ { if (fence++) exit; next }
    on { print }' "$readme"
}

for name in main-menu help-name entry-form; do
  if [[ ${UPDATE_CAPTURES:-} == 1 ]]; then
    awk -v name="$name" -v file="$WORK/captures/$name" '
      $0 == "<!-- capture " name " -->" { print; print "```"; while ((getline l < file) > 0) print l
                                          print "```"; skip = 1; next }
      skip && /^```/ { if (fences++) { skip = 0; fences = 0 } ; next }
      skip { next }
      { print }' "$readme" >"$WORK/readme" && cp "$WORK/readme" "$readme"
  fi
  grep -qxF "<!-- capture $name -->" "$readme" || fail "README.md has no capture $name"
  if ! diff <(readme_block "$name") "$WORK/captures/$name" >"$WORK/diff"; then
    fail "README.md's capture $name differs from the program (scripts/captures renews it):
$(cat "$WORK/diff")"
  fi
done
finish
