#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SELECT FILES in a real terminal: a new file, the listing of drive A and no file left behind;
# an old data file's count, sort state and date; and a full directory when the file is made.
source "$(dirname "$0")/lib.sh"
FIXTURES=$(cd "$(dirname "$0")/../fixtures/datafile" && pwd)

data_files() { find "$WORK" -maxdepth 1 -iname '*.pld' -printf '%f\n' | sort | tr '\n' ' '; }

# 1. A new name, then the listing of drive A, which holds no data file.
reopen_program
key Enter
wait_for "ENTER NAME OF PELIDOR DATA FILE TO OPEN:"
expect_at 1 34 "SELECT FILES"
keys "newlist"
key Enter
wait_for "IS ON DISK IN WHICH DRIVE?"
expect_at 6 1 "FILE \`NEWLIST' IS ON DISK IN WHICH DRIVE?"
key Enter
wait_for "A new file will be created"
expect_at 1 1 "A:NEWLIST.PLD"
expect_at 10 1 "File not found on disk in Drive A.  A new file will be created if a record"
expect_at 18 1 "ENTER DESCRIPTION:"
key Enter
wait_for "(NONE ENTERED)"
expect_at 22 10 "TO SELECT FILE"
[[ -z "$(data_files)" ]] || fail "files left after a new name: $(data_files)"
keys "s"
wait_for "OR PRESS <ESC> TO LIST EXISTING FILES."
key Escape
wait_for "LIST DATA FILES ON DISK IN WHICH DRIVE?"
key Enter
wait_for "No PELIDOR files found on disk in Drive A."
expect_at 6 1 "LIST DATA FILES ON DISK IN WHICH DRIVE?"
expect_at 8 1 "A:\\"
key Escape
wait_for "OR PRESS <ESC> TO LIST EXISTING FILES."
key Enter
wait_for "TO SELECT FILE"
leave_program
[[ -z "$(data_files)" ]] || fail "files left behind: $(data_files)"

# 2. An old data file, found through the listing: its count, sort state and date.
cp "$FIXTURES/CLIENTS.PLD" "$WORK/clients.pld"
reopen_program
key Enter
wait_for "ENTER NAME OF PELIDOR DATA FILE TO OPEN:"
key Escape
wait_for "LIST DATA FILES ON DISK IN WHICH DRIVE?"
keys "a"
wait_for "Bytes free"
expect_at 9 1 "CLIENTS .PLD"
keys "clients"
key Enter
wait_for "IS ON DISK IN WHICH DRIVE?"
key Enter
wait_for "FOUND  --"
expect_at 1 1 "A:CLIENTS.PLD"
expect_at 10 1 "\`CLIENTS' FOUND  --   CUSTOMERS OF THE NORTH OFFICE"
expect_at 12 23 "CONTAINS 5 RECORDS SORTED BY CITY"
expect_at 13 23 "LAST UPDATED ON MARCH 5, 1990"
expect_at 16 1 "CHANGE DESCRIPTION? (Y/N) N"
keys "n"
wait_for "TO SELECT FILE"
leave_program
cmp -s "$FIXTURES/CLIENTS.PLD" "$WORK/clients.pld" || fail "the data file was changed"
[[ "$(data_files)" == "clients.pld " ]] || fail "files on the disk: $(data_files)"
rm -f "$WORK/clients.pld"

# 3. No room for a new file in the folder (the first file creation fails): the message, the
# drive question again, and a second try that works.
export PELIDOR_FAULT=enospc:1
PELIDOR=$PELIDOR_WITH_FAULTS reopen_program
unset PELIDOR_FAULT
key Enter
wait_for "ENTER NAME OF PELIDOR DATA FILE TO OPEN:"
keys "newlist"
key Enter
key Enter
wait_for "no space exists in disk directory for"
expect_at 8 1 "File not found on disk in Drive A and no space exists in disk directory for"
expect_at 9 1 "adding a new file.  Insert another disk or add file to disk in another drive."
expect_at 6 1 "FILE \`NEWLIST' IS ON DISK IN WHICH DRIVE?"
key Enter
wait_for "A new file will be created"
key Enter
wait_for "TO SELECT FILE"
leave_program
[[ -z "$(data_files)" ]] || fail "files left behind: $(data_files)"
finish
