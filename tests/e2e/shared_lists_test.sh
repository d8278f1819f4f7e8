#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Lists shared between ordinary users (run with setpriv): a sort or a repair by another member
# of a list's group, through a symbolic link, or of a list with a second name leaves one list,
# with its owner, group, mode and names as before; a list or folder the user may not write is
# refused and left as it was. The sort runs the program's sort engine through build/bench/sort_file.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/pld_lib.sh"
TOOLS=$(dirname "$PELIDOR")/bench
if [[ $(id -u) != 0 ]] || ! command -v setpriv >/dev/null; then
  echo "SKIP: needs root and setpriv to act as other users"
  exit 77
fi
cd "$WORK"
chmod 755 "$WORK"
OWNER=1002 MEMBER=1001 GROUP=1000

# as UID COMMAND...: runs COMMAND as the user UID of the group GROUP alone, umask 022.
as() {
  local uid=$1
  shift
  (umask 022 && setpriv --reuid="$uid" --regid="$GROUP" --clear-groups "$@")
}
# what FILE: owner:group mode inode
what() { stat -L -c '%u:%g %a %i' "$1"; }
sorted() { [[ $(head -c 7 "$1" | tail -c 4) == CITY ]]; }

mkdir shared
chown 0:$GROUP shared
chmod 2775 shared
"$TOOLS/make_list" shared/LIST.PLD 300 5 >/dev/null
chown $OWNER:$GROUP shared/LIST.PLD
chmod 660 shared/LIST.PLD
before=$(what shared/LIST.PLD)

# Another member sorts the owner's list: still the owner's, 0660, the same file.
as $MEMBER "$TOOLS/sort_file" shared/LIST.PLD 4 Y >/dev/null 2>err || fail "member's sort: $(cat err)"
sorted shared/LIST.PLD || fail "the member's sort did not sort"
[[ $(what shared/LIST.PLD) == "$before" ]] || fail "member's sort: $(what shared/LIST.PLD), was $before"
ls -A shared | grep -q '^\.' && fail "left behind: $(ls -A shared)"
# ... and the owner goes on using it.
as $OWNER "$TOOLS/sort_file" shared/LIST.PLD 1 Y >/dev/null 2>err || fail "owner's sort: $(cat err)"
[[ $(what shared/LIST.PLD | cut -d' ' -f1-2) == "$OWNER:$GROUP 660" ]] || fail "owner's sort: $(what shared/LIST.PLD)"

# Through a symbolic link and through a second name: the link stays a link, both names one list.
ln -s shared/LIST.PLD LINK.PLD
ln shared/LIST.PLD shared/SECOND.PLD
as $OWNER "$TOOLS/sort_file" LINK.PLD 4 Y >/dev/null 2>err || fail "sort by the link: $(cat err)"
[[ -L LINK.PLD ]] || fail "the symbolic link became a file"
sorted shared/LIST.PLD || fail "the list the link leads to is not sorted"
as $MEMBER "$TOOLS/sort_file" shared/SECOND.PLD 1 Y >/dev/null 2>err || fail "sort by the second name: $(cat err)"
[[ $(stat -c %i shared/SECOND.PLD) == $(stat -c %i shared/LIST.PLD) ]] || fail "the two names are two files"
cmp -s shared/SECOND.PLD shared/LIST.PLD || fail "the two names read differently"
[[ $(what shared/LIST.PLD | cut -d' ' -f1-2) == "$OWNER:$GROUP 660" ]] || fail "after the second name: $(what shared/LIST.PLD)"

# Modes kept exactly, whatever the umask.
mkdir own
chown $MEMBER:$GROUP own
for mode in 666 600; do
  "$TOOLS/make_list" own/M$mode.PLD 50 3 >/dev/null
  chown $MEMBER:$GROUP own/M$mode.PLD
  chmod $mode own/M$mode.PLD
  as $MEMBER "$TOOLS/sort_file" own/M$mode.PLD 4 Y >/dev/null 2>err || fail "sort of a $mode list: $(cat err)"
  [[ $(stat -c %a own/M$mode.PLD) == "$mode" ]] || fail "a $mode list became $(stat -c %a own/M$mode.PLD)"
done

# A write-protected list, and a list in a folder the user may not write: refused, as they were.
cp own/M600.PLD own/RO.PLD
chown $MEMBER:$GROUP own/RO.PLD
chmod 444 own/RO.PLD
cp own/RO.PLD ro.copy
as $MEMBER "$TOOLS/sort_file" own/RO.PLD 1 Y >/dev/null 2>&1 && fail "a write-protected list was sorted"
cmp -s own/RO.PLD ro.copy || fail "the write-protected list changed"
chmod 644 own/RO.PLD
chmod 555 own
as $MEMBER "$TOOLS/sort_file" own/RO.PLD 1 Y >/dev/null 2>&1 && fail "sorted without room for a second file"
cmp -s own/RO.PLD ro.copy || fail "the list in the read-only folder changed"
chmod 755 own

# check --repair by another member: the repaired list is still the owner's.
{
  pld_header 9
  pld_entry P 'DOE!JANE!!!' '' '1 ELM ST' BOSTON MA 02134 5551234 ''
} >shared/DAMAGED.PLD
chown $OWNER:$GROUP shared/DAMAGED.PLD
chmod 660 shared/DAMAGED.PLD
before=$(what shared/DAMAGED.PLD)
(cd shared && as $MEMBER "$PELIDOR" check --repair DAMAGED.PLD >../out 2>../err) || fail "repair: $(cat err)"
[[ $(what shared/DAMAGED.PLD) == "$before" ]] || fail "repair: $(what shared/DAMAGED.PLD), was $before"
[[ $(head -c 1 shared/DAMAGED.PLD | od -An -tu1 | tr -d ' ') == 2 ]] || fail "the count was not repaired"

# check --repair of a sound list the user may not write: nothing to repair, and it says so.
(cd own && as $MEMBER "$PELIDOR" check --repair M600.PLD >../out 2>../err)
status=$?
chmod 444 own/M600.PLD
(cd own && as $MEMBER "$PELIDOR" check --repair M600.PLD >../out 2>../err)
[[ $? == "$status" ]] || fail "repair of a sound write-protected list: $(cat err)"
grep -qF "M600.PLD: the header's count needs no repair." out || fail "repair of a sound write-protected list: $(cat out err)"
# ... nor on a read-only mount (a private one, in a mount namespace of its own).
mkdir romount
if unshare -m true 2>/dev/null; then
  unshare -m bash -c "mount -t tmpfs none romount && cp ro.copy romount/SOUND.PLD &&
    mount -o remount,ro romount && cd romount && '$PELIDOR' check --repair SOUND.PLD" >out 2>err
  grep -qF "SOUND.PLD: the header's count needs no repair." out ||
    fail "repair of a sound list on a read-only mount: $(cat out err)"
fi

finish
