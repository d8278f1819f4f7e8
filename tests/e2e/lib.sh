# SPDX-License-Identifier: GPL-3.0-or-later
# Helpers for the end-to-end journeys: the real program in a private tmux server, with the time
# fixed by faketime, keys typed with send-keys and the screen read with capture-pane.
#
# Each journey script sources this file and receives the program as $1.

set -u
PELIDOR=$(realpath "$1")
# The same program with the fault plan (PELIDOR_FAULT), for the crash journeys alone.
PELIDOR_WITH_FAULTS=${PELIDOR_WITH_FAULTS:-$(dirname "$PELIDOR")/tests/pelidor-faults}
WORK=$(mktemp -d /tmp/pelidor-e2e-XXXXXX)
# The tmux servers are named after the work folder, which no other journey has while it exists:
# process numbers come round again, and a server of a journey killed outright lives on.
SOCK_BASE=pelidor-e2e-${WORK##*-}
SOCK=$SOCK_BASE-0
SERVERS=0
FAILURES=0
# The program's data folder (drive A unless named) is the journey's own, never the user's.
export XDG_DATA_HOME=$WORK/data
FAKE_TIME=${FAKE_TIME:-2026-12-22 09:05:33}
# What only the main menu shows: the footers of other screens say "TO RETURN TO MAIN MENU", so
# waiting for "MAIN MENU" after leaving one would not wait at all.
MAIN_MENU="11     EXIT PELIDOR"
LIBFAKETIME=${LIBFAKETIME:-$(ls /usr/lib/*/faketime/libfaketime.so.1 2>/dev/null | head -n 1)}

# fake_time_env: the environment settings that start the program's clock at $FAKE_TIME. The
# library is preloaded directly: the faketime wrapper leaves a named semaphore behind whenever
# it is killed, and a later wrapper with the same process number then refuses to start.
fake_time_env() {
  printf 'LD_PRELOAD=%q FAKETIME=%q FAKETIME_DONT_FAKE_MONOTONIC=1' "$LIBFAKETIME" "@$FAKE_TIME"
}

cleanup() {
  local i
  for ((i = 0; i <= SERVERS; i++)); do tmux -L "$SOCK_BASE-$i" kill-server 2>/dev/null; done
  rm -rf "$WORK"
}

# new_terminal: ends the current tmux server and uses a fresh one for the next start.
new_terminal() {
  tmux -L "$SOCK" kill-server 2>/dev/null
  SERVERS=$((SERVERS + 1))
  SOCK=$SOCK_BASE-$SERVERS
  rm -f "$WORK/after"
}
trap cleanup EXIT

tm() { tmux -L "$SOCK" "$@"; }

# start COLUMNS ROWS [OPTIONS...]: starts the program in the work folder, which is drive A
# unless OPTIONS name another; when it ends, the pane records its exit status and the terminal
# settings in $WORK/after, which appears whole (written aside, then renamed), so that a reader
# never finds the status without the settings. The settings file is read from $WORK/config, so
# that a settings file of the user never changes a journey.
start() {
  local cols=$1 rows=$2
  shift 2
  local args=" --drive A=."
  for a in "$@"; do args+=" $(printf '%q' "$a")"; done
  tm -f /dev/null new-session -d -s main -x "$cols" -y "$rows" \
    "cd $WORK && env XDG_CONFIG_HOME=$WORK/config $(fake_time_env) $PELIDOR$args 2>$WORK/stderr; status=\$?; { echo EXIT=\$status; stty -a; } >$WORK/after.part; mv $WORK/after.part $WORK/after; sleep 600"
  tm set-option -t main status off >/dev/null
  tm resize-window -t main -x "$cols" -y "$rows" 2>/dev/null || true
}

# The process id of the program running in the pane.
program_pid() {
  local shell_pid
  shell_pid=$(tm display-message -p -t main '#{pane_pid}')
  pgrep -P "$shell_pid" | head -n 1
}

# start_in_shell COLUMNS ROWS: an interactive shell in the pane (for job control), in which
# the program is then started with run_in_shell [ENV=VALUE...]; shell_status asks the shell
# for the last exit status and waits for it (sets EXIT_STATUS).
start_in_shell() {
  local cols=$1 rows=$2
  tm -f /dev/null new-session -d -s main -x "$cols" -y "$rows" "cd $WORK && PS1='$ ' bash --norc --noprofile -i"
  tm set-option -t main status off >/dev/null
  wait_for '$'  # the prompt (capture-pane drops its trailing space)
}
run_in_shell() {
  tm send-keys -t main "env XDG_CONFIG_HOME=$WORK/config $* $(fake_time_env) $PELIDOR --drive A=." Enter
}

# Once the program has ended (the shell has no child left), the shell's answer: a line of its
# own, not the typed command line, which holds "STATUS=" as well.
shell_status() {
  local shell_pid end=$((SECONDS + 30))
  shell_pid=$(tm display-message -p -t main '#{pane_pid}')
  while pgrep -P "$shell_pid" >/dev/null; do
    ((SECONDS < end)) || { fail "the program did not end"; return 1; }
    sleep 0.1
  done
  tm send-keys -t main 'echo "STATUS=$?"' Enter
  while ((SECONDS < end)); do
    EXIT_STATUS=$(screen | sed -n 's/^STATUS=\([0-9][0-9]*\)$/\1/p' | tail -n 1)
    [[ -n $EXIT_STATUS ]] && return 0
    sleep 0.1
  done
  fail "the shell did not tell the exit status"
  return 1
}

screen() { tm capture-pane -p -t main; }
screen_colours() { tm capture-pane -p -e -t main; }
row() { screen | sed -n "${1}p"; }

# keys TEXT: types literal text. key NAME: a tmux key name (Enter, Escape, BSpace, Home ...).
keys() { tm send-keys -t main -l "$1"; sleep 0.15; }
key() { tm send-keys -t main "$@"; sleep 0.15; }

fail() {
  echo "FAIL: $*" >&2
  echo "----- screen -----" >&2
  screen >&2
  echo "------------------" >&2
  if [[ -s $WORK/stderr ]]; then
    echo "----- the program's standard error -----" >&2
    head -c 4000 "$WORK/stderr" >&2
  fi
  if [[ -s $WORK/after ]]; then head -n 1 "$WORK/after" >&2; fi
  FAILURES=$((FAILURES + 1))
}

# wait_for TEXT [SECONDS]: waits until TEXT appears on the screen. The limits are generous: a
# sanitizer build on a machine busy with other tests can be many times slower than usual.
wait_for() {
  local text=$1 limit=${2:-30}
  local end=$((SECONDS + limit))
  while ((SECONDS < end)); do
    if screen | grep -qF -- "$text"; then return 0; fi
    sleep 0.1
  done
  fail "timed out waiting for: $text"
  return 1
}

# expect_at ROW COLUMN TEXT: the screen shows TEXT from (ROW, COLUMN), 1-based. A screen reaches
# tmux in several writes, and the text awaited before may stand above the rest: the screen is
# read again for up to 3 seconds before the text counts as missing.
expect_at() {
  local r=$1 c=$2 text=$3
  local line got end=$((SECONDS + 3))
  while :; do
    line=$(row "$r")
    got=${line:$((c - 1)):${#text}}
    [[ "$got" == "$text" ]] && return 0
    ((SECONDS < end)) || break
    sleep 0.1
  done
  fail "row $r column $c: expected '$text', got '$got'"
}

# wait_exit [SECONDS]: waits for the program to end; sets EXIT_STATUS.
wait_exit() {
  local limit=${1:-20}
  local end=$((SECONDS + limit))
  while ((SECONDS < end)); do
    if [[ -s $WORK/after ]]; then
      EXIT_STATUS=$(sed -n 's/^EXIT=//p' "$WORK/after")
      return 0
    fi
    sleep 0.1
  done
  fail "the program did not end"
  EXIT_STATUS=
  return 1
}

# The terminal is back in its normal mode: line editing and echo on.
expect_terminal_restored() {
  if ! grep -qE '(^| )icanon( |$)' "$WORK/after" || ! grep -qE '(^| )echo( |$)' "$WORK/after"; then
    fail "terminal not restored: $(cat "$WORK/after")"
  fi
}

finish() {
  if ((FAILURES > 0)); then
    echo "$FAILURES failure(s)" >&2
    exit 1
  fi
  echo "ok"
  exit 0
}

# wait_or_stop TEXT [SECONDS]: wait_for, and a journey that has lost its way stops at the
# first screen that does not come.
wait_or_stop() { wait_for "$@" || finish; }

# answer TEXT...: types each answer followed by Enter (an empty one is Enter alone).
answer() {
  local a
  for a in "$@"; do
    [[ -n "$a" ]] && keys "$a"
    key Enter
  done
}

# start_print OPTION LAST ANSWERS...: from the main menu, starts the print option OPTION (7 the
# record list, 8 the labels) for the records 1 to LAST, and gives each further answer followed
# by Enter (for example yd: print the ID codes, dot-matrix printer).
start_print() {
  local option=$1 last=$2
  shift 2
  keys "$option"
  key Enter
  wait_for "FIRST RECORD:" || return 1
  answer 1 "$last" "$@"
}

# expect_unwritable OPTION REASON: chooses print option OPTION (7 or 8) from the main menu with
# a printer destination that can't be written: REASON shows at once, before any question, and a
# key goes back to the main menu.
expect_unwritable() {
  keys "$1"
  key Enter
  wait_for "Printer failure: " 20 || return 1
  expect_at 18 1 "Printer failure: $2"
  expect_at 19 1 "Nothing was printed: check where --printer sends the printout.  Press any key."
  [[ $(screen) != *"FIRST RECORD:"* ]] || fail "the questions came before the destination's problem"
  key Enter
  wait_for "$MAIN_MENU"
}

# open_program COLUMNS ROWS [OPTIONS...]: starts the program and passes the title screen.
open_program() {
  start "$@"
  # A sanitizer build on a busy machine can be slow to start.
  wait_for "A MAIL/PHONE LIST MANAGEMENT PROGRAM" 30 || return 1
  keys " "
  wait_for "$MAIN_MENU"
}

# reopen_program [OPTIONS...]: a fresh program in the same folder, in a new 80x24 terminal,
# past its title screen.
reopen_program() {
  new_terminal
  rm -f "$WORK/stderr"
  open_program 80 24 "$@"
}

# new_list NAME [DESCRIPTION]: from the main menu as it first comes (SELECT FILES
# highlighted), selects the new list NAME on drive A with DESCRIPTION (none when left out),
# and comes back to the main menu.
new_list() {
  key Enter
  wait_for "ENTER NAME OF PELIDOR DATA FILE TO OPEN:" || return 1
  answer "$1"
  wait_for "IS ON DISK IN WHICH DRIVE?" || return 1
  key Enter
  wait_for "ENTER DESCRIPTION:" || return 1
  answer "${2:-}"
  wait_for "TO SELECT FILE" || return 1
  key Enter
  wait_for "$MAIN_MENU"
}

# select_list NAME: from the main menu, selects the list NAME on drive A, leaves its
# description as it is, and comes back to the main menu.
select_list() {
  keys "9"
  key Enter
  wait_for "ENTER NAME OF PELIDOR DATA FILE TO OPEN:" || return 1
  keys "$1"
  key Enter
  wait_for "IS ON DISK IN WHICH DRIVE?" || return 1
  key Enter
  local end=$((SECONDS + 10))
  while ((SECONDS < end)); do
    if screen | grep -qF "CHANGE DESCRIPTION? (Y/N)"; then keys "n"; break; fi
    if screen | grep -qF "ENTER DESCRIPTION:"; then key Enter; break; fi
    sleep 0.1
  done
  wait_for "TO SELECT FILE" || return 1
  key Enter
  wait_for "$MAIN_MENU"
}

# quit_program [WHAT]: option 11 from the main menu; the program ends cleanly with nothing on
# stderr. WHAT, when given, begins each failure's message.
quit_program() {
  local what=${1:+$1: }
  keys "11"
  key Enter
  wait_exit
  [[ "$EXIT_STATUS" == 0 ]] || fail "${what}exit status $EXIT_STATUS"
  if [[ -s $WORK/stderr ]]; then fail "${what}unexpected report: $(cat "$WORK/stderr")"; fi
}

# leave_program [WHAT]: Enter back to the main menu, then quit_program.
leave_program() {
  key Enter
  wait_for "$MAIN_MENU"
  quit_program "$@"
}

# The record fields of an entry, padded with spaces: left VALUE WIDTH / right VALUE WIDTH.
left() { printf '%-*s' "$2" "$1"; }
right() { printf '%*s' "$2" "$1"; }
# entry_record MODE NAME ORGANIZATION STREET CITY STATE POSTAL TELEPHONE ID: one entry record
# as the program stores it.
entry_record() {
  printf '%s' "$1"
  left "$2" 28
  left "$3" 25
  left "$4" 20
  left "$5" 18
  left "$6" 2
  left "$7" 9
  right "$8" 10
  left "$9" 7
  left "" 8
}

# long_list FILE: a list of 600 entries, longer than a pipe holds, so that a printer command
# that stops reading or takes nothing is seen while the records print.
long_list() {
  {
    printf '\x59\x02 \0%15s%-10s%-55s%32sPELIDOR 3.21' "" "01-31-1991" "" ""
    local i
    for ((i = 1; i <= 600; i++)); do
      printf 'P%-28s%-25s%-20s%-18s%-2s%-9s%10s%-7s%8s' "PERSON$i!PAT!!!" "ORG $i" "$i ELM ST" \
        "FRESNO" "CA" "93721" "5595550000" "N$i" ""
    done
  } >"$1"
}

# need_tool COMMAND PACKAGE: skips the journey when COMMAND, from the Debian package PACKAGE,
# is not installed.
need_tool() {
  command -v "$1" >/dev/null && return 0
  echo "SKIP: $1 is not installed (Debian package $2; scripts/setup test installs it)"
  exit 77
}

# no_terminal: for a journey of the command-line tools, whose failures show no screen.
no_terminal() {
  screen() { echo "(no terminal in this journey)"; }
}

# office ARGUMENTS...: LibreOffice without a display, with a private profile in the work folder;
# its output goes to $WORK/soffice.log.
office() {
  HOME=$WORK timeout 120 soffice --headless "-env:UserInstallation=file://$WORK/profile" "$@" \
    >>"$WORK/soffice.log" 2>&1 || fail "soffice failed: $(cat "$WORK/soffice.log")"
}

# expect_program_area: in a window larger than the screen, everything stands in rows 1 to 24
# and columns 1 to 80; the rest of the window is blank.
expect_program_area() {
  local LC_ALL=C.UTF-8 n=0 line
  while IFS= read -r line; do
    n=$((n + 1))
    if ((n > 24)) && [[ -n "${line// /}" ]]; then
      fail "row $n is not blank: '$line'"
      return
    fi
    local beyond=${line:80}
    if [[ -n "${beyond// /}" ]]; then
      fail "row $n goes past column 80: '$beyond'"
      return
    fi
  done < <(screen)
}
