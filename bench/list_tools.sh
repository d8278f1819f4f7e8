#!/usr/bin/env bash
# Measures the list tools on the largest list the format holds (32 766 entries): the time and
# the peak memory of an import into a new list, a check, and an export in each format.
# Usage: bench/list_tools.sh build/pelidor
set -euo pipefail
prog=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# 32 766 rows that every check takes: personal names with title, middle name and suffix,
# both countries, every field filled.
awk 'BEGIN {
  printf "Kind,Name,Organization,Street,City,State,Postal code,Telephone,ID code\r\n"
  split("CA NY MA TX ON BC", states, " ")
  for (i = 0; i < 32766; i++) {
    s = states[i % 6 + 1]
    postal = (s == "ON" || s == "BC") ? "K1A 0B1" : sprintf("%05d-%04d", i % 100000, i % 10000)
    printf "personal,DR. ANN%d B. LEE%d JR.,\"ACME, INC. %d\",%d MAIN ST,TOWN%d,%s,%s,(805) 555-%04d,ID%d\r\n",
      i % 100, i, i, i, i % 100, s, postal, i % 10000, i % 100
  }
}' >big.csv

measure() {
  local label=$1
  shift
  /usr/bin/time -f "$label: %e s, %M KiB peak" "$@" >/dev/null 2>time.txt || {
    cat time.txt
    exit 1
  }
  tail -n 1 time.txt
}
measure "import of 32 766 rows" "$prog" import big.csv BIG.PLD
measure "check" "$prog" check BIG.PLD
for format in csv vcard json; do
  measure "export as $format" "$prog" export BIG.PLD --format "$format" --output "out.$format"
done
echo "list $(stat -c %s BIG.PLD) bytes; csv $(stat -c %s out.csv), vcard $(stat -c %s out.vcard)," \
  "json $(stat -c %s out.json) bytes"
