#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The settings file at start-up: a malformed line stops the program with its line number
# (status 2) before the terminal is taken over; a good file sets the machine, and an option
# on the command line wins over it. A settings file that is no regular file is refused at once,
# and what the user typed is shown with its control characters escaped.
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
new_terminal

# bounded COMMAND...: runs COMMAND within 10 seconds and, where the build allows it (a
# sanitizer build reserves more address space than any bound), within 300 MB of memory; sets
# status and leaves its error output in $WORK/err.
bound="ulimit -v 300000;"
(ulimit -v 300000 && "$PELIDOR" --version >/dev/null 2>&1) || bound=""
bounded() {
  XDG_CONFIG_HOME=$WORK/config timeout 10 bash -c "$bound"' "$@"' - "$@" \
    >"$WORK/out" 2>"$WORK/err" </dev/null
  status=$?
}

# A settings file that never ends or never comes is refused at once; so is a list tool's input
# that is a device. Nothing waits, nothing fills the memory.
rm -f "$conf"
mkfifo "$conf"
bounded "$PELIDOR"
[[ $status == 2 ]] || fail "settings FIFO: exit status $status"
grep -qxF "pelidor: $conf: it is not a regular file" "$WORK/err" || fail "settings FIFO: $(cat "$WORK/err")"
rm -f "$conf"
ln -s /dev/zero "$conf"
bounded "$PELIDOR"
[[ $status == 2 ]] || fail "settings /dev/zero: exit status $status"
grep -qxF "pelidor: $conf: it is not a regular file" "$WORK/err" || fail "settings /dev/zero: $(cat "$WORK/err")"
rm -f "$conf"
for tool in export check; do
  bounded "$PELIDOR" "$tool" /dev/zero
  [[ $status == 1 ]] || fail "$tool /dev/zero: exit status $status"
  grep -qF "/dev/zero: it is a device, not a file" "$WORK/err" || fail "$tool /dev/zero: $(cat "$WORK/err")"
done

# What the user typed is shown with its control characters escaped, never sent to the terminal.
printf 'machine = ti
\x1b[2J = 1
' >"$conf"
bounded "$PELIDOR"
grep -qxF 'pelidor: '"$conf"':2: there is no setting "\x1b[2j"' "$WORK/err" ||
  fail "a settings key with ESC: $(cat -v "$WORK/err")"
rm -f "$conf"
bounded "$PELIDOR" --machine $'\e[2J'
grep -qxF 'pelidor: --machine takes compatible, ibm or ti, not \x1b[2J' "$WORK/err" ||
  fail "--machine with ESC: $(cat -v "$WORK/err")"
if grep -q $'\e' "$WORK/err"; then fail "a raw ESC reached the error output"; fi
finish
