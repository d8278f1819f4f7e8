# SPDX-License-Identifier: GPL-3.0-or-later
# Helpers of the robustness journeys, on top of those of the end-to-end journeys
# (tests/e2e/lib.sh): the benchmark tools, list checks that read the bytes themselves, and the
# way from the title screen to a selected list.
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh"
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
TOOLS=$(dirname "$PELIDOR")/bench

# A journey that has lost its way stops at the first screen that does not come.
wait_or_stop() { wait_for "$@" || finish; }

# count FILE: the header's count of records.
count() { od -An -tu2 -N2 "$1" | tr -d ' '; }

# same_records A B FROM TO: records FROM to TO (numbered from 1) of A and B are the same bytes.
same_records() {
  local a=$1 b=$2 from=$3 to=$4
  ((to < from)) && return 0
  cmp -s -i $(((from - 1) * 128)) -n $(((to - from + 1) * 128)) "$a" "$b"
}

# sound FILE: the header carries the program tag and counts at least itself and no more
# records than the file holds.
sound() {
  local file=$1 size n
  size=$(stat -c %s "$file")
  n=$(count "$file")
  [[ $(dd if="$file" bs=1 skip=116 count=12 2>/dev/null) == "PELIDOR 3.21" ]] &&
    ((n >= 1 && n * 128 <= size))
}

# open_list NAME: from the title screen to the main menu with the list NAME of drive A
# selected, its description left as it is.
open_list() {
  wait_or_stop "A MAIL/PHONE LIST MANAGEMENT PROGRAM"
  keys " "
  wait_or_stop "$MAIN_MENU"
  key Enter
  wait_or_stop "ENTER NAME OF PELIDOR DATA FILE TO OPEN:"
  keys "$1"
  key Enter
  wait_or_stop "IS ON DISK IN WHICH DRIVE?"
  key Enter
  wait_or_stop "DESCRIPTION"
  key Enter
  wait_or_stop "TO SELECT FILE"
  key Enter
  wait_or_stop "$MAIN_MENU"
}

# to_sort_question NAME: starts the program on the list NAME and goes into SORT RECORDS by
# city, up to its capitals question.
to_sort_question() {
  start 80 24
  open_list "$1"
  keys "4"
  key Enter
  wait_or_stop "SORT MENU"
  keys "4"
  key Enter
  wait_or_stop "TREAT ALL LETTERS AS UPPERCASE?"
}

# sort_whole NAME: sorts the list NAME by city to the end, then leaves the program.
sort_whole() {
  to_sort_question "$1"
  key Enter
  wait_or_stop "TOTAL RECORDS SORTED:" 30
  key Enter
  wait_or_stop "$MAIN_MENU"
  keys "11"
  key Enter
  wait_exit
}

# add_record NAME: types a record of that name (every other field left empty) and stores it.
add_record() {
  wait_or_stop "PERSONAL NAME:"
  keys "$1"
  local i
  for i in 1 2 3 4 5 6 7 8; do key Enter; done
  wait_or_stop "TO ADD ABOVE RECORD"
  key Enter
}

# the_program: the process id of the program in the pane, or a failure.
the_program() {
  local pid
  pid=$(program_pid || true)
  [[ -n "$pid" ]] || { fail "program not found"; finish; }
  echo "$pid"
}
