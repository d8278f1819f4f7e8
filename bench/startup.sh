#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Time from start to the first screen, for the program and for `less` on a short file, each
# started the same way in a terminal of its own (a pseudo-terminal of 80x25) and timed until
# its first screen's text has arrived; runs of the two alternate. Prints the medians and their
# ratio, then how long Esc takes to end the title screen (the key and the main menu drawn).
# Usage: bench/startup.sh build/pelidor [RUNS]
set -euo pipefail
prog=$(realpath "$1")
runs=${2:-200}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/config"
printf 'first line of the file\nlast line of the file\n' >"$work/short.txt"

cd "$work"
python3 - "$prog" "$runs" "$work" <<'EOF'
import fcntl, os, pty, select, signal, statistics, struct, sys, termios, time

prog, runs, work = sys.argv[1], int(sys.argv[2]), sys.argv[3]
env = dict(os.environ, TERM="xterm-256color", XDG_CONFIG_HOME=work + "/config", LESS="")

def start(argv):
    started = time.perf_counter()
    pid, fd = pty.fork()
    if pid == 0:
        fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        os.execve(argv[0], argv, env)
    return pid, fd, started

def read_until(fd, marker, limit=10.0):
    seen = b""
    end = time.perf_counter() + limit
    while marker not in seen:
        left = end - time.perf_counter()
        if left <= 0 or not select.select([fd], [], [], left)[0]:
            raise SystemExit("no %r within %g s" % (marker, limit))
        try:
            seen += os.read(fd, 65536)
        except OSError:
            raise SystemExit("ended before %r" % marker)
    return time.perf_counter()

def stop(pid, fd):
    os.kill(pid, signal.SIGKILL)
    os.waitpid(pid, 0)
    os.close(fd)

def first_screen(argv, marker):
    pid, fd, started = start(argv)
    shown = read_until(fd, marker)
    stop(pid, fd)
    return (shown - started) * 1000

less = "/usr/bin/less"
ours, theirs = [], []
for _ in range(runs):
    ours.append(first_screen([prog], b"MAIL/PHONE LIST MANAGEMENT PROGRAM"))
    theirs.append(first_screen([less, work + "/short.txt"], b"last line of the file"))
a, b = statistics.median(ours), statistics.median(theirs)
print("to the first screen, median of %d runs: pelidor %.2f ms, less %.2f ms, ratio %.2fx"
      % (runs, a, b, a / b))

# Esc at the title: from the key to the main menu on the screen.
escapes = []
for _ in range(max(10, runs // 10)):
    pid, fd, _ = start([prog])
    read_until(fd, b"MAIL/PHONE LIST MANAGEMENT PROGRAM")
    time.sleep(0.05)
    pressed = time.perf_counter()
    os.write(fd, b"\x1b")
    escapes.append((read_until(fd, b"MAIN MENU") - pressed) * 1000)
    stop(pid, fd)
print("Esc at the title to the main menu, median of %d: %.1f ms (longest %.1f ms)"
      % (len(escapes), statistics.median(escapes), max(escapes)))
EOF
