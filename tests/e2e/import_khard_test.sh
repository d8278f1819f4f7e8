#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# vCards written by a real address book, khard (as vCard 3.0 and 4.0), come into a list, and the
# list's own vCard export goes back to khard with the same name parts, organization, address,
# telephone and category.
source "$(dirname "$0")/lib.sh"
no_terminal
need_tool khard khard

cd "$WORK"
# config BOOK VERSION: a khard configuration with the one address book BOOK.
config() {
  mkdir -p "$WORK/$1"
  cat >"$WORK/$1.conf" <<CONF
[addressbooks]
[[book]]
path = $WORK/$1
[general]
default_action = list
editor = /bin/false
merge_editor = /bin/false
[vcard]
preferred_version = $2
CONF
}
k() { HOME=$WORK khard -c "$WORK/$1.conf" "${@:2}"; }
# fields BOOK: what khard shows of every card that a list keeps, one card after the other.
fields() {
  for uid in $(k "$1" list --parsable 2>/dev/null | cut -f1 | sed "s/^urn:uuid://"); do
    k "$1" show --format yaml "$uid" 2>&1 | grep -v '^#' |
      grep -E '^(Prefix|First name|Last name|Suffix|Categories) *:|Street|Code|City|Region|[0-9]{3}-[0-9]{4}|^Organisation|^  *- ' |
      sed -E 's/^ *(cell|work|home|voice|VOICE|WORK|HOME|CELL)[a-zA-Z, ]*: */  phone: /'
  done | sort
}

for version in 3.0 4.0; do
  config "in$version" "$version"
  k "in$version" new -a book <<'YAML' >/dev/null 2>&1 || fail "khard new failed ($version)"
Prefix : Dr.
First name : René
Last name : van der Berg
Organisation : Café Royal
Phone :
    work : (212) 555-7890
Email :
    home : rene@example.org
Address :
    work :
        Street : 12 Oak St.
        Code : 12207
        City : Albany
        Region : NY
        Country : US
Categories : VIP
YAML
  k "in$version" new -a book <<'YAML' >/dev/null 2>&1 || fail "khard new failed ($version)"
First name : Ada
Last name : King
Suffix : PhD
Phone :
    cell : 555-1234
YAML
  [[ $(ls "in$version" | wc -l) == 2 ]] || fail "khard wrote $(ls "in$version" | wc -l) cards"

  cat "in$version"/*.vcf >cards.vcf
  "$PELIDOR" import cards.vcf "LIST$version.PLD" >import.out 2>&1 ||
    fail "import of khard's $version cards: $(cat import.out)"
  grep -q "Added 2 entries" import.out || fail "import said: $(cat import.out)"

  "$PELIDOR" export "LIST$version.PLD" --format vcard --output back.vcf || fail "export failed"
  config "out$version" 3.0
  awk -v dir="out$version" '/^BEGIN:VCARD/ { n++ } { print > (dir "/card" n ".vcf") }' back.vcf

  before=$(fields "in$version")
  after=$(fields "out$version")
  [[ -n "$before" ]] || fail "khard showed nothing of its own cards"
  for line in "First name: René" "Last name: van der Berg" "Suffix: PhD" "Prefix: Dr." \
    "Categories: VIP"; do
    grep -qF "$line" <<<"$before" || fail "khard $version shows no '$line' in: $before"
  done
  [[ "$before" == "$after" ]] || fail "khard shows other fields after the round trip ($version):
--- before
$before
--- after
$after"
done
finish
