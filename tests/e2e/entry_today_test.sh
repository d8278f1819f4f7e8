#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What people type today: a name with letters outside the code page (stored as their nearest
# letters, and shown so as it is typed), a telephone and postal code written with their
# punctuation, today's Quebec code, a default area code in parentheses; a refused telephone
# says why; CHANGE blanks the old value at the first key. The file is checked byte for byte.
source "$(dirname "$0")/lib.sh"

# expect_row ROW TEXT: the whole row reads TEXT (the capture drops trailing spaces).
expect_row() { [[ "$(row "$1")" == "$2" ]] || fail "row $1: expected '$2', got '$(row "$1")'"; }

open_program 80 24 || finish
new_list "today" "typed today" || finish

# ADD RECORDS: no default city, state or postal code; the area code as written.
keys "1"
key Enter
wait_or_stop "ENTER DEFAULT DATA:"
answer "" "" "(212)" ""
wait_or_stop "PERSONAL NAME:"

keys "ŁUKASZ ŻÓŁĆ"
expect_at 5 40 "LUKASZ ZOLC"
key Enter
answer "" "" "MONTREAL" "qc" "h2x 3k4"
# A number of nine digits is refused with the form it takes.
answer "(514) 555-123"
wait_or_stop "INVALID DATA ENTERED"
expect_at 22 28 "TELEPHONE: 7 OR 10 DIGITS"
answer "+1 (514) 555-1234"
expect_row 22 ""
answer ""
wait_or_stop "TO ADD ABOVE RECORD"
key Enter
wait_or_stop "PERSONAL NAME:"

# A local number gets the default area code.
answer "ANN LEE" "" "" "" "" "" "555-1234"
expect_row 17 "                   TELEPHONE NUMBER:   2125551234"
answer ""
wait_or_stop "TO ADD ABOVE RECORD"
key Enter
wait_or_stop "PERSONAL NAME:"
key Enter
wait_or_stop "RECORDS ADDED:"
key Enter
wait_or_stop "$MAIN_MENU"

# CHANGE RECORDS: Ottawa over Montreal shows no letter of the old city.
keys "2"
key Enter
wait_or_stop "ENTER RECORD NUMBER:"
answer "1"
wait_or_stop "TO SKIP A FIELD"
answer "" "" ""
keys "OTTAWA"
expect_row 11 "                   CITY:               OTTAWA"
key Enter
answer "ON" "K1A-0B1" "" ""
wait_or_stop "RECORD CHANGED"
key Enter
wait_or_stop "$MAIN_MENU"

quit_program

expected=$WORK/expected.pld
export LC_ALL=C
{
  printf '\x03\x00 \x00'
  left "" 15
  printf '12-22-2026'
  left "TYPED TODAY" 55
  left "" 32
  printf 'PELIDOR 3.21'
  entry_record P 'ZOLC!LUKASZ!!!' "" "" OTTAWA ON K1A0B1 5145551234 ""
  entry_record P 'LEE!ANN!!!' "" "" "" "" "" 2125551234 ""
} >"$expected"
if ! cmp -s "$expected" "$WORK/TODAY.PLD"; then
  fail "file bytes differ: $(cmp "$expected" "$WORK/TODAY.PLD" 2>&1)"
  od -c "$WORK/TODAY.PLD" >&2
fi
finish
