#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# F1 in a real terminal: the help page of the main menu comes up over the half-typed option
# number, any key puts the screen back with the answer still there, and Enter then reads it.
# F1 arrives in its VT100 form (ESC O P) as well as the form tmux sends for the F1 key.
source "$(dirname "$0")/lib.sh"

# The screen with the running clock of row 1, which may tick meanwhile, blanked.
unclocked() { screen | sed -E '1s/[0-9]+:[0-9]{2}:[0-9]{2} [AP]M/(clock)/'; }

open_program 80 24
keys "7"
wait_for "ENTER OPTION NUMBER: 7_"
before=$(unclocked)
key F1
wait_for "HELP: MAIN MENU"
expect_at 24 55 "PRESS ANY KEY"
keys "q"
wait_for "ENTER OPTION NUMBER: 7_"
# The rows below may still be on their way to tmux.
for _ in $(seq 30); do [[ "$(unclocked)" == "$before" ]] && break; sleep 0.1; done
[[ "$(unclocked)" == "$before" ]] || fail "the screen after help is not the screen before it"
tm send-keys -t main -H 1b 4f 50
sleep 0.15
wait_for "HELP: MAIN MENU"
key Escape
wait_for "ENTER OPTION NUMBER: 7_"
key Enter
wait_for "YOU MUST SELECT 9, 10, OR 11."
quit_program
expect_terminal_restored
finish
