#!/usr/bin/env bash
# A list kept for real: select a new file, add a business, a personal name with title and
# suffix and a Canadian address (with a letter outside ASCII), change one record, delete
# another, leave, and check the file byte for byte.
source "$(dirname "$0")/lib.sh"

# A journey that has lost its way stops at the first screen that does not come.
wait_or_stop() { wait_for "$@" || finish; }

# left VALUE WIDTH / right VALUE WIDTH: a field padded with spaces.
left() { printf '%-*s' "$2" "$1"; }
right() { printf '%*s' "$2" "$1"; }
# entry MODE NAME ORGANIZATION STREET CITY STATE POSTAL TELEPHONE ID: one entry record.
entry() {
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

start 80 24
wait_or_stop "A MAIL/PHONE LIST MANAGEMENT PROGRAM"
keys " "
wait_or_stop "MAIN MENU"

# SELECT FILES: a new file with a description.
key Enter
wait_or_stop "ENTER NAME OF PELIDOR DATA FILE TO OPEN:"
keys "journey"
key Enter
wait_or_stop "IS ON DISK IN WHICH DRIVE?"
key Enter
wait_or_stop "ENTER DESCRIPTION:"
keys "my journey"
key Enter
wait_or_stop "TO SELECT FILE"
key Enter
wait_or_stop "MAIN MENU"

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

# answer TEXT...: types each answer followed by Enter (an empty one is Enter alone).
answer() {
  local a
  for a in "$@"; do
    [[ -n "$a" ]] && keys "$a"
    key Enter
  done
}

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
wait_or_stop "MAIN MENU"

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
wait_or_stop "MAIN MENU"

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
wait_or_stop "MAIN MENU"

keys "11"
key Enter
wait_exit
[[ "$EXIT_STATUS" == 0 ]] || fail "exit status $EXIT_STATUS"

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
  entry P 'SMITH!JOHN!A.!JR.!DR.' "" "9 ELM ST" FRESNO CA 93721 5595551234 ""
  entry P $'TREMBLAY!JOS\x90E!!!' "" "1 RUE PRINCIPALE" $'MONTR\x90AL' PQ H2X1Y4 5145551234 ""
} >"$expected"
if ! cmp -s "$expected" "$WORK/JOURNEY.PLD"; then
  fail "file bytes differ: $(cmp "$expected" "$WORK/JOURNEY.PLD" 2>&1)"
  od -c "$WORK/JOURNEY.PLD" >&2
fi
finish
