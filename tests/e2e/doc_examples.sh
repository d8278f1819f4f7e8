# SPDX-License-Identifier: GPL-3.0-or-later
# The examples of the README and the manual page, run as written (sourced by install_test.sh):
# the README's code spans that are a whole pelidor command, and the command lines of the manual
# page's EXAMPLES, each document's in its order, on scratch lists of a home of their own, with
# an installed pelidor first on the PATH. Each must end with exit status 0. A command of the
# full-screen program gets --help added (unless it asks for --help or --version), which reads
# all its options and ends.

# doc_commands FILE: the commands of FILE, one a line.
doc_commands() {
  case "$1" in
    *.md) grep -o '`pelidor [^`]*`' "$1" | tr -d '`' ;;
    *.1) awk '/^\.SH EXAMPLES/ { on = 1; next } /^\.SH/ { on = 0 } on && /^pelidor /' "$1" |
      sed 's/\\-/-/g' ;;
  esac |
    # Whole commands only: no placeholders in brackets, and no name of a command alone or of a
    # command and an option ("pelidor check", "pelidor check --repair") as prose writes them.
    awk '/[[…]|\.\.\./ { next }
         NF == 2 && $2 ~ /^-/ { print; next }
         NF >= 3 && $NF !~ /^-/ { print }'
}

# scratch_home FOLDER: a home with the lists and files the examples name.
scratch_home() {
  local home=$1
  mkdir -p "$home/.local/share/pelidor" "$home/lists" "$home/work"
  cp "$FIXTURES/FRIENDS.PLD" "$home/.local/share/pelidor/CLIENTS.PLD"
  cp "$FIXTURES/FRIENDS.PLD" "$home/.local/share/pelidor/PROSPECTS.PLD"
  cp "$FIXTURES/FRIENDS.PLD" "$home/work/LIST.PLD"
  printf 'Kind,Name,City,State,Postal code\r\npersonal,JOHN SMITH,SACRAMENTO,CA,95814\r\n' \
    >"$home/work/contacts.csv"
  cp "$home/work/contacts.csv" "$home/work/new-clients.csv"
  printf 'BEGIN:VCARD\r\nVERSION:3.0\r\nN:Doe;Jane;;;\r\nFN:Jane Doe\r\nEND:VCARD\r\n' \
    >"$home/work/contacts.vcf"
}

# run_doc_examples BIN: the examples of both documents with BIN/pelidor.
run_doc_examples() {
  local bin=$1 doc cmd run home found
  for doc in README.md docs/pelidor.1; do
    home=$WORK/doc-home-${doc//[\/.]/-}
    scratch_home "$home"
    found=0
    while IFS= read -r cmd; do
      found=$((found + 1))
      run=$cmd
      case "$(awk '{ print $2 }' <<<"$cmd")" in
        export | import | check | duplicates | help) ;;
        *) [[ " $cmd " == *" --help "* || " $cmd " == *" --version "* ]] || run+=" --help" ;;
      esac
      (cd "$home/work" && env -u XDG_DATA_HOME HOME="$home" XDG_CONFIG_HOME="$home/.config" \
        PATH="$bin:$PATH" bash -c "[[ \$(command -v pelidor) == '$bin/pelidor' ]] && $run" \
        </dev/null >"$WORK/doc.out" 2>"$WORK/doc.err") ||
        fail "$doc: $cmd: exit status $?: $(head -n 3 "$WORK/doc.err")"
    done < <(doc_commands "$TOP/$doc")
    ((found >= 3)) || fail "$doc: only $found examples found"
    echo "$doc: $found examples run" >&2
  done
}
