#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A sort killed, or refused by the disk, at each of its file-changing calls in turn leaves the
# list whole: byte for byte the list before the sort or the sorted list, nothing in between.
# Runs the program's sort engine through the benchmark tool build/bench/sort_file.
source "$(dirname "$0")/lib.sh"
TOOLS=$(dirname "$PELIDOR")/bench
cd "$WORK"

# Large enough to be written in several pieces.
"$TOOLS/make_list" ORIGINAL.PLD 5000 5
cp ORIGINAL.PLD SORTED.PLD
PELIDOR_FAULT_COUNT=$WORK/count "$TOOLS/sort_file" SORTED.PLD 4 Y >/dev/null ||
  fail "the sort without a fault failed"
calls=$(cat count)
((calls >= 4)) || fail "only $calls changing calls counted"
cmp -s ORIGINAL.PLD SORTED.PLD && fail "the sort changed nothing"

# which FILE: "old", "new" or "damaged".
which() {
  if cmp -s "$1" ORIGINAL.PLD; then echo old; elif cmp -s "$1" SORTED.PLD; then echo new; else echo damaged; fi
}

for ((k = 1; k <= calls; k++)); do
  cp ORIGINAL.PLD W.PLD
  # In a subshell of its own, so that the shell's note of the killed process goes nowhere.
  (PELIDOR_FAULT=kill:$k "$TOOLS/sort_file" W.PLD 4 Y >/dev/null 2>&1; exit $?) 2>/dev/null
  status=$?
  [[ $status == 137 ]] || fail "kill:$k: the sort ended with status $status"
  [[ $(which W.PLD) != damaged ]] || fail "kill:$k: the list is damaged"
  rm -f .W.PLD.pelidor-*

  for fault in eio enospc; do
    cp ORIGINAL.PLD W.PLD
    PELIDOR_FAULT=$fault:$k "$TOOLS/sort_file" W.PLD 4 Y >/dev/null 2>&1
    status=$?
    state=$(which W.PLD)
    if [[ $status == 0 ]]; then
      # Only flushing the folder after the rename may fail without stopping the sort.
      [[ $state == new ]] || fail "$fault:$k: reported done, but the list is $state"
    else
      [[ $state == old ]] || fail "$fault:$k: failed, but the list is $state"
    fi
    left=$(find . -maxdepth 1 -name '.W.PLD.pelidor-*' | wc -l)
    [[ $left == 0 ]] || fail "$fault:$k: $left files left behind"
  done
done
finish
