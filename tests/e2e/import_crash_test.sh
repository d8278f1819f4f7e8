#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A failure at any moment of an import or an export leaves the old file as it was: each
# file-changing call in turn is made to fail (I/O error, disk full) or the process is killed
# just before it; the list is then either the old one or the whole new one, never a mix, and
# a failed run says so and leaves no temporary file behind. An import appends in place: killed
# after its new records and before its header, it leaves the old list with records past its
# last one, which every reader ignores; a failure it sees puts the old bytes back.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/pld_lib.sh"
no_terminal

cd "$WORK"
{
  pld_header 3
  pld_entry P 'DOE!JANE!!!MRS.' '' '1 ELM' 'BOSTON' MA 02134 '' ''
  pld_entry B 'ACME' '' '' '' '' '' '' ''
} >ORIG.PLD
printf 'Kind,Name,City,State,Postal code\r\npersonal,JOHN SMITH,SACRAMENTO,CA,95814\r\n' >in.csv
printf 'business,ZENITH,OTTAWA,ON,K1A 0B1\r\n' >>in.csv

# run_faults NAME OLD NEW CALLS COMMAND...: runs COMMAND, which changes $WORK/TARGET (OLD
# before, "-" for none; NEW after), with each fault at each of its CALLS file-changing calls.
run_faults() {
  local name=$1 old=$2 new=$3 calls=$4 k fault rc
  shift 4
  local kept=0 replaced=0
  for ((k = 1; k <= calls; k++)); do
    for fault in kill eio enospc; do
      rm -f TARGET .TARGET.*
      [[ "$old" != - ]] && cp "$old" TARGET
      # The subshell waits for the program, so that its "Killed" goes to /dev/null.
      (PELIDOR_FAULT=$fault:$k "$@" >out 2>err; echo $? >rc) 2>/dev/null
      rc=$(cat rc)
      if [[ -e TARGET ]] && cmp -s TARGET "$new"; then
        [[ $fault == kill && $rc != 0 ]] || ((rc == 0)) ||
          fail "$name $fault:$k: new file but exit status $rc"
        replaced=$((replaced + 1))
      elif { [[ "$old" == - && ! -e TARGET ]]; } || { [[ "$old" != - ]] && cmp -s TARGET "$old"; } ||
        { [[ $fault == kill && -n "${APPENDS:-}" ]] && reads_as "$old"; }; then
        ((rc != 0)) || fail "$name $fault:$k: old file kept but exit status 0"
        kept=$((kept + 1))
        if [[ $fault != kill ]]; then
          grep -q "cannot write" err || fail "$name $fault:$k: no message: $(cat err)"
          # The hidden lock file beside the list stays; nothing else may.
          ls -A | grep -E '^\.TARGET\.' | grep -vxF .TARGET.lock | grep -q . &&
            fail "$name $fault:$k: temporary file left"
        fi
      else
        fail "$name $fault:$k: the file is neither the old nor the new one"
      fi
    done
  done
  # Early faults keep the old file, late ones (after the rename) find the new one.
  ((kept > 0 && replaced > 0)) || fail "$name: $kept runs kept the old file, $replaced the new"
}

# reads_as OLD: TARGET begins with the bytes of the list OLD, header included, so it reads as
# OLD.
reads_as() {
  cmp -s -n "$(stat -c %s "$1")" TARGET "$1" && (($(stat -c %s TARGET) >= $(stat -c %s "$1")))
}

# count_calls COMMAND...: the number of file-changing calls of a run without faults.
count_calls() {
  rm -f count
  PELIDOR_FAULT_COUNT=$WORK/count "$@" >/dev/null 2>&1 || fail "run without faults failed"
  cat count
}

# Appending to an existing list.
cp ORIG.PLD TARGET
calls=$(count_calls "$PELIDOR_WITH_FAULTS" import in.csv TARGET)
cp TARGET APPENDED.PLD
((calls >= 4)) || fail "only $calls file-changing calls counted"
cmp -s APPENDED.PLD ORIG.PLD && fail "the import changed nothing"
APPENDS=1 run_faults append ORIG.PLD APPENDED.PLD "$calls" "$PELIDOR_WITH_FAULTS" import in.csv TARGET

# Creating a new list.
rm -f TARGET
calls=$(count_calls "$PELIDOR_WITH_FAULTS" import in.csv TARGET)
cp TARGET CREATED.PLD
run_faults create - CREATED.PLD "$calls" "$PELIDOR_WITH_FAULTS" import in.csv TARGET

# Replacing an earlier export.
printf 'an earlier export\r\n' >OLD.CSV
cp OLD.CSV TARGET
calls=$(count_calls "$PELIDOR_WITH_FAULTS" export ORIG.PLD --output TARGET)
cp TARGET EXPORTED.CSV
run_faults export OLD.CSV EXPORTED.CSV "$calls" "$PELIDOR_WITH_FAULTS" export ORIG.PLD --output TARGET
finish
