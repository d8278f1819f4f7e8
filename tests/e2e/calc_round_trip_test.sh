#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A list's CSV export through a real spreadsheet and back, with the commands the manual gives:
# export --bom, LibreOffice Calc (without a display) reading it as UTF-8 with every column as
# text, saving it as .ods, then as CSV again; import gives back every entry byte for byte,
# accents, leading zeros and all.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/pld_lib.sh"
no_terminal
need_tool soffice libreoffice-calc-nogui

cd "$WORK"
{
  pld_header 5
  pld_entry P 'M\x81LLER!REN\x82!!!Miss' 'CAF\x82 ROYAL, INC.' '1 RUE HAUTE' 'MONTR\x90AL' QC H2X1Y4 \
    5145550101 '007'
  pld_entry P 'WILLIAMS!ELIZABETH!A.!JR.!MR' '' '12 ELM ST APT 4' 'BOSTON' MA 02134 '   5551234' ''
  pld_entry B 'Z\x82NITH "RADIO"' '=1+1' 'PO BOX 12' 'SAN JUAN' PR 00601 '' '0012'
  pld_entry P 'VAN BUREN!MARTIN!!, PHD!' '' '' '' NJ 078601234 8005551212 '@X'
} >LIST.PLD
"$PELIDOR" export LIST.PLD --bom --output list.csv || fail "export exit status $?"
[[ $(head -c 3 list.csv | od -An -tx1 | tr -d ' ') == efbbbf ]] || fail "no byte-order mark"

# The command of the manual: UTF-8 (76), every one of the 15 columns as text (2).
columns=$(for c in $(seq 1 15); do printf '%s/2/' "$c"; done)
office --infilter="CSV:44,34,76,1,${columns%/}" --convert-to ods list.csv
[[ -s list.ods ]] || fail "no sheet: $(cat soffice.log)"
mkdir back
office --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1' --outdir back list.ods
grep -q 'MONTRÉAL' back/list.csv || fail "the accents did not come back: $(cat back/list.csv)"
grep -q '"02134"' back/list.csv || fail "a leading zero was lost: $(cat back/list.csv)"

"$PELIDOR" import back/list.csv BACK.PLD >out 2>err || fail "import: $(cat out err)"
grep -q "Added 4 entries" out || fail "import said: $(cat out err)"
cmp <(tail -c +129 LIST.PLD) <(tail -c +129 BACK.PLD) ||
  fail "the entries differ: $(od -c BACK.PLD | head -40)"
finish
