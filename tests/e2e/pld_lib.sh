# SPDX-License-Identifier: GPL-3.0-or-later
# Data files built byte by byte for the journeys of the list tools, independently of the
# program: a header record, then entry records of 128 bytes in code page 437.
#
#   pld_header LAST_RECORD >FILE
#   pld_entry MODE NAME ORGANIZATION STREET CITY STATE POSTAL TELEPHONE ID >>FILE
# Give NAME and the other texts as printf formats: \x82 is the byte of code 130 ("é").

pld_header() {
  LC_ALL=C printf "\\x$(printf %02x "$1")\\x00 \\x00%15s%s" "" "03-05-1990"
  head -c 55 /dev/zero
  LC_ALL=C printf '%32s%s' "" "PELIDOR 3.21"
}

pld_entry() {
  local texts=()
  for t in "$@"; do texts+=("$(LC_ALL=C printf "$t")"); done
  LC_ALL=C printf '%-1.1s%-28.28s%-25.25s%-20.20s%-18.18s%-2.2s%-9.9s%10.10s%-7.7s%8s' \
    "${texts[@]}" ""
}
