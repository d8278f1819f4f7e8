#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Printer destinations as people write them, with HOME a folder of the journey: "~" in a
# drive and in a pdf: folder from the settings file, in a pdf: file and a printer file from the
# command line, a PDF piped to a command; after each run the summary names where it went.
FAKE_TIME="1990-03-05 09:05:00"
source "$(dirname "$0")/lib.sh"
FIXTURES=$(cd "$(dirname "$0")/../fixtures/print" && pwd)
export HOME=$WORK/home
mkdir -p "$HOME/lists" "$HOME/printouts" "$WORK/config/pelidor"
cp "$FIXTURES/FRIENDS.PLD" "$HOME/lists/FRIENDS.PLD"
printf 'drive B = ~/lists\nprinter = pdf:~/printouts\n' >"$WORK/config/pelidor/pelidor.conf"

# select_on_b: selects FRIENDS on drive B (~/lists) from the main menu.
select_on_b() {
  keys "9"
  key Enter
  wait_for "ENTER NAME OF PELIDOR DATA FILE TO OPEN:" || return 1
  keys "friends"
  key Enter
  wait_for "IS ON DISK IN WHICH DRIVE?" || return 1
  keys "b"
  wait_for "CHANGE DESCRIPTION? (Y/N)" || return 1
  keys "n"
  wait_for "TO SELECT FILE" || return 1
  key Enter
  wait_for "$MAIN_MENU"
}

# labels_to WORDS WHERE [OPTIONS...]: a fresh program, FRIENDS from drive B, labels of the
# whole list; the summary's row 21 must read WORDS and WHERE (a pattern: a long path shows its
# end after "..."), centred.
labels_to() {
  local words=$1 where=$2
  shift 2
  reopen_program "$@"
  select_on_b
  start_print 8 7 n2ls
  wait_for "TO PRINT AGAIN" 20
  SHOWN=$(row 21 | sed 's/^ *//')
  # shellcheck disable=SC2053
  [[ $SHOWN == "$words"$where ]] || fail "row 21 reads \"$SHOWN\", not $words$where"
  leave_program "$words"
}

# holds_names PDF: the PDF's text holds every name of FRIENDS.
holds_names() {
  local text
  text=$(pdftotext "$1" -) || fail "$1 is not a PDF"
  for name in SMITH "PACIFIC SUPPLY CO." TREMBLAY DOE HARRINGTON "VAN BUREN"; do
    [[ $text == *"$name"* ]] || fail "$1 does not hold $name"
  done
}

# 1. The settings file alone: the drive and a PDF folder under ~; the run's PDF has a name of
# its own, shown whole.
labels_to "DRAWN INTO THE PDF " '*/printouts/PELIDOR-1990-03-05-0905??.pdf'
pdfs=("$HOME"/printouts/PELIDOR-*.pdf)
[[ ${#pdfs[@]} == 1 ]] || fail "expected one PDF in ~/printouts, found: ${pdfs[*]}"
[[ $SHOWN == *"/${pdfs[0]##*/}" ]] || fail "row 21 names another file: $SHOWN"
holds_names "${pdfs[0]}"

# 2. The command line over it: a pdf: file, a printer file and a drive under ~, quoted so that
# no shell expands them.
labels_to "DRAWN INTO THE PDF " "$HOME/labels.pdf" --printer 'pdf:~/labels.pdf'
holds_names "$HOME/labels.pdf"
labels_to "PRINTED INTO THE FILE " "$HOME/labels.prn" --printer '~/labels.prn'
grep -q "VALID LABELS PRINTED 6" "$HOME/labels.prn" || fail "~/labels.prn holds no labels"
labels_to "PRINTED INTO THE FILE " "$HOME/lists/more.prn" --drive 'B=~/lists' \
  --printer '~/lists/more.prn'

# 3. A PDF piped to a command.
labels_to "DRAWN INTO A PDF FOR THE COMMAND " "cat > piped.pdf" --printer 'pdf:|cat > piped.pdf'
holds_names "$WORK/piped.pdf"
finish
