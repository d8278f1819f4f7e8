#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/run: what it passes to the program. A copy of the script runs in a tree of its own,
# with setup and cmake that do nothing and a program that writes down its arguments, so that
# only the script's own choices are seen.
source "$(dirname "$0")/lib.sh"

no_terminal
tree=$WORK/tree
mkdir -p "$tree/scripts" "$tree/build-release" "$WORK/bin" "$WORK/config/pelidor" "$WORK/data"
cp "$(dirname "$0")/../../scripts/run" "$tree/scripts/run"
printf '#!/bin/sh\n[ "$1" = run ] || exit 1\n' >"$tree/scripts/setup"
printf '#!/bin/sh\nexit 0\n' >"$WORK/bin/cmake"
printf '#!/bin/sh\nfor a in "$@"; do printf "[%%s]" "$a"; done\n' >"$tree/build-release/pelidor"
chmod +x "$tree/scripts/setup" "$WORK/bin/cmake" "$tree/build-release/pelidor"
settings=$WORK/config/pelidor/pelidor.conf

# expect_args EXPECTED ARGUMENTS...: scripts/run ARGUMENTS starts the program with EXPECTED,
# each argument in brackets.
expect_args() {
  local want=$1
  shift
  local got
  got=$(env PATH="$WORK/bin:$PATH" XDG_CONFIG_HOME="$WORK/config" XDG_DATA_HOME="$WORK/data" \
    "$tree/scripts/run" "$@" 2>&1)
  [[ $got == "$want" ]] ||
    fail "scripts/run $* (settings: $(cat "$settings" 2>/dev/null)): got $got, expected $want"
}
printouts="[--printer][pdf:$WORK/data/pelidor/printouts]"

# Without a settings file: the printouts folder is added unless the command line names a
# printer; drive A is the program's own choice.
rm -f "$settings"
expect_args "$printouts"
expect_args "$printouts[--drive][A=/tmp]" --drive A=/tmp
expect_args "[--printer][|lp]" --printer "|lp"
expect_args "[--printer=x.prn]" --printer=x.prn
expect_args "$printouts[--printer-timeout][5]" --printer-timeout 5
expect_args "$printouts[--help]" --help
[[ -d $WORK/data/pelidor/printouts ]] || fail "the printouts folder was not made"

# The list tools and help are the program's first word: passed on as they are.
expect_args "[check][X.PLD]" check X.PLD
expect_args "[export][X.PLD][--format][json]" export X.PLD --format json
expect_args "[import][in.csv][X.PLD]" import in.csv X.PLD
expect_args "[help]" help
expect_args "[import][--help]" import --help
# Only as the first word.
expect_args "$printouts[--monochrome][check]" --monochrome check

# A settings file names the printer in every form the program reads.
for line in "printer = x.prn" "PRINTER=x.prn" "  printer   = |lp" $'\tprinter\t= x' \
  "Printer = \"pdf:/x y\""; do
  printf '# lists\n%s\n' "$line" >"$settings"
  expect_args "[--monochrome]" --monochrome
done
# ... and other lines do not name it.
for line in "drive A = /x" "# printer = x" "printer timeout = 5" "printers = x" "monochrome = yes"; do
  printf '%s\n' "$line" >"$settings"
  expect_args "$printouts[--monochrome]" --monochrome
done
finish
