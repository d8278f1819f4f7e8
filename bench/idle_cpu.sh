#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Measures the processor time the program uses while it waits at the main menu.
# Usage: bench/idle_cpu.sh build/pelidor [SECONDS]
set -euo pipefail
prog=$(realpath "$1")
seconds=${2:-20}
sock=pelidor-idle-$$
work=$(mktemp -d)
trap 'tmux -L $sock kill-server 2>/dev/null; rm -rf "$work"' EXIT
tmux -L "$sock" -f /dev/null new-session -d -s main -x 80 -y 24 "cd $work && $prog; sleep 60"
sleep 4
tmux -L "$sock" send-keys -t main " "
sleep 1
shell=$(tmux -L "$sock" display-message -p -t main '#{pane_pid}')
pid=$(pgrep -P "$shell" | head -n 1)
ticks=$(getconf CLK_TCK)
read_cpu() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
before=$(read_cpu)
sleep "$seconds"
after=$(read_cpu)
used=$((after - before))
awk -v u="$used" -v t="$ticks" -v s="$seconds" \
  'BEGIN { printf "idle at the main menu: %.3f s of processor time in %d s = %.2f%% of a core\n", u / t, s, 100 * u / t / s }'
