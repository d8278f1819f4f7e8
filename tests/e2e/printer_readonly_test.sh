#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A printer file on a read-only mount: the printer failure names the read-only file system as
# soon as print is chosen, and the program runs on. The mount is made in a private mount namespace, which needs the
# superuser and unshare(1); without them the journey is skipped.
FAKE_TIME="1990-03-05 09:05:00"
source "$(dirname "$0")/lib.sh"
FIXTURES=$(cd "$(dirname "$0")/../fixtures/print" && pwd)
cp "$FIXTURES/FRIENDS.PLD" "$WORK/FRIENDS.PLD"
cp "$FIXTURES/FRIENDS.PLD" "$WORK/before.PLD"
mkdir -p "$WORK/ro"

if [[ $(id -u) != 0 ]] || ! unshare -m sh -c "mount -t tmpfs -o ro none '$WORK/ro'" 2>/dev/null; then
  echo "a read-only mount needs the superuser and unshare: skipped" >&2
  exit 77
fi

# The program started inside its own mount namespace, with the folder ro mounted read-only.
cat >"$WORK/in-namespace" <<SCRIPT
#!/bin/sh
exec unshare -m sh -c 'mount -t tmpfs -o ro none "\$0/ro" && exec "\$@"' "$WORK" "$PELIDOR" "\$@"
SCRIPT
chmod +x "$WORK/in-namespace"
PELIDOR=$WORK/in-namespace

open_program 80 24 --printer "ro/out.prn"
select_list friends
expect_unwritable 7 "ro/out.prn: Read-only file system"
quit_program
cmp "$WORK/before.PLD" "$WORK/FRIENDS.PLD" >&2 || fail "the list changed"
finish
