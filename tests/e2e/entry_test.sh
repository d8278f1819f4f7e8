#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A list kept for real: select a new file, add a business, a personal name with title and
# suffix and a Canadian address (with a letter outside ASCII), change one record, delete
# another, leave, and check the file byte for byte.
source "$(dirname "$0")/lib.sh"

open_program 80 24 || finish

# SELECT FILES: a new file with a description.
new_list "journey" "my journey" || finish

# ADD RECORDS with defaults.
keys "1"
key Enter
wait_or_stop "ENTER DEFAULT DATA:"
for answer in SACRAMENTO ca 95814 916; do
  keys "$answer"
  key Enter
done
key Enter
wait_or_stop "PERSONAL NAME:"

answer b
wait_or_stop "BUSINESS NAME:"
answer "ACME TOOLS" "SALES" "P.O. BOX 12" "" "" "" "5551234" "B1"
wait_or_stop "TO ADD ABOVE RECORD"
expect_at 17 40 "9165551234"
key Enter
wait_or_stop "BUSINESS NAME:"

answer p
answer "DR. JOHN A. SMITH, JR." "" "" "FRESNO" "" "93721" "5595551234" ""
wait_or_stop "TO ADD ABOVE RECORD"
key Enter

answer "JOSÉE TREMBLAY" "" "1 RUE PRINCIPALE" "MONTRÉAL" "pq" "h2x1y4" "5145551234" ""
wait_or_stop "TO ADD ABOVE RECORD"
wait_or_stop "JOSÉE TREMBLAY"
key Enter
wait_or_stop "PERSONAL NAME:"
key Enter
wait_or_stop "RECORDS ADDED:"
expect_at 21 18 "RECORDS ADDED: 3   TOTAL RECORDS IN FILE: 3"
key Enter
wait_or_stop "$MAIN_MENU"

# CHANGE RECORDS: the street of record 2, shown in reading order first.
keys "2"
key Enter
wait_or_stop "ENTER RECORD NUMBER:"
keys "2"
key Enter
wait_or_stop "TO SKIP A FIELD"
expect_at 5 40 "DR. JOHN A. SMITH JR."
answer "" "" "9 ELM ST" "" "" "" "" ""
wait_or_stop "RECORD CHANGED"
key Enter
wait_or_stop "$MAIN_MENU"

# DELETE RECORDS: record 1, confirmed twice.
keys "3"
key Enter
wait_or_stop "ENTER RECORD NUMBER:"
keys "1"
key Enter
wait_or_stop "DELETE ABOVE RECORD? (Y/N)"
keys "y"
wait_or_stop "CONTINUE? (Y/N)"
keys "y"
wait_or_stop "ABOVE RECORD DELETED"
key Enter
wait_or_stop "$MAIN_MENU"

quit_program

expected=$WORK/expected.pld
export LC_ALL=C  # the fields are padded byte by byte, as code page 437
{
  printf '\x04\x00 \x00'
  left "" 15
  printf '12-22-2026'
  left "MY JOURNEY" 55
  left "" 32
  printf 'PELIDOR 3.21'
  printf '\xf9%.0s' $(seq 128)
  entry_record P 'SMITH!JOHN!A.!JR.!DR.' "" "9 ELM ST" FRESNO CA 93721 5595551234 ""
  entry_record P $'TREMBLAY!JOS\x90E!!!' "" "1 RUE PRINCIPALE" $'MONTR\x90AL' PQ H2X1Y4 5145551234 ""
} >"$expected"
if ! cmp -s "$expected" "$WORK/JOURNEY.PLD"; then
  fail "file bytes differ: $(cmp "$expected" "$WORK/JOURNEY.PLD" 2>&1)"
  od -c "$WORK/JOURNEY.PLD" >&2
fi
finish
