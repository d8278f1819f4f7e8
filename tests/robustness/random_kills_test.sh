#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program killed outright (SIGKILL) from outside after a random delay from a fixed seed
# (PELIDOR_SEED to try others): while ADD takes a burst of typed records, and while a large
# SORT runs. The list then counts exactly the records stored before the kill, in their order,
# or is the old list or the whole sorted one; nothing in between.
source "$(dirname "$0")/lib.sh"
source "$HERE/../e2e/pld_lib.sh"
cd "$WORK"
SEED=${PELIDOR_SEED:-20261222}
RANDOM=$SEED
echo "seed $SEED"

{
  pld_header 5
  pld_entry P 'DOE!JANE!!!MRS.' '' '1 ELM ST' 'BOSTON' MA 02134 '' ''
  pld_entry B 'ACME' '' '2 OAK ST' 'FRESNO' CA 93721 '' ''
  pld_entry P 'ROE!RICHARD!!!' '' '3 PINE ST' 'DENVER' CO 80202 '' ''
  pld_entry B 'ZENITH' '' '4 BIRCH ST' 'OMAHA' NE 68102 '' ''
} >FIXTURE.PLD
"$TOOLS/make_list" BIG.PLD 32766 11

# Twenty records typed in one go: each a name, its other fields left empty, and the Enter
# that stores it.
burst=""
for name in ONE TWO THREE FOUR FIVE SIX SEVEN EIGHT NINE TEN ELEVEN TWELVE THIRTEEN FOURTEEN \
  FIFTEEN SIXTEEN SEVENTEEN EIGHTEEN NINETEEN TWENTY; do
  burst+="ANN $name"$'\r\r\r\r\r\r\r\r\r'
done

# to_add_form: the program started on LIST, at the first name of ADD RECORDS.
to_add_form() {
  start 80 24
  open_list LIST
  keys "1"
  key Enter
  wait_or_stop "ENTER DEFAULT DATA:"
  for i in 1 2 3 4; do key Enter; done
  wait_or_stop "PERSONAL NAME:"
}

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# The records of the burst as the program stores them, and how long it takes over them.
cp FIXTURE.PLD LIST.PLD
to_add_form
started=$(now_ms)
tm send-keys -t main -l "$burst"$'\r'
wait_or_stop "RECORDS ADDED: 20 " 30
took=$(($(now_ms) - started))
key Enter
wait_or_stop "$MAIN_MENU"
keys "11"
key Enter
wait_exit
cp LIST.PLD ADDED.PLD
[[ $(count ADDED.PLD) == 25 ]] || fail "the burst stored $(($(count ADDED.PLD) - 5)) records, not 20"
new_terminal

tally=""
for round in 1 2 3 4 5 6 7 8; do
  cp FIXTURE.PLD LIST.PLD
  to_add_form
  pid=$(the_program)
  delay=$((RANDOM % (took + 1)))
  tm send-keys -t main -l "$burst"
  sleep "$(printf '0.%03d' "$delay")"
  kill -KILL "$pid"
  wait_exit
  n=$(count LIST.PLD)
  records=$(($(stat -c %s LIST.PLD) / 128))
  tally+=" $((n - 5))"
  what="ADD killed after $delay ms"
  sound LIST.PLD || fail "$what: the list is not sound"
  ((n >= 5 && n <= 25)) || fail "$what: the header counts $n records"
  same_records LIST.PLD FIXTURE.PLD 2 5 || fail "$what: the entries before changed"
  # What is counted, and a record stored but not yet counted, are the records typed, in order.
  same_records LIST.PLD ADDED.PLD 6 "$records" || fail "$what: the records added are not those typed"
  new_terminal
done
echo "ADD: a burst of 20 records taking $took ms; records counted when killed:$tally"

# The whole sort of the large list, left to finish.
cp BIG.PLD W.PLD
sort_whole W
mv W.PLD SORTED.PLD
cmp -s BIG.PLD SORTED.PLD && fail "the sort changed nothing"
new_terminal

tally=""
for round in 1 2 3 4 5 6 7 8; do
  cp BIG.PLD W.PLD
  to_sort_question W
  pid=$(the_program)
  delay=$((RANDOM % 80))
  tm send-keys -t main Enter
  sleep "$(printf '0.%03d' "$delay")"
  kill -KILL "$pid"
  wait_exit
  if cmp -s W.PLD BIG.PLD; then
    state=old
  elif cmp -s W.PLD SORTED.PLD; then
    state=sorted
  else
    state=damaged
    fail "SORT killed after $delay ms: the list is neither the old one nor the sorted one"
  fi
  # The new version is written under a hidden name first; one left behind means the kill came
  # while it was being written.
  work=$(find . -maxdepth 1 -name '.W.PLD.pelidor-*' | wc -l)
  ((work > 0)) && state+=",while-writing"
  rm -f .W.PLD.pelidor-*
  tally+=" $delay:$state"
  new_terminal
done
echo "SORT of 32766 entries, killed after ms:$tally"
finish
