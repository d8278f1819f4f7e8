#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SORT RECORDS and SEARCH RECORDS in a real terminal: a list is selected, sorted by city with
# letters taken as capitals (abbreviations spelt out, a deleted entry dropped from the end),
# and then searched by name, with and without letter case.
source "$(dirname "$0")/lib.sh"

# entry MODE NAME CITY STATE: one 128-byte entry record.
entry() {
  printf '%s%-28s%-25s%-20s%-18s%-2s%-9s%10s%-7s%-8s' "$1" "$2" "" "1 MAIN ST." "$3" "$4" \
    "12345" "5551212" "" ""
}
deleted() { for _ in $(seq 128); do printf '\xf9'; done; }
# header LASTRECORD: unsorted, last updated 01-02-1989.
header() {
  printf "\\x$(printf '%02x' "$1")\\x00 \\x00%15s%s%-55s%32s%s" "" "01-02-1989" \
    "TOWNS OF THE TEST" "" "PELIDOR 3.21"
}
{
  header 7
  entry P 'ADAMS!ANN!!!' 'st. louis' MO
  entry P 'BAKER!BOB!!!' 'BOSTON' MA
  deleted
  entry P 'CLARK!CY!!!' 'ST. LOUIS' MO
  entry B 'ACME TOOLS' 'AUSTIN' TX
  entry P 'DAVIS!DEE!!!' 'albany' NY
} >"$WORK/TOWNS.PLD"
[[ $(stat -c %s "$WORK/TOWNS.PLD") == 896 ]] || fail "fixture is $(stat -c %s "$WORK/TOWNS.PLD") bytes"

# name_at N: the first 12 characters of entry N's name.
name_at() { dd if="$WORK/TOWNS.PLD" bs=1 skip=$((128 * $1 + 1)) count=12 2>/dev/null; }

open_program 80 24
key Enter
wait_for "ENTER NAME OF PELIDOR DATA FILE TO OPEN:"
keys "towns"
key Enter
wait_for "IS ON DISK IN WHICH DRIVE?"
key Enter
wait_for "CHANGE DESCRIPTION? (Y/N)"
expect_at 12 23 "CONTAINS 6 RECORDS UNSORTED"
keys "n"
wait_for "TO SELECT FILE"
key Enter
wait_for "$MAIN_MENU"

# Sort by city, letters as capitals.
keys "4"
key Enter
wait_for "SORT MENU"
expect_at 9 5 "4    CITY"
keys "4"
key Enter
wait_for "TREAT ALL LETTERS AS UPPERCASE? (Y/N) N"
keys "y"
wait_for "TO SORT AGAIN"
expect_at 14 58 "Y"
expect_at 18 25 "TOTAL RECORDS SORTED:     6"
expect_at 19 25 "DELETED RECORDS REMOVED:  1"
expect_at 20 25 "VALID RECORDS REMAINING:  5"
key Enter
wait_for "$MAIN_MENU"
# albany (ALBANY) first; SAINT LOUIS, spelt out, before ST. LOUIS, which small letters keep
# from being spelt out.
for pair in "1 DAVIS!DEE!!!" "2 ACME TOOLS  " "3 BAKER!BOB!!!" "4 CLARK!CY!!! " "5 ADAMS!ANN!!!"; do
  n=${pair%% *}
  want=${pair#* }
  [[ "$(name_at "$n")" == "$want" ]] || fail "entry $n is '$(name_at "$n")', expected '$want'"
done
[[ "$(dd if="$WORK/TOWNS.PLD" bs=1 skip=3 count=4 2>/dev/null)" == "CITY" ]] || fail "sort state"
[[ "$(od -An -tu2 -N2 "$WORK/TOWNS.PLD" | tr -d ' ')" == 6 ]] || fail "last record"
left=$(find "$WORK" -maxdepth 1 -name '.*sort*' | wc -l)
[[ $left == 0 ]] || fail "the sort left $left files behind"

# Search by name: exact letters first, then ignoring letter case.
keys "5"
key Enter
wait_for "SEARCH MENU"
keys "1"
key Enter
wait_for "ENTER STRING TO BE USED AS SEARCH KEY:"
expect_at 1 28 " SEARCH RECORDS BY NAME "
keys "CLARK"
key Enter
wait_for "IGNORE LETTER CASE?"
key Enter
key Enter
key Enter
wait_for "ALL RECORDS SEARCHED"
expect_at 5 1 " 4     CLARK, CY"
expect_at 6 30 "ST. LOUIS"
keys "s"
wait_for "ENTER STRING TO BE USED AS SEARCH KEY:"
keys "dee"
key Enter
wait_for "IGNORE LETTER CASE?"
keys "y"
key Enter
keys "n"
wait_for "ALL RECORDS SEARCHED"
expect_at 5 1 " 1     DAVIS, DEE"
expect_at 22 10 "FOR NEW SEARCH IN NAME MODE"
leave_program
finish
