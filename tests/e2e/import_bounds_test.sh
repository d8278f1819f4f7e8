#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Endless input under a limit of 200 MB of address space, each run cut off after 20 seconds:
# /dev/zero, a table file that another program keeps growing, endless vCards on the standard
# input. Each import ends within seconds with a refusal naming the bound, and no list is made.
# A sanitizer build reserves more address space than the limit allows; there the tools run
# without it.
source "$(dirname "$0")/lib.sh"
no_terminal

cd "$WORK"
limited() {
  if [[ -n "${ASAN_OPTIONS:-}" ]]; then
    timeout 20 "$@"
  else
    (ulimit -v 200000 && exec timeout 20 "$@")
  fi
}

expect_refused() {  # LABEL STATUS EXPECTED-MESSAGE
  (($2 == 1)) || fail "$1: exit status $2: $(cat err)"
  grep -qF "$3" err || fail "$1 said: $(cat err)"
  [[ ! -e NEW.PLD ]] || fail "$1 made a list"
}

limited "$PELIDOR" import /dev/zero NEW.PLD >out 2>err
expect_refused /dev/zero $? "/dev/zero: line 1: a row of more than 1048576 characters"

printf 'Name,City\r\n' >grow.csv
yes 'JOHN DOE,BOSTON' >>grow.csv &
writer=$!
# More than a list's worth is there before import starts, and more comes while it reads.
while (($(stat -c %s grow.csv) < 1000000)); do sleep 0.05; done
limited "$PELIDOR" import grow.csv NEW.PLD >out 2>err
rc=$?
kill "$writer"
wait "$writer" 2>/dev/null
expect_refused "a growing file" $rc "line 32768: more than 32766 rows, more than a list can hold"

yes $'BEGIN:VCARD\nVERSION:3.0\nFN:ANN LEE\nN:LEE;ANN;;;\nEND:VCARD' |
  limited "$PELIDOR" import - NEW.PLD >out 2>err
expect_refused "endless vCards" $? "more than 32766 rows, more than a list can hold"
finish
