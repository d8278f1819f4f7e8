#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The printing, export and start-up figures in one run on this machine, each beside its goal:
# a printer file against the in-memory printer, the largest PDF against the in-memory print,
# the peak memory of export, the time to the first screen against less, Esc at the title, and
# the empty key reads of an idle minute. Runs the benches beside it in turn, prints what each
# says, then the figures.
# Usage: bench/figures.sh [BUILD-DIR]   (default build/, the developer preset, built)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "${1:-$here/../build}")
log=$(mktemp)
trap 'rm -f "$log"' EXIT

# row WHAT VALUE GOAL: VALUE against the goal "at most GOAL".
row() {
  local verdict
  verdict=$(awk -v v="$2" -v g="$3" 'BEGIN { print (v + 0 <= g + 0) ? "holds" : "MISSES" }')
  printf '%-50s %9s   at most %-6s %s\n' "$1" "$2" "$3" "$verdict"
}
# run LABEL COMMAND...: runs a bench; its output goes to the log too.
run() {
  echo "== $1" >>"$log"
  shift
  "$@" | tee -a "$log"
}

throughput=$(run "printing" "$build/bench/print_throughput")
pdf=$(run "PDF" "$build/bench/pdf_largest_runs")
tools=$(run "list tools" "$here/list_tools.sh" "$build/pelidor")
startup=$(run "start-up" "$here/startup.sh" "$build/pelidor" 100)
idle=$(run "idle minute" "$build/bench/idle_renders")

cat "$log"
echo
echo "== figures"
row "record list into a file, against in memory (x)" \
  "$(sed -n 's/.*record list \([0-9.]*\)x.*/\1/p' <<<"$throughput")" 1.5
row "656-page PDF, against the in-memory print (x)" \
  "$(sed -n 's/.*PDF against memory \([0-9.]*\)x.*/\1/p' <<<"$pdf" | sort -g | tail -1)" 4
row "peak memory of an export (MiB)" \
  "$(awk '/^export as/ { kib = $(NF - 1); if (kib > most) most = kib }
          END { printf "%.1f", most / 1024 }' <<<"$tools")" 16
row "first screen, against less (x)" "$(sed -n 's/.*ratio \([0-9.]*\)x.*/\1/p' <<<"$startup")" 1.2
row "Esc at the title to the main menu (ms)" \
  "$(sed -n 's/^Esc at the title.*: \([0-9.]*\) ms.*/\1/p' <<<"$startup")" 30
row "empty key reads between clock ticks, idle minute" \
  "$(sed -n 's/.*(\([0-9]*\) between ticks).*/\1/p' <<<"$idle")" 0
