#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A sheet saved by a real spreadsheet, LibreOffice Calc without a display, as UTF-16 "Unicode
# text" (tab-separated) and as semicolon-separated CSV: import reads both to the same entries,
# skips the column a list lacks and transliterates the letters code page 437 lacks, saying so.
source "$(dirname "$0")/lib.sh"
no_terminal
need_tool soffice libreoffice-calc-nogui

cd "$WORK"
cat >sheet.csv <<'CSV'
First Name,Last Name,Company,Business Street,Business City,Business State,Business Postal Code,Business Phone,E-mail Address
René,Müller,"Café Royal; Bar",1 Rue Haute,Montréal,PQ,H2X 1Y4,(514) 555-0101,rm@example.org
Łukasz,Żółć,,12 Oak St.,Albany,NY,12207,212-555-7890,
CSV
office --infilter="CSV:44,34,76,1" --convert-to ods sheet.csv
[[ -s sheet.ods ]] || fail "no sheet: $(cat soffice.log)"
mkdir unicode semicolon
office --convert-to 'txt:Text - txt - csv (StarCalc):9,34,65535,1' --outdir unicode sheet.ods
office --convert-to 'csv:Text - txt - csv (StarCalc):59,34,76,1' --outdir semicolon sheet.ods
[[ $(head -c 2 unicode/sheet.txt | od -An -tx1 | tr -d ' ') == fffe ]] ||
  fail "the Unicode text is not UTF-16 LE with its mark"
grep -q '";"' semicolon/sheet.csv || fail "the CSV is not semicolon-separated: $(cat semicolon/sheet.csv)"

expected='Record,Kind,Name,Title,First name,Middle name,Last name,Suffix,Organization,Street,City,State/province,Postal code,Telephone,ID code
1,personal,René Müller,,René,,Müller,,Café Royal; Bar,1 Rue Haute,Montréal,PQ,H2X 1Y4,(514) 555-0101,
2,personal,Lukasz Zólc,,Lukasz,,Zólc,,,12 Oak St.,Albany,NY,12207,(212) 555-7890,'
for file in unicode/sheet.txt semicolon/sheet.csv; do
  list=$(basename "$(dirname "$file")" | tr a-z A-Z | cut -c1-8).PLD
  "$PELIDOR" import "$file" "$list" >import.out 2>import.err || fail "import of $file: $(cat import.err)"
  grep -q "Added 2 entries" import.out || fail "import of $file said: $(cat import.out)"
  grep -qF 'the column "E-mail Address" is skipped' import.err || fail "no warning: $(cat import.err)"
  grep -qF ':3: warning: the first name "Łukasz" is stored as "Lukasz"' import.err ||
    fail "no transliteration warning: $(cat import.err)"
  got=$("$PELIDOR" export "$list" | tr -d '\r')
  [[ "$got" == "$expected" ]] || fail "$file came in as:
$got"
done
finish
