#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The vCard export read by a real address book, khard: no name part, organization, address
# part or telephone number is lost, and each card keeps its UID.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/pld_lib.sh"
no_terminal
need_tool khard khard

cd "$WORK"
{
  pld_header 4
  pld_entry P 'SMITH!JOHN!A.!JR.!DR.' 'ACME, INC.' 'PO BOX 12' 'SACRAMENTO' CA 958141234 \
    8055551212 A1
  LC_ALL=C printf '\xf9%.0s' {1..128} # a deleted entry
  pld_entry B 'CAF\x82 ROYAL; BAR' '' '1 RUE PRINCIPALE' 'OTTAWA' ON K1A0B1 5551234 ''
} >LIST.PLD
"$PELIDOR" export LIST.PLD --format vcard --output list.vcf || fail "export exit status $?"

# khard keeps one card a file, as address books that sync do.
mkdir book
awk '/^BEGIN:VCARD/ { n++ } { print > ("book/card" n ".vcf") }' list.vcf
[[ $(ls book | wc -l) == 2 ]] || fail "expected 2 cards, got $(ls book | wc -l)"
cat >khard.conf <<CONF
[addressbooks]
[[list]]
path = $WORK/book
[general]
default_action = list
editor = /bin/false
merge_editor = /bin/false
[contact table]
display = formatted_name
CONF

# show CARD_UID: what khard makes of the card, as YAML without its comments.
show() {
  HOME=$WORK khard -c khard.conf show --format yaml "$1" 2>&1 | grep -v '^#' | grep -v '^$'
}
uid_of() { sed -n 's/^UID:urn:uuid://p' "$1" | tr -d '\r'; }

# expect_line CARD TEXT: khard's view of CARD holds the line TEXT (spaces as shown).
expect_line() {
  if ! grep -qxF -- "$2" <<<"$1"; then fail "khard does not show '$2' in:
$1"; fi
}

smith=$(show "$(uid_of book/card1.vcf)")
expect_line "$smith" "Formatted name: DR. JOHN A. SMITH JR."
expect_line "$smith" "Prefix: DR."
expect_line "$smith" "First name: JOHN"
expect_line "$smith" "Additional: A."
expect_line "$smith" "Last name: SMITH"
expect_line "$smith" "Suffix: JR."
expect_line "$smith" "  -   - ACME, INC."
expect_line "$smith" "        Street: PO BOX 12"
expect_line "$smith" "        Code: 95814-1234"
expect_line "$smith" "        City: SACRAMENTO"
expect_line "$smith" "        Region: CA"
expect_line "$smith" "        Country: US"
expect_line "$smith" "    VOICE: (805) 555-1212"
expect_line "$smith" "Categories: A1"

cafe=$(show "$(uid_of book/card2.vcf)")
expect_line "$cafe" "Formatted name: CAFé ROYAL; BAR"
expect_line "$cafe" "        Street: 1 RUE PRINCIPALE"
expect_line "$cafe" "        Code: K1A 0B1"
expect_line "$cafe" "        City: OTTAWA"
expect_line "$cafe" "        Region: ON"
expect_line "$cafe" "        Country: CA"
expect_line "$cafe" "    VOICE: 555-1234"

# khard lists both, each under its own UID.
listed=$(HOME=$WORK khard -c khard.conf list --parsable 2>&1)
grep -qF "$(uid_of book/card1.vcf)" <<<"$listed" || fail "card 1 not listed: $listed"
grep -qF "$(uid_of book/card2.vcf)" <<<"$listed" || fail "card 2 not listed: $listed"
finish
