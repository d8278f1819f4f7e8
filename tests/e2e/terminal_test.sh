#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The terminal: bad options, a dumb terminal, a window too small and enlarged again, the
# window closed while the program waits, Ctrl-Z and fg, and terminals without colours.
source "$(dirname "$0")/lib.sh"

# Bad options: one line on stderr and status 2, before the screen is touched.
out=$("$PELIDOR" --drive K=/tmp 2>&1 </dev/null)
status=$?
[[ $status == 2 ]] || fail "bad option: status $status"
[[ $(printf '%s\n' "$out" | wc -l) == 1 ]] || fail "bad option: message '$out'"

# TERM=dumb: a clear message and status 1.
out=$(TERM=dumb script -qec "$PELIDOR" /dev/null 2>&1)
[[ "$out" == *"full-screen terminal"* ]] || fail "dumb terminal: '$out'"

# Too small, then enlarged: the notice, then the screen comes back.
start 70 20
wait_for "needs at least 80 x 24"
tm resize-window -t main -x 80 -y 24
wait_for "A MAIL/PHONE LIST MANAGEMENT PROGRAM"
keys " "
wait_for "$MAIN_MENU"

# Closing the window (SIGHUP) ends the program with the terminal restored.
pid=$(program_pid || true)
if [[ -n "$pid" ]]; then
  kill -HUP "$pid"
  wait_exit
  [[ "$EXIT_STATUS" == 129 ]] || fail "hangup: exit status $EXIT_STATUS"
  expect_terminal_restored
else
  fail "program not found"
fi
new_terminal

# Ctrl-Z suspends the program like a shell job; fg brings its screen back.
start_in_shell 80 24
run_in_shell
wait_for "A MAIL/PHONE LIST MANAGEMENT PROGRAM"
keys " "
wait_for "$MAIN_MENU"
key C-z
wait_for "Stopped"
keys "fg"
key Enter
wait_for "$MAIN_MENU"
expect_at 21 28 "ENTER OPTION NUMBER: "
keys "11"
key Enter
shell_status
[[ "$EXIT_STATUS" == 0 ]] || fail "after fg: exit status $EXIT_STATUS"
new_terminal

# A terminal without colours: the screen comes without colour codes, and the monochrome set
# marks the option to choose (SELECT FILES) in bold instead.
for setting in "TERM=vt100" "NO_COLOR=1"; do
  start_in_shell 80 24
  run_in_shell "$setting"
  wait_for "A MAIL/PHONE LIST MANAGEMENT PROGRAM"
  keys " "
  wait_for "$MAIN_MENU"
  if screen_colours | grep -qE $'\e\[[0-9;]*3[0-7]m'; then fail "$setting: colours shown"; fi
  keys "11"
  key Enter
  shell_status
  [[ "$EXIT_STATUS" == 0 ]] || fail "$setting: exit status $EXIT_STATUS"
  new_terminal
done
finish
