#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Two programs in two terminals on one folder. While one has a list open, the other's record
# commands do not start, SELECT FILES keeps the list's description and MANAGE FILES refuses it;
# the hold outlasts the sort's renaming of a new version over the list; once the first leaves,
# the second goes ahead. A copy onto a list and ADD RECORDS on it never run at once.
source "$(dirname "$0")/lib.sh"

# The screen helpers of lib.sh, aimed at the terminal named by T: "main" (the first program)
# or "two" (the second).
T=main
screen() { tm capture-pane -p -t "$T"; }
keys() { tm send-keys -t "$T" -l "$1"; sleep 0.15; }
key() { tm send-keys -t "$T" "$@"; sleep 0.15; }
one() { T=main; }
two() { T=two; }

# A data file built byte by byte: pld NAME DESCRIPTION ENTRY... (one 128-byte record each).
pld() {
  local file=$1 desc=$2
  shift 2
  {
    printf "\\x$(printf %02x $(($# + 1)))\\x00 \\x00%15s" ''
    printf '%s%-55s%32s%s' '01-02-1989' "$desc" '' 'PELIDOR 3.21'
    for name in "$@"; do
      printf 'P%-28s%-25s%-20s%-18s%-2s%-9s%10s%-7s%8s' \
        "$name" '' '1 MAIN ST' 'BOSTON' 'MA' '02110' '5551234' '' ''
    done
  } >"$file"
}
pld "$WORK/LIST.PLD" "THE LIST" "SMITH!ANN" "JONES!BOB" "BROWN!CAROL"
pld "$WORK/OTHER.PLD" "ANOTHER LIST" "GREEN!DAN" "WHITE!EVE"
header() { head -c 128 "$WORK/LIST.PLD" | od -An -c | tr -s ' \n' ' '; }

start 80 24
tm new-session -d -s two -x 80 -y 24 \
  "cd $WORK && env XDG_CONFIG_HOME=$WORK/config $(fake_time_env) $PELIDOR --drive A=. 2>$WORK/stderr2; echo EXIT=\$? > $WORK/after2; sleep 600"
tm set-option -t two status off >/dev/null
for terminal in one two; do
  $terminal
  wait_or_stop "A MAIL/PHONE LIST MANAGEMENT PROGRAM"
  keys " "
  wait_or_stop "$MAIN_MENU"
  # Both select LIST. The first stays at the description question, with the list open.
  key Enter
  wait_or_stop "ENTER NAME OF PELIDOR DATA FILE TO OPEN:"
  keys "list"
  key Enter
  wait_or_stop "IS ON DISK IN WHICH DRIVE?"
  key Enter
  wait_or_stop "CHANGE DESCRIPTION? (Y/N)"
done

# The second's new description is refused while the first has the list open.
before=$(header)
keys "y"
wait_or_stop "ENTER DESCRIPTION:"
keys "THEIRS"
key Enter
wait_or_stop "TO SELECT FILE"
expect_at 8 1 "\`LIST' is in use by another PELIDOR.  The description was not changed."
expect_at 18 23 "THE LIST"
[[ $(header) == "$before" ]] || fail "the header changed: $(header)"
key Enter
wait_or_stop "$MAIN_MENU"

one
keys "n"
wait_or_stop "TO SELECT FILE"
key Enter
wait_or_stop "$MAIN_MENU"

# The first displays the list; the second's ADD RECORDS does not start, and the menu asks again.
keys "6"
key Enter
wait_or_stop "RECORD RANGE TO DISPLAY"
two
keys "1"
key Enter
wait_or_stop "FILE IS IN USE BY ANOTHER PELIDOR."
expect_at 23 25 "FILE IS IN USE BY ANOTHER PELIDOR."
expect_at 21 28 "ENTER OPTION NUMBER: __"

# The first leaves DISPLAY; now the second adds a record, and meanwhile the first cannot sort.
one
key Enter
wait_or_stop "TO DISPLAY AGAIN"
key Enter
wait_or_stop "$MAIN_MENU"
two
keys "1"
key Enter
wait_or_stop "ENTER DEFAULT DATA:"
for _ in 1 2 3 4; do key Enter; done
wait_or_stop "PERSONAL NAME:"
one
keys "4"
key Enter
wait_or_stop "FILE IS IN USE BY ANOTHER PELIDOR."
two
for answer in "ANN WHITE" "" "2 ELM ST" "SALEM" "ma" "01970" "5559876" ""; do
  [[ -n "$answer" ]] && keys "$answer"
  key Enter
done
wait_or_stop "TO ADD ABOVE RECORD"
key Enter
wait_or_stop "PERSONAL NAME:"
key Enter
wait_or_stop "RECORDS ADDED:"
expect_at 21 18 "RECORDS ADDED: 1   TOTAL RECORDS IN FILE: 4"
key Enter
wait_or_stop "$MAIN_MENU"

# The first sorts by city: a new version of the list is renamed over it. Sitting at the sort's
# footer, it still holds the list: neither ADD nor a copy onto it starts in the second.
one
inode=$(stat -c %i "$WORK/LIST.PLD")
keys "4"
key Enter
wait_or_stop "SORT MENU"
keys "4"
key Enter
wait_or_stop "TREAT ALL LETTERS AS UPPERCASE? (Y/N) N"
keys "y"
wait_or_stop "TO SORT AGAIN"
[[ $(stat -c %i "$WORK/LIST.PLD") != "$inode" ]] || fail "the sort did not put a new file in place"
two
keys "1"
key Enter
wait_or_stop "FILE IS IN USE BY ANOTHER PELIDOR."
keys "10"
key Enter
wait_or_stop "MODES"
keys "2"
key Enter
wait_or_stop "TO COPY:"
keys "other"
key Enter
wait_or_stop "IS ON DISK IN WHICH DRIVE?"
key Enter
wait_or_stop "RECORDS -- ANOTHER LIST"
keys "list"
key Enter
wait_or_stop "ON DISK IN WHICH DRIVE?"
key Enter
wait_or_stop "is in use by another PELIDOR."
expect_at 20 1 "\`LIST' is in use by another PELIDOR."
# Leaving the first's SORT gives the list up; the same drive answer now reaches the copy's
# question, and while the second asks it, the list is the second's.
one
key Enter
wait_or_stop "$MAIN_MENU"
two
key Enter
wait_or_stop "Replace? (Y/N)"
one
keys "1"
key Enter
wait_or_stop "FILE IS IN USE BY ANOTHER PELIDOR."
two
keys "y"
wait_or_stop "DONE"
expect_at 20 14 "COPY OF \`A:OTHER.PLD' TO \`A:LIST.PLD' DONE"
# The copy's records; the former list's records beyond them lie past its count.
copied() { cmp -s -n "$(stat -c %s "$WORK/OTHER.PLD")" "$WORK/LIST.PLD" "$WORK/OTHER.PLD"; }
copied || fail "LIST.PLD is not a copy of OTHER.PLD"
key Enter
wait_or_stop "$MAIN_MENU"

# The first's ADD RECORDS starts now; leaving it without a record keeps the copied list, with
# the description it now has rather than the one the first selected.
one
keys "1"
key Enter
wait_or_stop "ENTER DEFAULT DATA:"
for _ in 1 2 3 4; do key Enter; done
wait_or_stop "PERSONAL NAME:"
key Enter
wait_or_stop "RECORDS ADDED:"
key Enter
wait_or_stop "$MAIN_MENU"
copied || fail "ADD RECORDS changed the copied list"

for terminal in one two; do
  $terminal
  keys "11"
  key Enter
done
wait_exit
[[ "$EXIT_STATUS" == 0 ]] || fail "the first ended with status $EXIT_STATUS"
for _ in $(seq 200); do [[ -s $WORK/after2 ]] && break; sleep 0.1; done
grep -q '^EXIT=0$' "$WORK/after2" 2>/dev/null || fail "the second ended: $(cat "$WORK/after2" 2>/dev/null)"
[[ -s $WORK/stderr || -s $WORK/stderr2 ]] && fail "unexpected report: $(cat "$WORK/stderr" "$WORK/stderr2")"
finish
