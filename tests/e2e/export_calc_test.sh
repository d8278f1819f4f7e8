#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The CSV export opened by a real spreadsheet, LibreOffice Calc without a display: one row per
# entry under the header, fifteen columns in every row, and the texts whole, accents,
# commas and quotation marks included; a text that looks like a formula stays text.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/pld_lib.sh"
no_terminal
need_tool soffice libreoffice-calc-nogui

cd "$WORK"
{
  pld_header 5
  pld_entry P 'SMITH!JOHN!A.!JR.!DR.' 'ACME, "THE" CO.' 'PO BOX 12' 'SACRAMENTO' CA 958141234 \
    8055551212 A1
  LC_ALL=C printf '\xf9%.0s' {1..128} # a deleted entry
  pld_entry B 'CAF\x82 M\x81NCHEN' '' '' 'OTTAWA' ON K1A0B1 5551234 ''
  pld_entry P 'VAN BUREN!MARTIN!!, PHD!' '=1+1' '' '' '' '' '' '@X'
} >LIST.PLD
"$PELIDOR" export LIST.PLD --output list.csv || fail "export exit status $?"

# Comma-separated, quoted with ", UTF-8, the first line a row like the others.
office --infilter="CSV:44,34,76,1" --convert-to html --outdir "$WORK/out" list.csv
[[ -s out/list.html ]] || fail "soffice wrote no table: $(cat soffice.log)"

# One line per row: the number of cells.
cells=$(awk '/<tr>/ { n = 0 } /<td/ { n++ } /<\/tr>/ { print n }' out/list.html | tr '\n' ' ')
[[ "$cells" == "15 15 15 15 " ]] || fail "rows and their cells: '$cells' (expected 4 rows of 15)"

# cell ROW COLUMN: the text of a cell (1-based), tags taken away.
cell() {
  awk -v r="$1" -v c="$2" '/<tr>/ { row++; col = 0 } /<td/ { col++; if (row == r && col == c) print }' \
    out/list.html | sed -e 's/<[^>]*>//g' -e 's/^[[:space:]]*//' -e 's/&quot;/"/g' -e 's/&amp;/\&/g'
}
expect_cell() {
  local got
  got=$(cell "$1" "$2")
  [[ "$got" == "$3" ]] || fail "cell ($1, $2): expected '$3', got '$got'"
}
expect_cell 1 3 "Name"
expect_cell 2 3 "DR. JOHN A. SMITH JR."
expect_cell 2 9 'ACME, "THE" CO.'
expect_cell 2 13 "95814-1234"
expect_cell 2 14 "(805) 555-1212"
expect_cell 3 1 "3"
expect_cell 3 3 "CAFé MüNCHEN"
expect_cell 3 13 "K1A 0B1"
expect_cell 4 3 "MARTIN VAN BUREN, PHD"
expect_cell 4 8 ", PHD"
expect_cell 4 9 "'=1+1"
expect_cell 4 15 "'@X"
finish
