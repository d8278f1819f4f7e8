#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program is killed outright (SIGKILL: no clean-up runs) while a fourth record is being
# typed: the three records stored before are all in the file and all counted by its header.
source "$(dirname "$0")/lib.sh"

open_program 80 24 || finish
new_list "killme" || finish
keys "1"
key Enter
wait_or_stop "ENTER DEFAULT DATA:"
for i in 1 2 3 4; do key Enter; done

for name in "ANN ONE" "BOB TWO" "CAROL THREE"; do
  wait_or_stop "PERSONAL NAME:"
  keys "$name"
  for i in 1 2 3 4 5 6 7 8; do key Enter; done
  wait_or_stop "TO ADD ABOVE RECORD"
  key Enter
done
# Once the next name shows as typed, the third record has been handled.
keys "ALMOST"
wait_or_stop "ALMOST"

pid=$(program_pid || true)
if [[ -z "$pid" ]]; then
  fail "program not found"
  finish
fi
kill -KILL "$pid"
wait_exit
kill -0 "$pid" 2>/dev/null && fail "the program still runs"

file=$WORK/KILLME.PLD
size=$(stat -c %s "$file" 2>/dev/null || echo 0)
[[ "$size" == $((4 * 128)) ]] || fail "file holds $size bytes, not 4 records"
count=$(od -An -tu2 -N2 "$file" | tr -d ' ')
[[ "$count" == 4 ]] || fail "header counts lastRecord $count, not 4"
for i in 1 2 3; do
  mode_name=$(dd if="$file" bs=128 skip=$i count=1 2>/dev/null | head -c 12)
  case $i in
    1) want="PONE!ANN!!! " ;;
    2) want="PTWO!BOB!!! " ;;
    3) want="PTHREE!CAROL" ;;
  esac
  [[ "$mode_name" == "$want" ]] || fail "record $i begins '$mode_name', not '$want'"
done
finish
