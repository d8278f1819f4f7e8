#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# MANAGE FILES in a real terminal: rename a list, copy it to drive B, merge another list into
# the copy, delete that other list, and leave with no file selected.
source "$(dirname "$0")/lib.sh"

# A data file built byte by byte: pld NAME DESCRIPTION ENTRY... (one 128-byte record each).
pld() {
  local file=$1 desc=$2
  shift 2
  {
    printf "\\x$(printf %02x $(($# + 1)))\\x00 "
    printf '%-16s%s%-55s%32s%s' 'CITY' '01-02-1989' "$desc" '' 'PELIDOR 3.21'
    for name in "$@"; do
      printf 'P%-28s%-25s%-20s%-18s%-2s%-9s%10s%-7s%8s' \
        "$name" '' '1 MAIN ST' 'BOSTON' 'MA' '02110' '5551234' '' ''
    done
  } >"$file"
}

mkdir -p "$WORK/a" "$WORK/b"
pld "$WORK/a/CLIENTS.PLD" "MY CLIENTS" "SMITH!ANN" "JONES!BOB" "BROWN!CAROL"
pld "$WORK/a/FRIENDS.PLD" "OLD FRIENDS" "GREEN!DAN" "WHITE!EVE"
clients=$(sha256sum <"$WORK/a/CLIENTS.PLD")

open_program 80 24 --drive "A=$WORK/a" --drive "B=$WORK/b"
keys "10"
key Enter
wait_for "MODES"
expect_at 6 18 "1    RENAME FILES"

# Rename CLIENTS to PEOPLE on drive A.
keys "1"
key Enter
wait_for "ENTER NAME OF PELIDOR DATA FILE TO RENAME:"
keys "clients"
key Enter
wait_for "IS ON DISK IN WHICH DRIVE?"
key Enter
wait_for "RECORDS -- MY CLIENTS"
expect_at 15 1 " 3 RECORDS -- MY CLIENTS"
keys "people"
key Enter
wait_for "DONE"
expect_at 20 14 "RENAME OF \`A:CLIENTS.PLD' TO \`A:PEOPLE.PLD' DONE"
[[ -e $WORK/a/CLIENTS.PLD ]] && fail "CLIENTS.PLD still there"
[[ $(sha256sum <"$WORK/a/PEOPLE.PLD") == "$clients" ]] || fail "PEOPLE.PLD is not the renamed list"
keys "c"
wait_for "MODES"

# Copy PEOPLE to drive B as BACKUP.
keys "2"
key Enter
wait_for "TO COPY:"
keys "people"
key Enter
wait_for "IS ON DISK IN WHICH DRIVE?"
key Enter
wait_for "FILE TO PELIDOR DATA FILE:"
keys "backup"
key Enter
wait_for "COPY TO \`BACKUP' ON DISK IN WHICH DRIVE?"
keys "b"
wait_for "DONE"
expect_at 20 14 "COPY OF \`A:PEOPLE.PLD' TO \`B:BACKUP.PLD' DONE"
cmp -s "$WORK/a/PEOPLE.PLD" "$WORK/b/BACKUP.PLD" || fail "B:BACKUP.PLD differs from A:PEOPLE.PLD"
keys "c"
wait_for "MODES"

# Merge FRIENDS into the copy on drive B.
keys "4"
key Enter
wait_for "TO MERGE:"
keys "friends"
key Enter
wait_for "IS ON DISK IN WHICH DRIVE?"
key Enter
wait_for "FILE INTO PELIDOR DATA FILE:"
keys "backup"
key Enter
wait_for "MERGE INTO \`BACKUP' ON DISK IN WHICH DRIVE?"
keys "b"
wait_for "Continue? (Y/N)"
keys "y"
wait_for "DONE"
expect_at 20 14 "MERGE OF \`A:FRIENDS.PLD' INTO \`B:BACKUP.PLD' DONE"
[[ $(stat -c %s "$WORK/b/BACKUP.PLD") == $((6 * 128)) ]] || fail "merged size $(stat -c %s "$WORK/b/BACKUP.PLD")"
[[ $(head -c 1 "$WORK/b/BACKUP.PLD" | od -An -tu1 | tr -d ' ') == 6 ]] || fail "merged count"
tail -c 256 "$WORK/b/BACKUP.PLD" | grep -q "GREEN!DAN" || fail "FRIENDS entries not appended"
keys "c"
wait_for "MODES"

# Delete FRIENDS.
keys "3"
key Enter
wait_for "TO DELETE:"
keys "friends"
key Enter
wait_for "IS ON DISK IN WHICH DRIVE?"
key Enter
wait_for "DELETE \`A:FRIENDS.PLD'? (Y/N)"
keys "y"
wait_for "DELETE OF \`FRIENDS' DONE"
[[ -e $WORK/a/FRIENDS.PLD ]] && fail "FRIENDS.PLD still there"

# Back at the main menu no file is selected; then leave.
leave_program
# Beside the list nothing: no lock file, no work file.
[[ $(ls -A "$WORK/b") == "BACKUP.PLD" ]] || fail "drive B holds $(ls -A "$WORK/b")"
finish
