#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A list of 10 entries in a sparse file of 2 GB, under a limit of 200 MB of address space:
# import, check and export read only what the header counts, so each is correct or fails with
# exit status 1 and the list unchanged. A sanitizer build reserves more address space than the
# limit allows; there the tools run without it.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/pld_lib.sh"
no_terminal

cd "$WORK"
{
  pld_header 11
  for i in 0 1 2 3 4 5 6 7 8 9; do pld_entry B "FIRM $i" '' '' '' '' '' '' ''; done
} >BIG.PLD
truncate -s 2G BIG.PLD || { echo "no room for a sparse file here"; exit 77; }
head -c $((11 * 128)) BIG.PLD >before.head
printf 'Kind,Name\r\nbusiness,ZENITH\r\n' >one.csv

limited() {
  if [[ -n "${ASAN_OPTIONS:-}" ]]; then
    "$@"
  else
    (ulimit -v 200000 && exec "$@")
  fi
}

limited "$PELIDOR" import one.csv BIG.PLD >out 2>err
rc=$?
if ((rc == 0)); then
  [[ $(stat -c %s BIG.PLD) == 2147483648 ]] || fail "import changed the size: $(stat -c %s BIG.PLD)"
  cmp -s -n $((10 * 128)) -i 128:128 BIG.PLD before.head || fail "import changed the old entries"
  [[ $(head -c 1 BIG.PLD | od -An -tu1 | tr -d ' ') == 12 ]] || fail "the header does not count 11"
  [[ $(head -c $((12 * 128)) BIG.PLD | tail -c 128 | cut -c 1-7) == BZENITH ]] ||
    fail "the new entry is not record 12"
  grep -q "Added 1 entry" out || fail "import said: $(cat out err)"
elif ((rc == 1)); then
  cmp -s -n $((11 * 128)) BIG.PLD before.head || fail "a failed import changed the list"
  [[ $(stat -c %s BIG.PLD) == 2147483648 ]] || fail "a failed import changed the size"
else
  fail "import: exit status $rc: $(cat err)"
fi

limited "$PELIDOR" check BIG.PLD >out 2>err
(($? <= 1)) || fail "check: $(cat err)"
grep -q "It holds 1[01] entries" out || fail "check said: $(cat out err)"
limited "$PELIDOR" export BIG.PLD --output out.csv 2>err || fail "export: $(cat err)"
(($(wc -l <out.csv) >= 11)) || fail "export wrote $(wc -l <out.csv) lines"
finish
