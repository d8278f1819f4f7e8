#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the fuzz target for a bounded time from the seeds in tests/fuzz/corpus.
#
#   tests/fuzz/run.sh FUZZ_TARGET [SECONDS]
#
# New inputs found on the way go to a temporary folder, so the kept corpus stays small. Any
# crash, sanitizer report, leak or input slower than the time-out fails the run; the input
# that did it is kept as build-fuzz/crash-* (or timeout-*, leak-*) to run again with
# `FUZZ_TARGET FILE`.
set -euo pipefail
target=$(realpath "$1")
seconds=${2:-60}
here=$(cd "$(dirname "$0")" && pwd)
artifacts=$(dirname "$target")
work=$(mktemp -d /tmp/pelidor-fuzz-XXXXXX)
trap 'rm -rf "$work"' EXIT

log=$work/log
status=0
"$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -max_len=8192 \
  -print_final_stats=1 -artifact_prefix="$artifacts/" "$work" "$here/corpus" >"$log" 2>&1 ||
  status=$?
if ((status != 0)); then
  tail -n 60 "$log" >&2
  echo "fuzz: the target failed (status $status); the input is in $artifacts" >&2
  exit 1
fi
runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
coverage=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1)
echo "fuzz: $runs executions in $seconds s ($rate a second, $coverage), no failure"
