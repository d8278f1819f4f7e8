#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SORT RECORDS by each of the eight orders in a real terminal: a list of five entries whose
# fields put them in a different order for every sort; after each sort the entries stand in
# that order in the file, the header holds the order's sort state and DISPLAY RECORDS shows it.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/pld_lib.sh"

# MODE NAME ORGANIZATION STREET CITY STATE POSTAL TELEPHONE ID
{
  pld_header 6
  pld_entry P 'ADAMS!ANN!!!' 'ZETA CO' '1 ELM ST.' 'BOSTON' MA 02134 5550005 K2
  pld_entry B 'BAKER TOOLS' 'ACME' '2 OAK AVE.' 'DENVER' CO 80202 5550003 K5
  pld_entry P 'CLARK!CY!!!' 'MIDWAY' '3 PINE RD.' 'AUSTIN' TX 73301 5550001 K3
  pld_entry B 'ZENITH CORP' 'BETA' '4 BIRCH LN.' 'CHICAGO' IL 60601 5550004 K1
  pld_entry P 'EVANS!EVE!!!' 'YORK' '5 MAPLE DR.' 'ERIE' PA 16501 5550002 K4
} >"$WORK/FIVE.PLD"

# The first five letters of the names, entry by entry, and the stored sort state.
names_in_file() {
  local n
  for n in 1 2 3 4 5; do dd if="$WORK/FIVE.PLD" bs=1 skip=$((128 * n + 1)) count=5 2>/dev/null; echo -n " "; done
}
stored_state() { dd if="$WORK/FIVE.PLD" bs=1 skip=3 count=16 2>/dev/null; }

# ORDER|SORT STATE|CAPITALS QUESTION|NAMES IN ORDER
orders=(
  "1|NAME            |y|ADAMS BAKER CLARK EVANS ZENIT "
  "2|NAME: BUS.,PERS.|y|BAKER ZENIT ADAMS CLARK EVANS "
  "3|ORGANIZATION    |y|BAKER ZENIT CLARK EVANS ADAMS "
  "4|CITY            |y|CLARK ADAMS ZENIT BAKER EVANS "
  "5|STATE/PROVINCE  |y|BAKER ZENIT ADAMS EVANS CLARK "
  "6|POSTAL CODE     |n|ADAMS EVANS ZENIT CLARK BAKER "
  "7|TELEPHONE NUMBER|n|CLARK EVANS BAKER ZENIT ADAMS "
  "8|ID CODE         |y|ZENIT ADAMS CLARK EVANS BAKER "
)

open_program 80 24
select_list five
for line in "${orders[@]}"; do
  IFS='|' read -r order state asked want <<<"$line"
  shown=${state%%  *}
  keys "4"
  key Enter
  wait_for "SORT MENU" || break
  keys "$order"
  key Enter
  if [[ $asked == y ]]; then
    wait_for "TREAT ALL LETTERS AS UPPERCASE? (Y/N)" || break
    keys "n"
  fi
  wait_for "TO SORT AGAIN" || break
  [[ $asked == n ]] && screen | grep -qF "TREAT ALL LETTERS" && fail "order $order asked for capitals"
  expect_at 18 25 "TOTAL RECORDS SORTED:     5"
  key Enter
  wait_for "$MAIN_MENU" || break
  [[ "$(names_in_file)" == "$want" ]] || fail "order $order: entries '$(names_in_file)', expected '$want'"
  [[ "$(stored_state)" == "$state" ]] || fail "order $order: sort state '$(stored_state)'"

  # The sort state as DISPLAY RECORDS shows it; Esc at the range leaves at once.
  keys "6"
  key Enter
  wait_for "RECORD RANGE TO DISPLAY" || break
  expect_at 4 1 "FILE CONTAINS 5 RECORDS SORTED BY $shown"
  key Escape
  wait_for "TO DISPLAY AGAIN" || break
  key Enter
  wait_for "$MAIN_MENU" || break
done
quit_program
left=$(find "$WORK" -maxdepth 1 -type f ! -name FIVE.PLD ! -name .FIVE.PLD.lock ! -name stderr ! -name after | wc -l)
[[ $left == 0 ]] || fail "the sorts left $left files behind"
finish
