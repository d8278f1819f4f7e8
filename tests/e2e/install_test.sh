#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program as a user gets it: scripts/install into a prefix of its own, and the Debian package
# of scripts/package, both from one release build. Each gives a pelidor that shows its version
# and licence, holds no fault plan, has its manual page where man finds it, exports a list by
# drive name and prints into a PDF through its own module, with the build tree out of reach
# (moved away). As root the package is installed with apt-get, checked the same way, and
# removed, leaving no file of it behind. The examples of the README and the manual page are run
# with the installed program as written (doc_examples.sh).
FAKE_TIME="1990-03-05 09:05:00"
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/doc_examples.sh"
TOP=$(cd "$(dirname "$0")/../.." && pwd)
FIXTURES=$TOP/tests/fixtures/print
RELEASE=$TOP/build-release
AWAY=$TOP/build-release.away-$$

# The release build goes back in place whatever happens.
restore_build() { [[ -d $AWAY ]] && mv "$AWAY" "$RELEASE"; }
trap 'restore_build; cleanup' EXIT
# One release build per source tree: this journey of the tree's other builds (plain, sanitizer)
# waits until this one has put it back.
exec {tree_lock}>"/tmp/pelidor-install-journey-$(printf '%s' "$TOP" | md5sum | cut -c1-16).lock"
flock -w 1100 "$tree_lock" || fail "the release build of $TOP stayed in use for 18 minutes"

# check_program PROGRAM MANPAGE: the checks every installed program passes.
check_program() {
  local program=$1 page=$2 out
  out=$("$program" --version) || fail "$program --version: exit status $?"
  [[ $(head -n 1 <<<"$out") == "PELIDOR 3.21" && $out == *GPL-3.0-or-later* ]] ||
    fail "$program --version: $out"
  strings -a "$program" | grep -q PELIDOR_FAULT && fail "$program holds PELIDOR_FAULT"
  strings -a "$program" | grep -qF "$TOP" && fail "$program names the source tree $TOP"
  out=$(man -l "$page" 2>&1) || fail "man -l $page: $out"
  [[ $out == *"pelidor - a full-screen mail and phone list manager"* && $out == *GPL* ]] ||
    fail "man -l $page shows: $(head -n 5 <<<"$out")"
  out=$(env PATH="$(dirname "$program"):/usr/bin:/bin" man -w pelidor 2>&1)
  [[ $out == "$page" ]] || fail "man -w pelidor finds $out, not $page"

  # A list by drive name, in drive A's data folder of a home of its own.
  local home=$WORK/home-$RANDOM
  mkdir -p "$home/.local/share/pelidor"
  cp "$FIXTURES/FRIENDS.PLD" "$home/.local/share/pelidor/FRIENDS.PLD"
  env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$home" "$program" export A:FRIENDS \
    --output "$WORK/friends.csv" 2>"$WORK/err" || fail "export A:FRIENDS: $(cat "$WORK/err")"
  grep -q SMITH "$WORK/friends.csv" || fail "export A:FRIENDS wrote: $(head -c 300 "$WORK/friends.csv")"
  env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$home" "$program" export A:GONE 2>"$WORK/err" &&
    fail "export A:GONE succeeded"
  grep -qF "(looked in $home/.local/share/pelidor)" "$WORK/err" ||
    fail "export A:GONE says: $(cat "$WORK/err")"

  # A record list drawn into a PDF by the program's own module.
  rm -rf "$WORK/pdf" && mkdir -p "$WORK/pdf"
  cp "$FIXTURES/FRIENDS.PLD" "$WORK/FRIENDS.PLD"
  PELIDOR=$program reopen_program --printer "pdf:$WORK/pdf"
  select_list friends
  start_print 7 7 yd
  wait_for "TO PRINT AGAIN" || fail "$program: the print run did not end"
  key Enter
  wait_for "$MAIN_MENU"
  quit_program
  local pdfs=("$WORK"/pdf/PELIDOR-*.pdf)
  [[ -s ${pdfs[0]} ]] || fail "$program: no PDF printed: $(screen | sed -n 18,22p)"
  out=$(pdftotext -layout "${pdfs[0]}" - 2>&1)
  [[ $out == *"SMITH, JOHN A. JR. DR."* ]] || fail "$program: the PDF holds: $out"
}

cd "$WORK"
# 1. Installed into a prefix of its own: what it says, and the files.
"$TOP/scripts/install" "$WORK/prefix" >install.out 2>&1 || fail "scripts/install: $(cat install.out)"
for file in bin/pelidor lib/pelidor/pelidor-pdf.so share/man/man1/pelidor.1 \
  share/doc/pelidor/README.md share/doc/pelidor/LICENSE; do
  [[ -f $WORK/prefix/$file ]] || fail "scripts/install did not install $file"
  grep -qxF "  $file" install.out || fail "scripts/install does not name $file: $(cat install.out)"
done
grep -qF "$WORK/prefix/bin is not on your PATH" install.out || fail "no word on PATH: $(cat install.out)"
cmp -s "$TOP/LICENSE" "$WORK/prefix/share/doc/pelidor/LICENSE" || fail "the installed licence differs"

# 2. The package, from the same build.
"$TOP/scripts/package" "$WORK/deb" >package.out 2>&1 || fail "scripts/package: $(cat package.out)"
debs=("$WORK"/deb/pelidor_3.21_*.deb)
deb=${debs[0]}
[[ -f $deb && $deb == *_$(dpkg --print-architecture).deb ]] || fail "no package: $(ls "$WORK/deb")"
depends=$(dpkg-deb -f "$deb" Depends)
for dep in "libc6 (>=" libncursesw6 libharfbuzz0b libharfbuzz-subset0 libfontconfig1 zlib1g \
  fonts-dejavu-core; do
  [[ $depends == *"$dep"* ]] || fail "the package does not depend on $dep: $depends"
done
dpkg-deb -c "$deb" | awk '{print $6}' | sort >contents
for file in ./usr/bin/pelidor ./usr/lib/pelidor/pelidor-pdf.so ./usr/share/man/man1/pelidor.1 \
  ./usr/share/doc/pelidor/README.md ./usr/share/doc/pelidor/LICENSE; do
  grep -qxF "$file" contents || fail "the package lacks $file"
done
grep -v '^\./usr/' contents | grep -vxF './' | grep -q . && fail "the package has files outside /usr"
mkdir unpacked && dpkg-deb -x "$deb" unpacked
strings -a unpacked/usr/bin/pelidor | grep -q PELIDOR_FAULT && fail "the package's program holds PELIDOR_FAULT"

# 3. The installed program, with the build tree out of reach; the documents' examples with it.
mv "$RELEASE" "$AWAY"
check_program "$WORK/prefix/bin/pelidor" "$WORK/prefix/share/man/man1/pelidor.1"
run_doc_examples "$WORK/prefix/bin"

# apt_get ARGUMENTS...: apt-get, waiting its turn while another apt-get or dpkg of the machine
# holds one of their locks (the download folder's lock is not waited on by apt-get itself).
apt_get() {
  local try
  for ((try = 1; try <= 60; try++)); do
    apt-get -o DPkg::Lock::Timeout=120 "$@" >apt.out 2>&1 && return 0
    grep -qE 'Could not get lock|Unable to (acquire|lock)' apt.out || return 1
    sleep 5
  done
  return 1
}

# 4. The package installed with apt-get, and removed again. The machine has one package system:
# this step of the journey in another source tree waits for this one, and the other way round.
exec {machine_lock}>/tmp/pelidor-package-journey.lock
if [[ $(id -u) != 0 ]] || ! command -v apt-get >/dev/null; then
  echo "installing the package needs the superuser and apt-get: skipped" >&2
elif ! flock -w 900 "$machine_lock"; then
  fail "another journey has held the package system for 15 minutes"
elif dpkg-query -W -f='${Status}' pelidor 2>/dev/null | grep -q "ok installed"; then
  echo "a pelidor package is installed on this machine already: installing skipped" >&2
else
  apt_get install -y -q --no-install-recommends "$deb" ||
    fail "apt-get install: $(tail -n 5 apt.out)"
  check_program /usr/bin/pelidor /usr/share/man/man1/pelidor.1
  apt_get remove --purge -y -q pelidor || fail "apt-get remove: $(tail -n 5 apt.out)"
  dpkg-query -W -f='${Status}' pelidor 2>/dev/null | grep -q "ok installed" &&
    fail "pelidor is still installed"
  # Every file of the package, and its own folders, are gone.
  while read -r file; do
    [[ $file == */ && $file != */pelidor/ ]] && continue
    [[ -e ${file#.} ]] && fail "left behind: ${file#.}"
  done <contents
fi
# Unlocked for every holder at once, the terminals started meanwhile included.
flock -u "$machine_lock"
restore_build
flock -u "$tree_lock"
finish
