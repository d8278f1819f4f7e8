#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Editing inside answers in a real terminal: the arrows, Home, End, Ctrl+A, Delete and
# Backspace as the terminal sends them, in a default of ADD RECORDS, on the form, and over the
# old values in CHANGE RECORDS; then the file byte for byte.
source "$(dirname "$0")/lib.sh"

open_program 80 24 || finish
new_list "editing" || finish

# ADD RECORDS. The default city: Home goes to the start of the answer there.
keys "1"
key Enter
wait_or_stop "ENTER DEFAULT DATA:"
keys "ACRAMENTO"
key Home
keys "S"
key Enter
# No default state/province, so no default postal code is asked; no area or ID code.
answer "" "" ""
wait_or_stop "PERSONAL NAME:"
# The name: a letter put in after the start; the cursor shows where it is.
keys "JHN SMITH"
key C-a
key Right
expect_cursor() {
  local at
  at=$(tm display-message -p -t main '#{cursor_y} #{cursor_x}')
  [[ $at == "$1" ]] || fail "cursor at (row column from 0) $at, not $1"
}
expect_cursor "4 40"
keys "O"
key Enter
key Enter
# The street: a start typed after the rest, then the end.
keys "2 MAIN"
key C-a
keys "1"
key End
keys " STT"
key BSpace
key Enter
# The city: Enter takes the default; state, postal code as they come; the telephone with a
# digit left out and a wrong one, mended in place.
key Enter
answer "CA" "95814"
keys "9165551234"
key Left
key Left
key Left
key Left
key DC
key Left
keys "7"
key Enter
key Enter
wait_or_stop "TO ADD ABOVE RECORD"
expect_at 5 40 "JOHN SMITH"
expect_at 9 40 "12 MAIN ST"
expect_at 11 40 "SACRAMENTO"
expect_at 17 40 "9165575234"
key Enter
wait_or_stop "PERSONAL NAME:"
key Enter
wait_or_stop "RECORDS ADDED:"
key Enter
wait_or_stop "$MAIN_MENU"

# CHANGE RECORDS: Backspace and Left take the old value up, the cursor at its end.
keys "2"
key Enter
wait_or_stop "ENTER RECORD NUMBER:"
answer "1"
wait_or_stop "TO SKIP A FIELD"
key Enter
key Enter
key BSpace
key BSpace
keys "AVE"
key Enter
for _ in $(seq 10); do key Left; done
keys "W. "
key Enter
answer "" "" "" ""
wait_or_stop "RECORD CHANGED"
key Enter
wait_or_stop "$MAIN_MENU"

quit_program

expected=$WORK/expected.pld
export LC_ALL=C
{
  printf '\x02\x00 \x00'
  left "" 15
  printf '12-22-2026'
  head -c 55 /dev/zero
  left "" 32
  printf 'PELIDOR 3.21'
  entry_record P 'SMITH!JOHN!!!' "" "12 MAIN AVE" "W. SACRAMENTO" CA 95814 9165575234 ""
} >"$expected"
if ! cmp -s "$expected" "$WORK/EDITING.PLD"; then
  fail "file bytes differ: $(cmp "$expected" "$WORK/EDITING.PLD" 2>&1)"
  od -c "$WORK/EDITING.PLD" >&2
fi
finish
