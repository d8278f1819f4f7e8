#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Printing through a real CUPS scheduler: a private cupsd in the work folder, on a socket of its
# own, with a queue whose backend keeps each job's document. Labels and a record list go through
# --printer 'pdf:|lp -d QUEUE', labels through 'pdf:|lp' to the default queue; each kept
# document must be a valid PDF holding every name of the range. The scheduler runs its backends as the user lp, which needs the superuser; without
# it, or without CUPS installed, the journey is skipped.
FAKE_TIME="1990-03-05 09:05:00"
source "$(dirname "$0")/lib.sh"
FIXTURES=$(cd "$(dirname "$0")/../fixtures/print" && pwd)

for tool in cupsd lpadmin lp lpstat qpdf pdftotext; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is not installed (cups-daemon, cups-client, qpdf, poppler-utils): skipped" >&2
    exit 77
  fi
done
if [[ $(id -u) != 0 ]] || ! id lp >/dev/null 2>&1; then
  echo "a private CUPS scheduler needs the superuser and the user lp: skipped" >&2
  exit 77
fi

# The scheduler's folders. Its backends run as lp, which must reach the spool and the jobs.
CUPS=$WORK/cups
mkdir -p "$CUPS"/{bin/backend,jobs,log,cache,state,spool,tmp}
chmod 755 "$WORK" "$CUPS"
chmod 777 "$CUPS/jobs"
for part in /usr/lib/cups/*; do
  [[ $(basename "$part") == backend ]] || ln -s "$part" "$CUPS/bin/$(basename "$part")"
done
for backend in /usr/lib/cups/backend/*; do ln -s "$backend" "$CUPS/bin/backend/"; done
# The test's printer: keeps each job's document as jobs/job-ID.pdf (the device URI keep:FOLDER).
# CUPS runs a backend only when root owns it and others cannot write it.
cat >"$CUPS/bin/backend/keep" <<'BACKEND'
#!/bin/sh
if [ $# -eq 0 ]; then echo 'direct keep "Unknown" "Keeps each job"'; exit 0; fi
folder=${DEVICE_URI#keep:}
if [ -n "$6" ]; then cp "$6" "$folder/job-$1.pdf"; else cat >"$folder/job-$1.pdf"; fi
BACKEND
chmod 755 "$CUPS/bin/backend/keep"
cat >"$CUPS/cupsd.conf" <<CONF
Listen $CUPS/cups.sock
LogLevel info
WebInterface No
Browsing No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
cat >"$CUPS/cups-files.conf" <<CONF
User lp
Group lp
SystemGroup root
ServerRoot $CUPS
ServerBin $CUPS/bin
CacheDir $CUPS/cache
StateDir $CUPS/state
RequestRoot $CUPS/spool
TempDir $CUPS/tmp
AccessLog $CUPS/log/access_log
ErrorLog $CUPS/log/error_log
PageLog $CUPS/log/page_log
CONF

cupsd -f -c "$CUPS/cupsd.conf" -s "$CUPS/cups-files.conf" >"$CUPS/log/stdout" 2>&1 &
CUPSD_PID=$!
stop_cupsd() {
  kill "$CUPSD_PID" 2>/dev/null
  wait "$CUPSD_PID" 2>/dev/null
  cleanup
}
trap stop_cupsd EXIT
export CUPS_SERVER=$CUPS/cups.sock
for _ in $(seq 50); do
  [[ -S $CUPS_SERVER ]] && break
  sleep 0.1
done
if [[ ! -S $CUPS_SERVER ]]; then
  echo "the private CUPS scheduler did not start here: skipped" >&2
  cat "$CUPS/log/stdout" "$CUPS/log/error_log" >&2 2>/dev/null
  exit 77
fi
QUEUE=pelidor-test
lpadmin -p "$QUEUE" -E -v "keep:$CUPS/jobs" 2>"$CUPS/log/lpadmin" &&
  lpadmin -d "$QUEUE" 2>>"$CUPS/log/lpadmin" ||
  fail "lpadmin could not add the queue: $(cat "$CUPS/log/lpadmin")"

cp "$FIXTURES/FRIENDS.PLD" "$WORK/FRIENDS.PLD"
open_program 80 24 --printer "pdf:|lp -d $QUEUE"
select_list friends
start_print 8 7 n2ls
wait_for "TO PRINT AGAIN" 20
expect_at 21 15 "DRAWN INTO A PDF FOR THE COMMAND lp -d $QUEUE"
key Enter
wait_for "$MAIN_MENU"
start_print 7 7 yl
wait_for "TO PRINT AGAIN" 20
expect_at 18 25 "VALID RECORDS PRINTED:  6"
leave_program
# The README's own form: the default queue.
reopen_program --printer 'pdf:|lp'
select_list friends
start_print 8 7 n5d ""
wait_for "TO PRINT AGAIN" 20
expect_at 21 23 "DRAWN INTO A PDF FOR THE COMMAND lp"
leave_program

# The three jobs done, and each document kept.
for _ in $(seq 100); do
  (($(lpstat -W completed -o "$QUEUE" | wc -l) >= 3)) && break
  sleep 0.2
done
(($(lpstat -W completed -o "$QUEUE" | wc -l) == 3)) ||
  fail "the scheduler did not complete three jobs: $(lpstat -W all -o; tail -5 "$CUPS/log/error_log")"
documents=("$CUPS"/jobs/job-*.pdf)
[[ ${#documents[@]} == 3 ]] || fail "expected three kept documents, found: ${documents[*]}"
for document in "${documents[@]}"; do
  qpdf --check "$document" >/dev/null || fail "$(basename "$document") is not a valid PDF"
  text=$(pdftotext "$document" -)
  for name in SMITH "PACIFIC SUPPLY CO." TREMBLAY DOE HARRINGTON "VAN BUREN"; do
    [[ $text == *"$name"* ]] || fail "$(basename "$document") does not hold $name: $text"
  done
done
finish
