#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times the program's sort as a whole process beside GNU sort and a plain copy, in one run:
#   - build/bench/sort_file LIST ORDER CAPITALS (reads, sorts, rewrites the list safely),
#   - LC_ALL=C sort on the same entries as text lines, the sort key first,
#   - cat LIST > COPY, the cost of reading and writing the file once,
# and the peak memory of each; then the search over the largest list with no match.
#
# Usage: bench/sort_bench.sh [BUILD-DIR] [FOLDER] [RUNS]
#   FOLDER is where the lists are written (default: a new folder under /tmp); the disk under
#   it decides what flushing a file costs.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$top/build}")
work=${2:-}
runs=${3:-21}
if [[ -z "$work" ]]; then
  work=$(mktemp -d /tmp/pelidor-bench-XXXXXX)
  trap 'rm -rf "$work"' EXIT
fi
mkdir -p "$work"
cd "$work"
tools=$build/bench

# median MILLISECONDS...: the middle value.
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { printf "%.2f", v[int((NR + 1) / 2)] }'; }

# once SETUP COMMAND: runs SETUP (untimed) then COMMAND; prints the wall time in milliseconds.
once() {
  local start end
  eval "$1"
  start=$EPOCHREALTIME
  eval "$2"
  end=$EPOCHREALTIME
  awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f", (e - s) * 1000 }'
}

# timed RUNS SETUP COMMAND: runs SETUP (untimed) then COMMAND, RUNS times; prints the median
# wall time in milliseconds.
timed() {
  local times=()
  for ((r = 0; r < $1; r++)); do times+=("$(once "$2" "$3")"); done
  median "${times[@]}"
}

# peak KIND COMMAND: peak resident memory in MiB.
peak() {
  /usr/bin/time -f '%M' -o peak.txt bash -c "$1" >/dev/null
  awk '{ printf "%.1f", $1 / 1024 }' peak.txt
}

echo "lists in $work ($(df -T . | awk 'NR == 2 { print $2 }')), median of $runs runs"
for entries in 1000 10000 32766; do
  "$tools/make_list" "L$entries.PLD" "$entries" 1 --lines 1 "L$entries.txt"
done

printf '\n%-28s %10s %10s\n' "sort_file, whole process" "order 1 Y" "order 4 N"
for entries in 1000 10000 32766; do
  a=$(timed "$runs" "cp L$entries.PLD W.PLD" "$tools/sort_file W.PLD 1 Y >/dev/null")
  b=$(timed "$runs" "cp L$entries.PLD W.PLD" "$tools/sort_file W.PLD 4 N >/dev/null")
  printf '%-28s %8s ms %8s ms\n' "$entries entries" "$a" "$b"
done

cp L32766.PLD W.PLD
stats=$("$tools/sort_file" W.PLD 1 Y)
# The three take turns, so that a machine that speeds up or slows down during the run weighs
# on all of them alike.
ours_times=() gnu_times=() copy_times=()
for ((r = 0; r < runs; r++)); do
  ours_times+=("$(once "cp L32766.PLD W.PLD" "$tools/sort_file W.PLD 1 Y >/dev/null")")
  gnu_times+=("$(once ":" "LC_ALL=C sort L32766.txt > sorted.txt")")
  copy_times+=("$(once "rm -f COPY" "cat L32766.PLD > COPY")")
done
ours=$(median "${ours_times[@]}")
gnu=$(median "${gnu_times[@]}")
copy=$(median "${copy_times[@]}")
cp L32766.PLD W.PLD
ours_mem=$(peak "$tools/sort_file W.PLD 1 Y")
gnu_mem=$(peak "LC_ALL=C sort L32766.txt > sorted.txt")
copy_mem=$(peak "cat L32766.PLD > COPY")

printf '\n32 766 entries by name (%s)\n' "$stats"
printf '%-34s %9s ms %8s MiB\n' "sort_file L.PLD 1 Y" "$ours" "$ours_mem"
printf '%-34s %9s ms %8s MiB\n' "LC_ALL=C sort L.txt > sorted.txt" "$gnu" "$gnu_mem"
printf '%-34s %9s ms %8s MiB\n' "cat L.PLD > COPY" "$copy" "$copy_mem"
awk -v o="$ours" -v g="$gnu" -v c="$copy" 'BEGIN {
  printf "sort_file / GNU sort = %.2f (target at most 0.5)\n", o / g
  printf "sort_file / copy     = %.2f (target at most 2.5)\n", o / c
}'

printf '\n'
"$tools/scan_timing" L32766.PLD
