#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Printer destinations that fail, in a real terminal: each shows "Printer failure:" and its
# reason, waits for a key, goes back to the main menu, and the program runs on and ends
# normally with the list unchanged.
FAKE_TIME="1990-03-05 09:05:00"
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/pld_lib.sh"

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
  wait_for "Printer failure: "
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
# Never a printout over a list: the one being printed, or another one, as a PDF.
try_unwritable "FRIENDS.PLD" 7 "FRIENDS.PLD: it is a list in use"
cp "$WORK/before.PLD" "$WORK/OTHER.PLD"
try_unwritable "pdf:OTHER.PLD" 8 "OTHER.PLD: it is a list"
cmp "$WORK/before.PLD" "$WORK/OTHER.PLD" >&2 || fail "pdf:OTHER.PLD: the list changed"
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

# group_gone FILE: the process group whose number FILE holds has no running process left
# within a few seconds (a process given SIGKILL on a busy machine takes a moment to go).
group_gone() {
  local group end=$((SECONDS + 5))
  group=$(cat "$1" 2>/dev/null) || return 1
  while ps -eo pgid=,stat= | awk -v g="$group" '$1 == g && $2 !~ /^Z/ { found = 1 } END { exit !found }'; do
    ((SECONDS < end)) || return 1
    sleep 0.1
  done
}

# A short run fits in the pipe: a command that never reads it, or that ends at once, has still
# not printed it.
{
  pld_header 3
  pld_entry P 'DOE!JANE!!!' '' '1 ELM ST' 'BOSTON' MA 02134 '' ''
  pld_entry B 'ACME' '' '2 OAK ST' 'FRESNO' CA 93721 '' ''
} >"$WORK/SHORT.PLD"
cp "$WORK/SHORT.PLD" "$WORK/short-before.PLD"
for command in 'echo $$ >group; exec sleep 1000' 'echo $$ >group; true'; do
  rm -f "$WORK/group"
  reopen_program --printer "|$command" --printer-timeout 2
  select_list short
  start_print 7 2 yd
  wait_for "Printer failure: the command"
  case $command in
    *sleep*) expect_at 18 1 "Printer failure: the command took no data in 2 seconds" ;;
    *) [[ $(row 18) =~ "Printer failure: the command "(ended without taking|stopped reading)" the printout" ]] ||
      fail "|true: row 18 is $(row 18)" ;;
  esac
  group_gone "$WORK/group" || fail "$command: the command is still running"
  leave_program "$command"
  cmp "$WORK/short-before.PLD" "$WORK/SHORT.PLD" >&2 || fail "$command: the list changed"
done

# SIGTERM while a command that never reads stalls the print: the program ends at once, and the
# command with it.
rm -f "$WORK/group"
reopen_program --printer '|echo $$ >group; exec sleep 1000' --printer-timeout 60
select_list friends
start_print 7 600 yd
wait_for "CHECK PRINTER AND PAPER."
sleep 2  # the pipe is full and the command takes nothing
kill -TERM "$(program_pid)"
# At once: well before the command's time limit of 60 seconds.
wait_exit 15
[[ $EXIT_STATUS == 143 ]] || fail "SIGTERM during a stalled print: exit status $EXIT_STATUS"
expect_terminal_restored
group_gone "$WORK/group" || fail "SIGTERM during a stalled print: the command is still running"
cmp "$WORK/before.PLD" "$WORK/FRIENDS.PLD" >&2 || fail "SIGTERM: the list changed"
finish
