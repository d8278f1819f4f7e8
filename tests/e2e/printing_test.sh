#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Printing in a real terminal: a record list and labels piped to a command, labels into the
# default printer file, a list drawn into a PDF, and a command that stops reading (the
# off-line message, then Esc).
FAKE_TIME="1990-03-05 09:05:00"
source "$(dirname "$0")/lib.sh"
FIXTURES=$(cd "$(dirname "$0")/../fixtures/print" && pwd)
cp "$FIXTURES/FRIENDS.PLD" "$WORK/FRIENDS.PLD"

# A fresh program in the work folder, with FRIENDS selected.
open_friends() {
  reopen_program "$@"
  key Enter
  wait_for "ENTER NAME OF PELIDOR DATA FILE TO OPEN:"
  keys "friends"
  key Enter
  wait_for "IS ON DISK IN WHICH DRIVE?"
  key Enter
  wait_for "CHANGE DESCRIPTION? (Y/N)"
  keys "n"
  wait_for "TO SELECT FILE"
  key Enter
  wait_for "$MAIN_MENU"
}

# print_with OPTION LAST ANSWERS...: start_print, then waits for the run's summary.
print_with() {
  start_print "$@" || return 1
  wait_for "TO PRINT AGAIN"
}

# 1. A list and labels, each run piped to a new command.
open_friends --printer "|cat >> piped.prn"
print_with 7 7 yd
expect_at 18 25 "VALID RECORDS PRINTED:  6"
expect_at 19 25 "DELETED RECORDS FOUND:  1"
key Enter
wait_for "$MAIN_MENU"
print_with 8 7 y3dv
key Enter
wait_for "$MAIN_MENU"
quit_program
cat "$FIXTURES/list_dot_ids.prn" "$FIXTURES/labels_dot_V.prn" >"$WORK/expected.prn"
cmp "$WORK/expected.prn" "$WORK/piped.prn" >&2 || fail "the piped printouts differ"

# 2. No --printer: the printer file in the current folder.
open_friends
print_with 8 7 n3d ""
key Enter
wait_for "$MAIN_MENU"
quit_program
cmp "$FIXTURES/labels_dot_L.prn" "$WORK/PELIDOR.PRN" >&2 || fail "the printer file differs"

# 3. A PDF printout: the list drawn into a new PDF in a folder, with the printer's offset.
mkdir -p "$WORK/pdf"
open_friends --printer "pdf:$WORK/pdf" --printer-offset 0.1,0.1
print_with 7 7 yd
key Enter
wait_for "$MAIN_MENU"
quit_program
pdfs=("$WORK"/pdf/PELIDOR-*.pdf)
if [[ ${#pdfs[@]} != 1 || ! -s ${pdfs[0]} ]]; then
  fail "expected one PDF, found: ${pdfs[*]}"
elif ! command -v pdftotext >/dev/null; then
  echo "pdftotext missing: PDF contents not checked" >&2
else
  text=$(pdftotext -layout "${pdfs[0]}" -)
  [[ "$text" == *"SMITH, JOHN A. JR. DR."* && "$text" == *"FRIENDS AND CLIENTS"* ]] ||
    fail "the PDF does not show the list: $text"
fi

# 4. A command that takes nothing: once the pipe is full, off-line after the time limit; Esc
# ends the run, and Esc again gives up the closing lines (and with them the command). The list must be longer than what a
# pipe holds: 600 entries.
long_list "$WORK/FRIENDS.PLD"
[[ $(stat -c %s "$WORK/FRIENDS.PLD") == $((601 * 128)) ]] || fail "the long list is not 601 records"
open_friends --printer "|sleep 8" --printer-timeout 1
start_print 7 600 yd
wait_for "Printer is off-line.  Reset on-line." 20
expect_at 18 22 "Printer is off-line.  Reset on-line."
key Escape
wait_for "PRINTING ABORTED" 20
key Escape
wait_for "TO PRINT AGAIN" 20
key Enter
wait_for "$MAIN_MENU"
keys "11"
key Enter
wait_exit 20
[[ "$EXIT_STATUS" == 0 ]] || fail "exit status $EXIT_STATUS"
finish
