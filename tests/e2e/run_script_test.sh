#!/usr/bin/env bash
# scripts/run: what it passes to the program. A copy of the script runs in a tree of its own,
# with setup and cmake that do nothing and a program that writes down its arguments, so that
# only the script's own choices are seen.
source "$(dirname "$0")/lib.sh"

no_terminal
tree=$WORK/tree
mkdir -p "$tree/scripts" "$tree/build" "$WORK/bin" "$WORK/config/pelidor" "$WORK/data"
cp "$(dirname "$0")/../../scripts/run" "$tree/scripts/run"
printf '#!/bin/sh\nexit 0\n' >"$tree/scripts/setup"
printf '#!/bin/sh\nexit 0\n' >"$WORK/bin/cmake"
printf '#!/bin/sh\nfor a in "$@"; do printf "[%%s]" "$a"; done\n' >"$tree/build/pelidor"
chmod +x "$tree/scripts/setup" "$WORK/bin/cmake" "$tree/build/pelidor"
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
driveA="[--drive][A=$WORK/data/pelidor]"

# Without a settings file: drive A is added unless the command line names it.
rm -f "$settings"
expect_args "$driveA"
expect_args "$driveA[--drive][B=/tmp]" --drive B=/tmp
expect_args "[--drive][a=/tmp]" --drive a=/tmp
expect_args "[--drive=A=/tmp]" --drive=A=/tmp
expect_args "$driveA[--help]" --help
[[ -d $WORK/data/pelidor ]] || fail "the folder of drive A was not made"

# The list tools and help are the program's first word: passed on as they are.
expect_args "[check][X.PLD]" check X.PLD
expect_args "[export][X.PLD][--format][json]" export X.PLD --format json
expect_args "[import][in.csv][X.PLD]" import in.csv X.PLD
expect_args "[help]" help
expect_args "[import][--help]" import --help
# Only as the first word.
expect_args "$driveA[--monochrome][check]" --monochrome check

# A settings file names drive A in every form the program reads.
for line in "drive A = /x" "DRIVE a=/x" "  drive   a  = /x" "drivea = ~/x" $'\tdrive\ta\t= /x' \
  "Drive A = \"/x y\""; do
  printf '# lists\n%s\n' "$line" >"$settings"
  expect_args "[--monochrome]" --monochrome
done
# ... and other lines do not name it.
for line in "drive B = /x" "# drive A = /x" "drive ab = /x" "monochrome = yes" "printer = drive a"; do
  printf '%s\n' "$line" >"$settings"
  expect_args "$driveA[--monochrome]" --monochrome
done
finish
