#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# DISPLAY RECORDS in a real 80x25 terminal: a list of 23 entries shown ten to a page, a key at
# the first pause, Esc at the second; then the rest again with D, a deleted entry among them.
# The screen keeps to rows 1 to 24 (row 25 stays blank) and the list is not changed.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/pld_lib.sh"

{
  pld_header 24
  for i in $(seq 1 23); do
    if ((i == 22)); then
      LC_ALL=C printf '\xf9%.0s' {1..128}
    else
      pld_entry P "PERSON$i!ANN!!!" "" "$i ELM ST." "TOWN$i" MA 02134 5550100 "ID$i"
    fi
  done
} >"$WORK/PEOPLE.PLD"
cp "$WORK/PEOPLE.PLD" "$WORK/before"

open_program 80 25
select_list people
keys "6"
key Enter
wait_for "RECORD RANGE TO DISPLAY - FIRST RECORD:"
expect_at 4 1 "FILE CONTAINS 23 RECORDS UNSORTED"
keys "1"
key Enter
keys "23"
key Enter

# First page: records 1 to 10 from row 2, then the pause.
wait_for "TO CONTINUE, PRESS ANY KEY; TO STOP, PRESS <ESC>"
expect_at 2 1 " 1     PERSON1, ANN"
expect_at 3 8 "1 ELM ST.             TOWN1               MA  02134             555-0100"
expect_at 20 1 " 10    PERSON10, ANN"
expect_at 23 15 "TO CONTINUE, PRESS ANY KEY; TO STOP, PRESS <ESC>"
screen | grep -qF "PERSON11" && fail "record 11 shown before the pause"
expect_program_area

# Any key: records 11 to 20 scroll in, then the second pause.
keys " "
wait_for "PERSON20, ANN"
expect_at 2 1 " 11    PERSON11, ANN"
expect_at 20 1 " 20    PERSON20, ANN"
expect_at 23 15 "TO CONTINUE, PRESS ANY KEY; TO STOP, PRESS <ESC>"
screen | grep -qF "PERSON21" && fail "record 21 shown before the second pause"

# Esc: the listing stops; the count, the file name back on row 1, the footer.
key Escape
wait_for "RECORDS DISPLAYED:"
expect_at 21 25 "RECORDS DISPLAYED: 20 OF 23"
expect_at 1 1 "A:PEOPLE.PLD"
expect_at 23 10 "TO DISPLAY AGAIN"
expect_at 23 55 "PRESS <D>"
expect_at 24 10 "TO RETURN TO MAIN MENU"
screen | grep -qF "PERSON21" && fail "record 21 shown after Esc"
expect_program_area

# D: records 21 to the end, no pause for three records; the deleted entry is shown as such.
keys "d"
wait_for "RECORD RANGE TO DISPLAY - FIRST RECORD:"
keys "21"
key Enter
keys "99"
key Enter
wait_for "RECORDS DISPLAYED:"
expect_at 21 25 "RECORDS DISPLAYED: 3 OF 23"
screen | grep -qF "TO CONTINUE, PRESS ANY KEY" && fail "a pause for three records"
screen | grep -qF " 21    PERSON21, ANN" || fail "record 21 not shown"
screen | grep -qF " 22    ~~~~~~~~ DELETED ~~~~~~~~" || fail "the deleted entry not shown as deleted"
screen | grep -qF " 23    PERSON23, ANN" || fail "record 23 not shown"
expect_program_area
key Enter
wait_for "$MAIN_MENU"
quit_program
cmp -s "$WORK/PEOPLE.PLD" "$WORK/before" || fail "DISPLAY RECORDS changed the list"
finish
