#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The list tools from the command line, without a terminal (TERM=dumb would stop the full
# screen): help, bad usage, a journey from CSV to list and back, refused rows, check.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/pld_lib.sh"

cd "$WORK"
export TERM=dumb
no_terminal

# expect_status STATUS COMMAND...: runs COMMAND with its output in out and err.
expect_status() {
  local want=$1
  shift
  "$@" >out 2>err </dev/null
  local got=$?
  [[ $got == "$want" ]] || fail "$* : exit status $got, expected $want; stderr: $(cat err)"
}

for tool in export import check duplicates; do
  expect_status 0 "$PELIDOR" "$tool" --help
  grep -q "^Usage: pelidor $tool" out || fail "$tool --help: $(cat out)"
done
expect_status 0 "$PELIDOR" --help
for usage in "pelidor export FILE.PLD [--format csv|vcard|json|vdir] [--output PATH] [--bom]" \
  "pelidor import [--strict] [--dry-run] [--update] [--encoding NAME] [--refused FILE] FILE FILE.PLD" "pelidor check [--repair] FILE.PLD" \
  "pelidor duplicates [--household] [--json] [--delete] FILE.PLD [FILE.PLD ...]"; do
  grep -qF "  $usage" out || fail "--help does not name the tools as they are called: $usage"
done

# Bad usage: status 2 and one line naming the tool.
for args in "export" "export A.PLD B.PLD" "export --format xml A.PLD" "export -x A.PLD" \
  "export A.PLD --output" "import in.csv" "import a b c" "import --encoding NOSUCH-8 in.csv A.PLD" "check" "check --all A.PLD" \
  "duplicates" "duplicates --all A.PLD"; do
  # shellcheck disable=SC2086
  expect_status 2 "$PELIDOR" $args
  [[ $(wc -l <err) == 1 ]] && grep -q "^pelidor ${args%% *}: " err ||
    fail "$args: not one line: $(cat err)"
done

# From a spreadsheet into a new list, with one refused row first.
printf 'Kind,Name,Street,City,State,Postal code,Telephone\r\n' >in.csv
printf 'business,"SMITH, JONES & CO",P.O. BOX 7,BOSTON,MA,02134,617-555-1234\r\n' >>in.csv
printf 'personal,JANE DOE,,TORONTO,ZZ,M5V 3L9,\r\n' >>in.csv
expect_status 1 "$PELIDOR" import in.csv NEW.PLD
grep -qxF 'in.csv:3: the state/province "ZZ" is not a state or province code' err ||
  fail "refusal not reported: $(cat err)"
grep -qF "1 of 2 rows refused; nothing imported" err || fail "no summary: $(cat err)"
[[ -e NEW.PLD ]] && fail "a list was written although a row was refused"

sed -i 's/,ZZ,/,ON,/' in.csv
"$PELIDOR" import in.csv NEW.PLD >out 2>err || fail "import: $(cat err)"
"$PELIDOR" import - NEW.PLD <in.csv >out 2>err || fail "import from standard input: $(cat err)"
grep -qxF "Added 2 entries to NEW.PLD; it holds 4 entries." out || fail "$(cat out)"
expect_status 0 "$PELIDOR" check NEW.PLD
grep -qxF "It holds 4 entries and 0 deleted entries; 0 records beyond the last record in use (ignored)." out ||
  fail "check: $(cat out)"

# And back out: the spreadsheet's rows as the program prints them.
expect_status 0 "$PELIDOR" export NEW.PLD
sed -n 2p out | grep -qxF $'1,business,"SMITH, JONES & CO",,,,,,,PO BOX 7,BOSTON,MA,02134,(617) 555-1234,\r' ||
  fail "exported row: $(sed -n 2p out | cat -A)"
[[ $(wc -l <out) == 5 ]] || fail "expected a header and 4 rows: $(cat out)"
expect_status 0 "$PELIDOR" export NEW.PLD --format=json -o new.json
grep -c '"record":' new.json | grep -qx 4 || fail "json: $(cat new.json)"

# Never the list itself as the output.
cp NEW.PLD SAME.PLD
expect_status 1 "$PELIDOR" export NEW.PLD --output ./NEW.PLD
cmp -s NEW.PLD SAME.PLD || fail "the export wrote over the list"

# Files that are not lists.
expect_status 1 "$PELIDOR" export MISSING.PLD
grep -qF "cannot read MISSING.PLD: No such file or directory" err || fail "$(cat err)"
printf 'not a list' >NOTES.TXT
expect_status 1 "$PELIDOR" check NOTES.TXT
grep -qF "NOTES.TXT is not a data file of this program" out || fail "$(cat out)"
expect_status 1 "$PELIDOR" import in.csv NOTES.TXT
[[ $(cat NOTES.TXT) == "not a list" ]] || fail "NOTES.TXT was changed"
finish
