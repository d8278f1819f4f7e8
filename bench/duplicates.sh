#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times `pelidor duplicates` on eight lists of 32 766 entries each (the largest the format
# holds, made by make_list with seeds 1 to 8) beside the same command on one of them, side by
# side through farm-bench: the keys keep the eight at most ten times the one.
# Usage: bench/duplicates.sh [BUILD-DIR] [RUNS]
set -euo pipefail
build=$(realpath "${1:-build}")
runs=${2:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
lists=()
for seed in 1 2 3 4 5 6 7 8; do
  "$build/bench/make_list" "$work/L$seed.PLD" 32766 "$seed" >/dev/null
  lists+=("$work/L$seed.PLD")
done
"$build/pelidor" duplicates "${lists[@]}" | tail -1
"$build/pelidor" duplicates "${lists[0]}" | tail -1
farm-bench -n "$runs" --timeout 600 --vs "$build/pelidor duplicates ${lists[0]}" -- \
  "$build/pelidor" duplicates "${lists[@]}"
