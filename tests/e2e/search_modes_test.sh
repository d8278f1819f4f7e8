#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SEARCH RECORDS in each of the eight modes, in a real terminal larger than the screen
# (120x40): in every mode a key that finds one entry, shown as one line with the searched
# field, and a key that finds none. The program keeps to rows 1 to 24 and columns 1 to 80 of
# the larger window, and the search leaves the list as it was.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/pld_lib.sh"

# MODE NAME ORGANIZATION STREET CITY STATE POSTAL TELEPHONE ID
{
  pld_header 6
  pld_entry P 'ADAMS!ANN!!!' 'ZETA CO' '1 ELM ST.' 'BOSTON' MA 02134 5550005 K2
  pld_entry B 'BAKER TOOLS' 'ACME' '2 OAK AVE.' 'DENVER' CO 80202 5550003 K5
  pld_entry P 'CLARK!CY!!!' 'MIDWAY' '3 PINE RD.' 'AUSTIN' TX 73301 5550001 K3
  pld_entry B 'ZENITH CORP' 'BETA' '4 BIRCH LN.' 'CHICAGO' IL 606011234 5550004 K1
  pld_entry P 'EVANS!EVE!!!' 'YORK' '5 MAPLE DR.' 'ERIE' PA 16501 3145550002 K4
} >"$WORK/FIVE.PLD"
cp "$WORK/FIVE.PLD" "$WORK/before"

# MODE|LABEL|KEY THAT MATCHES|LINE SHOWN FOR THE MATCH|KEY THAT MATCHES NONE
modes=(
  "1|NAME|clark| 3     CLARK, CY|NOBODY"
  "2|ORGANIZATION|MIDWAY| 3     MIDWAY|MIDWAYS"
  "3|STREET/BOX ADDRESS|OAK| 2     2 OAK AVE.|ELM AVE"
  "4|CITY|erie| 5     ERIE|ERIN"
  "5|STATE/PROVINCE|il| 4     IL|WY"
  "6|POSTAL CODE|60601| 4     60601-1234|99999"
  "7|TELEPHONE NUMBER|5550002| 5     (314) 555-0002|5550009"
  "8|ID CODE|k5| 2     K5|K9"
)

open_program 120 40
select_list five
keys "5"
key Enter
for line in "${modes[@]}"; do
  IFS='|' read -r mode label found shown missing <<<"$line"
  wait_for "SEARCH MENU" || break
  expect_program_area
  keys "$mode"
  key Enter
  for key_text in "$found" "$missing"; do
    wait_for "ENTER STRING TO BE USED AS SEARCH KEY:" || break 2
    expect_at 1 "$((40 - (${#label} + 20) / 2))" " SEARCH RECORDS BY $label "
    keys "$key_text"
    key Enter
    # Letter case is asked in the modes of free text only; small letters are then taken as
    # capitals. List all: yes; the entire record: no, one line with the field.
    if ((mode <= 4 || mode == 8)); then
      wait_for "IGNORE LETTER CASE?" || break 2
      keys "y"
    fi
    wait_for "LIST ALL?" || break 2
    key Enter
    wait_for "DISPLAY ENTIRE RECORD?" || break 2
    keys "n"
    wait_for "ALL RECORDS SEARCHED" || break 2
    expect_at 22 10 "FOR NEW SEARCH IN $label MODE"
    if [[ $key_text == "$found" ]]; then
      expect_at 5 1 "$shown"
      [[ -z "$(row 6 | tr -d ' ')" ]] || fail "mode $mode: more than one match: '$(row 6)'"
      expect_program_area
      keys "s"
    else
      [[ -z "$(row 5 | tr -d ' ')" ]] || fail "mode $mode: '$key_text' found '$(row 5)'"
      keys "n"
    fi
  done
done
wait_for "SEARCH MENU"
key Enter
wait_for "$MAIN_MENU"
expect_program_area
quit_program
cmp -s "$WORK/FIVE.PLD" "$WORK/before" || fail "SEARCH RECORDS changed the list"
finish
