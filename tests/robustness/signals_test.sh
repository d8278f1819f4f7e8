#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SIGHUP and SIGTERM while ADD, CHANGE or SORT runs in a real terminal, and the window closed
# while ADD waits for a key, with the hangup signal delivered or blocked (the program then
# finds the end of input on its terminal). Each time the program ends at once, with the
# terminal restored and without spinning, and the list holds everything stored before.
source "$(dirname "$0")/lib.sh"
source "$HERE/../e2e/pld_lib.sh"
cd "$WORK"

{
  pld_header 5
  pld_entry P 'DOE!JANE!!!MRS.' '' '1 ELM ST' 'BOSTON' MA 02134 '' ''
  pld_entry B 'ACME' '' '2 OAK ST' 'FRESNO' CA 93721 '' ''
  pld_entry P 'ROE!RICHARD!!!' '' '3 PINE ST' 'DENVER' CO 80202 '' ''
  pld_entry B 'ZENITH' '' '4 BIRCH ST' 'OMAHA' NE 68102 '' ''
} >FIXTURE.PLD
"$TOOLS/make_list" BIG.PLD 32766 5

# ended_by SIGNAL: the program ended with the status of SIGNAL, its terminal restored.
ended_by() {
  wait_exit
  [[ "$EXIT_STATUS" == $((128 + $(kill -l "$1"))) ]] || fail "$1: exit status $EXIT_STATUS"
  expect_terminal_restored
}

# ADD: two records stored, a third being typed.
for sig in HUP TERM; do
  cp FIXTURE.PLD LIST.PLD
  start 80 24
  open_list LIST
  keys "1"
  key Enter
  wait_or_stop "ENTER DEFAULT DATA:"
  for i in 1 2 3 4; do key Enter; done
  add_record "ANN ONE"
  add_record "BOB TWO"
  keys "ALMOST"
  wait_or_stop "ALMOST"
  kill -"$sig" "$(the_program)"
  ended_by "$sig"
  sound LIST.PLD || fail "ADD, $sig: the list is not sound"
  [[ $(count LIST.PLD) == 7 ]] || fail "ADD, $sig: the header counts $(count LIST.PLD), not 7"
  same_records LIST.PLD FIXTURE.PLD 2 5 || fail "ADD, $sig: the entries before changed"
  [[ $(dd if=LIST.PLD bs=128 skip=5 count=2 2>/dev/null | cut -c1-12) == "PONE!ANN!!! " ]] ||
    fail "ADD, $sig: the first record added is not there"
  [[ $(dd if=LIST.PLD bs=1 skip=$((6 * 128)) count=12 2>/dev/null) == "PTWO!BOB!!! " ]] ||
    fail "ADD, $sig: the second record added is not there"
  new_terminal
done

# CHANGE: the city of entry 1 changed, entry 2 being changed.
for sig in HUP TERM; do
  cp FIXTURE.PLD LIST.PLD
  start 80 24
  open_list LIST
  keys "2"
  key Enter
  wait_or_stop "ENTER RECORD NUMBER:"
  keys "1"
  key Enter
  wait_or_stop "TO SKIP A FIELD"
  for i in 1 2 3; do key Enter; done
  keys "OAKLAND"
  for i in 1 2 3 4 5; do key Enter; done
  wait_or_stop "RECORD CHANGED"
  keys "c"
  wait_or_stop "ENTER RECORD NUMBER:"
  keys "2"
  key Enter
  wait_or_stop "TO SKIP A FIELD"
  keys "HALFWAY"
  wait_or_stop "HALFWAY"
  kill -"$sig" "$(the_program)"
  ended_by "$sig"
  sound LIST.PLD || fail "CHANGE, $sig: the list is not sound"
  [[ $(count LIST.PLD) == 5 ]] || fail "CHANGE, $sig: the header counts $(count LIST.PLD)"
  [[ $(dd if=LIST.PLD bs=1 skip=$((128 + 74)) count=7 2>/dev/null) == OAKLAND ]] ||
    fail "CHANGE, $sig: the change made before is lost"
  same_records LIST.PLD FIXTURE.PLD 3 5 || fail "CHANGE, $sig: other entries changed"
  # The change was made today (the header is written on the way out).
  [[ $(dd if=LIST.PLD bs=1 skip=19 count=10 2>/dev/null) == 12-22-2026 ]] ||
    fail "CHANGE, $sig: the header was not brought up to date"
  new_terminal
done

# SORT of a large list: the sorted list, from a sort that is left to finish.
cp BIG.PLD SORTED.PLD
sort_whole SORTED
cmp -s BIG.PLD SORTED.PLD && fail "the sort changed nothing"
new_terminal

# The signal follows the key that starts the sort after a few milliseconds: it arrives before,
# during or after the sort (a sort of this list takes some tens of milliseconds), which is left
# whole or done whole, never half written.
for sig in HUP TERM; do
  for delay in 0.005 0.02; do
    cp BIG.PLD W.PLD
    to_sort_question W
    pid=$(the_program)
    tm send-keys -t main Enter
    sleep "$delay"
    kill -"$sig" "$pid"
    ended_by "$sig"
    if cmp -s W.PLD BIG.PLD; then
      echo "SORT, $sig after $delay s: stopped before the sort was written"
    elif cmp -s W.PLD SORTED.PLD; then
      echo "SORT, $sig after $delay s: stopped after the sort"
    else
      fail "SORT, $sig after $delay s: the list is neither the old one nor the sorted one"
    fi
    left=$(find . -maxdepth 1 -name '.W.PLD.pelidor-*' | wc -l)
    [[ $left == 0 ]] || fail "SORT, $sig after $delay s: $left work files left behind"
    new_terminal
  done
done

# cpu_ticks PID: the processor time the process has used so far, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# The window closed while ADD waits for the next key of a record being typed: tmux goes away
# with the terminal of the pane. The program ends by itself, using next to no processor time
# after the terminal went, and the record stored before is counted.
for mode in delivered blocked; do
  cp FIXTURE.PLD LIST.PLD
  rm -f measured measured.pid
  tm -f /dev/null new-session -d -s main -x 80 -y 24 \
    "cd $WORK && XDG_CONFIG_HOME=$WORK/config perl $HERE/measured.pl $WORK/measured $mode $PELIDOR --drive A=. 2>$WORK/stderr"
  tm set-option -t main status off >/dev/null
  open_list LIST
  keys "1"
  key Enter
  wait_or_stop "ENTER DEFAULT DATA:"
  for i in 1 2 3 4; do key Enter; done
  add_record "ANN ONE"
  keys "ALMOST"
  wait_or_stop "ALMOST"
  pid=$(cat measured.pid)
  before=$(cpu_ticks "$pid")
  tm kill-server
  for ((i = 0; i < 150; i++)); do
    [[ -s measured ]] && break
    sleep 0.1
  done
  if [[ ! -s measured ]]; then
    ticks=$(($(cpu_ticks "$pid") - before))
    kill -KILL "$pid"
    fail "window closed, hangup $mode: still running after 15 s, $ticks ticks of processor time"
  else
    status=$(sed -n 's/^STATUS=//p' measured)
    [[ $status == 129 ]] || fail "window closed, hangup $mode: exit status $status"
    # Processor time after the window closed, in ticks: total minus what was used before.
    ticks=$(awk -v before="$before" -v hz="$(getconf CLK_TCK)" -F= \
      '/^CPU=/ { printf "%d", $2 * hz - before + 0.5 }' measured)
    echo "window closed, hangup $mode: ended, $ticks ticks of processor time after the close"
    ((ticks <= $(getconf CLK_TCK) / 2)) ||
      fail "window closed, hangup $mode: $ticks ticks of processor time after the close"
  fi
  sound LIST.PLD || fail "window closed, hangup $mode: the list is not sound"
  [[ $(count LIST.PLD) == 6 ]] || fail "window closed, $mode: the header counts $(count LIST.PLD)"
  same_records LIST.PLD FIXTURE.PLD 2 5 || fail "window closed, $mode: the entries before changed"
  new_terminal
done
finish
