#!/usr/bin/env bash
# The settings file at start-up: a malformed line stops the program with its line number
# (status 2) before the terminal is taken over; a good file sets the machine, and an option
# on the command line wins over it.
source "$(dirname "$0")/lib.sh"

conf=$WORK/config/pelidor/pelidor.conf
mkdir -p "$(dirname "$conf")"

printf '# lists\ndrive B = ~/lists\nprinter |lp\n' >"$conf"
XDG_CONFIG_HOME=$WORK/config "$PELIDOR" >"$WORK/out" 2>"$WORK/err" </dev/null
status=$?
[[ $status == 2 ]] || fail "malformed settings: exit status $status"
grep -qxF "pelidor: $conf:3: expected a setting as key = value" "$WORK/err" ||
  fail "malformed settings: $(cat "$WORK/err")"
XDG_CONFIG_HOME=$WORK/config "$PELIDOR" --help >"$WORK/out" 2>&1 || fail "--help refused"

printf '# the office machine\nmachine = ti\n' >"$conf"
start 80 24
wait_for "TEXAS INSTRUMENTS PROFESSIONAL COMPUTERS"
new_terminal

start 80 24 --machine ibm
wait_for "IBM PERSONAL COMPUTERS"
screen | grep -qF "TEXAS INSTRUMENTS" && fail "the settings file won over --machine"
finish
