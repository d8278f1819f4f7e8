#!/usr/bin/env bash
# Printer destinations that fail, in a real terminal: each shows "Printer failure:" and its
# reason, waits for a key, goes back to the main menu, and the program runs on and ends
# normally with the list unchanged.
FAKE_TIME="1990-03-05 09:05:00"
source "$(dirname "$0")/lib.sh"

# A list longer than a pipe holds, so that a command that stops reading is seen while the
# records print.
long_list "$WORK/FRIENDS.PLD"
cp "$WORK/FRIENDS.PLD" "$WORK/before.PLD"
mkdir -p "$WORK/folder"

# try_destination DESTINATION OPTION EXPECTED-REASON: prints with the record list (7) or the
# labels (8) into DESTINATION and checks the failure's message and what follows it.
try_destination() {
  local destination=$1 option=$2 reason=$3
  reopen_program --printer "$destination" --printer-timeout 2
  select_list friends
  if [[ $option == 7 ]]; then start_print 7 600 yd; else start_print 8 600 y3dv; fi
  wait_for "Printer failure: " 20
  expect_at 18 1 "Printer failure: $reason"
  expect_at 19 1 "Printing stopped; the printout is incomplete.  Press any key for the main menu."
  [[ $(screen_colours | sed -n 18p) == *'31m'* ]] || fail "$destination: row 18 not in the alert colour"
  leave_program "$destination"
  cmp "$WORK/before.PLD" "$WORK/FRIENDS.PLD" >&2 || fail "$destination: the list changed"
}

# try_unwritable DESTINATION OPTION EXPECTED-REASON: a destination that can't be written is
# told when print is chosen, before the questions.
try_unwritable() {
  local destination=$1 option=$2 reason=$3
  reopen_program --printer "$destination" --printer-timeout 2
  select_list friends
  expect_unwritable "$option" "$reason"
  quit_program "$destination"
  cmp "$WORK/before.PLD" "$WORK/FRIENDS.PLD" >&2 || fail "$destination: the list changed"
}

try_destination "|exit 3" 7 "the command ended with exit status 3"
try_destination "|no-such-printer-command -o raw" 7 "sh: 1: no-such-printer-command: not found"
try_destination "|head -c 100 >/dev/null" 7 "the command stopped reading the printout"
try_destination "|exit 3" 8 "the command ended with exit status 3"
try_destination "/dev/full" 7 "/dev/full: No space left on device"
try_destination "/dev/full" 8 "/dev/full: No space left on device"
try_unwritable "folder" 7 "folder: Is a directory"
try_unwritable "missing/out.prn" 8 "missing/out.prn: No such file or directory"
# A PDF printer whose drawing module is missing: a copy of the program without it.
mkdir -p "$WORK/alone"
cp "$PELIDOR" "$WORK/alone/pelidor"
PELIDOR=$WORK/alone/pelidor try_unwritable "pdf:out.pdf" 7 \
  "No PDF printer: pelidor-pdf.so is not installed"
# A PDF printer on a machine without the font it draws with.
mkdir -p "$WORK/no-fonts"
printf '<?xml version="1.0"?>\n<fontconfig><dir>%s</dir><cachedir>%s</cachedir></fontconfig>\n' \
  "$WORK/no-fonts" "$WORK/font-cache" >"$WORK/no-fonts.conf"
FONTCONFIG_FILE=$WORK/no-fonts.conf try_destination "pdf:out.pdf" 7 \
  "no font is installed for DejaVu Sans Mono"
finish
