#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Measures the list tools on the largest list the format holds (32 766 entries): the time and
# the peak memory (maximum resident set) of an import into a new list, an import of one row
# into a list of 32 765 entries, a check, an export in each format, and an import into a sparse
# list of 2 GB whose header counts 10 entries. Given a second build (an earlier version), each
# figure is shown beside that build's, with the ratio new/old.
# Usage: bench/list_tools.sh build-release/pelidor [OLD/pelidor]
# (an earlier version: git archive COMMIT | tar -x -C DIR, then its release preset in DIR)
set -euo pipefail
prog=$(realpath "$1")
old=${2:+$(realpath "$2")}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# Rows that every check takes: personal names with title, middle name and suffix, both
# countries, every field filled.
rows() {
  awk -v n="$1" 'BEGIN {
    printf "Kind,Name,Organization,Street,City,State,Postal code,Telephone,ID code\r\n"
    split("CA NY MA TX ON BC", states, " ")
    for (i = 0; i < n; i++) {
      s = states[i % 6 + 1]
      postal = (s == "ON" || s == "BC") ? "K1A 0B1" : sprintf("%05d-%04d", i % 100000, i % 10000)
      printf "personal,DR. ANN%d B. LEE%d JR.,\"ACME, INC. %d\",%d MAIN ST,TOWN%d,%s,%s,(805) 555-%04d,ID%d\r\n",
        i % 100, i, i, i, i % 100, s, postal, i % 10000, i % 100
    }
  }'
}
rows 32766 >big.csv
rows 32765 >almost.csv
printf 'Kind,Name\r\nbusiness,ZENITH\r\n' >one.csv

# run PROGRAM LABEL ARGS...: prints "SECONDS KIB" of one run in a fresh copy of the lists.
run() {
  local program=$1
  shift
  /usr/bin/time -f "%e %M" -o time.txt "$program" "$@" >/dev/null 2>err.txt || {
    # Exit status 1 of a check that finds problems is a result, not a failure.
    [[ $1 == check ]] || { cat err.txt >&2; exit 1; }
  }
  cat time.txt
}

# prepare: the lists every measurement starts from.
prepare() {
  local program=$1
  rm -f BIG.PLD ALMOST.PLD SPARSE.PLD NEW.PLD
  "$program" import big.csv BIG.PLD >/dev/null
  "$program" import almost.csv ALMOST.PLD >/dev/null
  "$program" import one.csv SPARSE.PLD >/dev/null
  for i in 2 3 4 5 6 7 8 9 10; do "$program" import one.csv SPARSE.PLD >/dev/null; done
  truncate -s 2G SPARSE.PLD
}

# measure LABEL ARGS...: the run of ARGS on this build, and on the earlier one if given.
# measure_new LABEL ARGS...: on this build only.
measure_new() { old='' measure "$@"; }
measure() {
  local label=$1 t m
  shift
  prepare "$prog"
  read -r t m < <(run "$prog" "$@")
  if [[ -n $old ]]; then
    local ot om
    prepare "$old"
    read -r ot om < <(run "$old" "$@")
    awk -v l="$label" -v t="$t" -v m="$m" -v ot="$ot" -v om="$om" 'BEGIN {
      printf "%-34s %6.2f s %8d KiB | before %6.2f s %8d KiB | time x%.2f, memory x%.2f\n",
        l, t, m, ot, om, (ot > 0 ? t / ot : 0), (om > 0 ? m / om : 0) }'
  else
    printf "%-34s %6.2f s %8d KiB\n" "$label" "$t" "$m"
  fi
}

measure "import of 32 766 rows (new list)" import big.csv NEW.PLD
measure "import of 1 row (32 765 entries)" import one.csv ALMOST.PLD
# An earlier version read the whole sparse file (4 GB of memory): not run here.
measure_new "import of 1 row (2 GB sparse)" import one.csv SPARSE.PLD
measure "check" check BIG.PLD
for format in csv vcard json; do
  measure "export as $format" export BIG.PLD --format "$format" --output "out.$format"
done
prepare "$prog"
"$prog" export BIG.PLD --output out.csv
"$prog" export BIG.PLD --format vcard --output out.vcard
"$prog" export BIG.PLD --format json --output out.json
echo "list $(stat -c %s BIG.PLD) bytes; csv $(stat -c %s out.csv), vcard $(stat -c %s out.vcard)," \
  "json $(stat -c %s out.json) bytes"
