#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A list kept in step with a CardDAV server, for real: a private Radicale on a free local port
# with its storage in the journey's folder, and vdirsyncer between it and two folders of cards.
# The list goes out (export --format vdir, vdirsyncer sync), a telephone and a street are changed
# on the server's side (through a second folder synced to the same address book), and they come
# back (vdirsyncer sync, import --update) with no entry doubled.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/pld_lib.sh"
no_terminal
need_tool radicale radicale
need_tool vdirsyncer vdirsyncer

cd "$WORK"
RADICALE_PID=
stop_radicale() {
  [[ -n $RADICALE_PID ]] && kill "$RADICALE_PID" 2>/dev/null && wait "$RADICALE_PID" 2>/dev/null
  RADICALE_PID=
  cleanup
}
trap stop_radicale EXIT

{
  pld_header 4
  pld_entry P 'SMITH!JOHN!A.!!DR.' 'ACME' '1 MAIN ST' 'SALEM' OR 97301 5035551234 A1
  pld_entry P 'DOE!JANE!!!' '' '3 ELM ST' 'BEND' OR 97701 5415550000 ''
  pld_entry B 'CAF\x82 ROYAL' '' '1 RUE PRINCIPALE' 'OTTAWA' ON K1A0B1 5551234 ''
} >LIST.PLD

# The server: no authentication, the address book made beforehand in its storage.
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
mkdir -p radicale/collection-root/test/book
echo '{"tag": "VADDRESSBOOK"}' >radicale/collection-root/test/book/.Radicale.props
cat >radicale.conf <<CONF
[server]
hosts = 127.0.0.1:$port
[auth]
type = none
[rights]
type = owner_only
[storage]
filesystem_folder = $WORK/radicale
[logging]
level = warning
CONF
radicale --config "$WORK/radicale.conf" >radicale.log 2>&1 &
RADICALE_PID=$!
for _ in $(seq 100); do
  (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
  sleep 0.1
done
(exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null || fail "Radicale did not start: $(cat radicale.log)"

# Two folders synced to the one address book: the list's, and another client's.
mkdir -p list-book other-book status
cat >vdirsyncer.conf <<CONF
[general]
status_path = "$WORK/status/"

[pair list]
a = "list_folder"
b = "server"
collections = null
conflict_resolution = "b wins"

[pair other]
a = "other_folder"
b = "server_too"
collections = null
conflict_resolution = "b wins"

[storage list_folder]
type = "filesystem"
path = "$WORK/list-book/"
fileext = ".vcf"

[storage other_folder]
type = "filesystem"
path = "$WORK/other-book/"
fileext = ".vcf"

[storage server]
type = "carddav"
url = "http://127.0.0.1:$port/test/book/"
username = "test"
password = "test"

[storage server_too]
type = "carddav"
url = "http://127.0.0.1:$port/test/book/"
username = "test"
password = "test"
CONF
sync_pair() {
  vdirsyncer -c "$WORK/vdirsyncer.conf" sync "$1" >sync.log 2>&1 ||
    fail "vdirsyncer sync $1: $(cat sync.log)"
}
for pair in list other; do
  vdirsyncer -c "$WORK/vdirsyncer.conf" discover "$pair" </dev/null >sync.log 2>&1 ||
    fail "vdirsyncer discover $pair: $(cat sync.log)"
done

# Out: the list into its folder, the folder to the server.
"$PELIDOR" export LIST.PLD --format vdir --output list-book >out 2>err || fail "export: $(cat err)"
sync_pair list
served=$(ls radicale/collection-root/test/book | grep -c '\.vcf$')
[[ $served == 3 ]] || fail "Radicale holds $served cards, not 3"
for name in 'DR. JOHN A. SMITH' 'JANE DOE' 'CAFé ROYAL'; do
  grep -qF "FN:$name" radicale/collection-root/test/book/*.vcf || fail "Radicale lacks $name"
done

# On the server's side: another client changes a telephone and a street.
sync_pair other
[[ $(ls other-book | wc -l) == 3 ]] || fail "the other folder got $(ls other-book | wc -l) cards"
smith=$(grep -l 'FN:DR. JOHN A. SMITH' other-book/*.vcf)
doe=$(grep -l 'FN:JANE DOE' other-book/*.vcf)
sed -i 's/^TEL;TYPE=VOICE:.*/TEL;TYPE=VOICE:(503) 555-9999\r/' "$smith"
sed -i 's/^ADR:;;3 ELM ST;/ADR:;;77 PINE RD;/' "$doe"
sync_pair other

# Back: the server to the list's folder, the folder into the list.
sync_pair list
grep -q '555-9999' list-book/*.vcf || fail "the new telephone did not reach the list's folder"
"$PELIDOR" import --update list-book LIST.PLD >out 2>err || fail "import --update: $(cat err)"
grep -qF "2 updated, 1 unchanged" out || fail "import --update said: $(cat out)"
"$PELIDOR" export LIST.PLD --format csv --output list.csv || fail "export to CSV"
[[ $(($(wc -l <list.csv) - 1)) == 3 ]] || fail "the list holds $(($(wc -l <list.csv) - 1)) entries, not 3"
grep -q '^1,personal,DR. JOHN A. SMITH,.*,(503) 555-9999,A1' list.csv ||
  fail "the new telephone is not in the list: $(cat list.csv)"
grep -q '^2,personal,JANE DOE,.*,77 PINE RD,BEND,OR,97701,(541) 555-0000' list.csv ||
  fail "the new street is not in the list: $(cat list.csv)"

# And once more: nothing changes, nothing is doubled.
"$PELIDOR" import --update list-book LIST.PLD >out 2>err || fail "second import --update: $(cat err)"
grep -qF "0 entries added, 0 updated, 3 unchanged" out || fail "the second import said: $(cat out)"
finish
