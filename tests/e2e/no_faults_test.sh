#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program a user runs holds no fault plan: PELIDOR_FAULT neither appears in it nor changes
# what it does, while the crash journeys' pelidor-faults, the same program with the plan, fails
# the same export. Called with the program to check (the dev build's, or an installed one).
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/pld_lib.sh"
no_terminal

# holds_fault_plan PROGRAM: whether the text PELIDOR_FAULT is anywhere in PROGRAM.
holds_fault_plan() { strings -a "$1" | grep -q PELIDOR_FAULT; }

cd "$WORK"
{
  pld_header 2
  pld_entry P 'DOE!JANE!!!MRS.' '' '1 ELM' 'BOSTON' MA 02134 '' ''
} >L.PLD

holds_fault_plan "$PELIDOR" && fail "$PELIDOR holds PELIDOR_FAULT"
PELIDOR_FAULT=eio:1+ "$PELIDOR" export L.PLD --output out.csv 2>err ||
  fail "PELIDOR_FAULT failed an export of $PELIDOR: $(cat err)"
grep -q BOSTON out.csv || fail "the export wrote no record"

# The check above can find the plan: the test programs' build holds it and obeys it.
if [[ -x $PELIDOR_WITH_FAULTS ]]; then
  holds_fault_plan "$PELIDOR_WITH_FAULTS" || fail "no PELIDOR_FAULT found in $PELIDOR_WITH_FAULTS"
  rm -f out.csv
  PELIDOR_FAULT=eio:1+ "$PELIDOR_WITH_FAULTS" export L.PLD --output out.csv 2>err &&
    fail "PELIDOR_FAULT did not fail an export of $PELIDOR_WITH_FAULTS"
  [[ ! -e out.csv ]] || fail "a failed export left out.csv"
fi
finish
