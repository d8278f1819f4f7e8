#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Title screen, main menu, a refused option and the exit, in a real 80x24 terminal.
source "$(dirname "$0")/lib.sh"

start 80 24
wait_for "A MAIL/PHONE LIST MANAGEMENT PROGRAM"
expect_at 20 24 "IBM-COMPATIBLE PERSONAL COMPUTERS"
keys " "
wait_for "$MAIN_MENU"
# The running clock, from 9:05:33 on: however long the start took, the minutes after it.
clock=$(row 1)
clock=${clock:68:10}
[[ $clock =~ ^9:0[5-9]:[0-5][0-9]\ AM$ ]] || fail "row 1 column 69: the clock shows '$clock'"
expect_at 21 28 "ENTER OPTION NUMBER: __"
keys "7"
key Enter
wait_for "YOU MUST SELECT 9, 10, OR 11."
expect_at 23 25 "YOU MUST SELECT 9, 10, OR 11."
keys "11"
key Enter
wait_exit
[[ "$EXIT_STATUS" == 0 ]] || fail "exit status $EXIT_STATUS"
expect_terminal_restored
[[ -s $WORK/stderr ]] && fail "unexpected report: $(cat "$WORK/stderr")"
finish
