#!/usr/bin/env bash
# filtrac-cut against what can go wrong around it: unreadable input, a byte-order mark, no
# memory left, outputs that are links or FIFOs. A failed run changes no file.
# Usage: cli_robustness_test.sh FILTRAC_CUT GOLDEN_DIR
set -u
cut=$1
golden=$2
export LC_ALL=C
. "$(dirname "$0")/checks.sh"
keep() { printf 'old contents\r\n' >"$work/kept.cut"; }
kept() { [ "$(cat "$work/kept.cut")" = $'old contents\r' ]; }

# Standard input that cannot be read: a folder, a closed descriptor.
keep
check "standard input a folder exits 1" test "$(status_of "$cut" - "$work/kept.cut" </)" = 1
check "... says so" grep -qx "filtrac-cut: Ne peut lire l'entrée standard" "$work/stderr"
check "... and leaves the output file" kept
keep
check "closed standard input exits 1" test "$(status_of "$cut" - "$work/kept.cut" <&-)" = 1
check "... and leaves the output file" kept
keep
check "an input file that is a folder exits 1" test "$(status_of "$cut" / "$work/kept.cut")" = 1
check "... and leaves the output file" kept

# Inputs without an end are refused at once: a device, a link to one, a FIFO with no writer.
mkfifo "$work/in-fifo"
ln -s /dev/zero "$work/zero.txt"
for special in /dev/zero /dev/urandom "$work/zero.txt" "$work/in-fifo"; do
  keep
  check "input $special exits 1 at once" \
    test "$(status_of timeout 10 "$cut" "$special" "$work/kept.cut")" = 1
  check "... says it is no regular file" grep -qx \
    "filtrac-cut: Ne peut lire le fichier $special : ce n'est pas un fichier ordinaire" "$work/stderr"
  check "... and leaves the output file" kept
done
# Standard input is read within bounds: a line and the whole input.
keep
check "an endless line on standard input exits 1" \
  test "$(status_of timeout 20 "$cut" - "$work/kept.cut" </dev/zero)" = 1
check "... says so" grep -qx "filtrac-cut: ligne 1: ligne trop longue : plus de 65536 octets" \
  "$work/stderr"
check "... and leaves the output file" kept
keep
comment="# $(printf '%01000d' 0)"
check "endless comment lines on standard input exit 1" \
  test "$(yes "$comment" | status_of timeout 60 "$cut" - "$work/kept.cut")" = 1
check "... says so" grep -qx "filtrac-cut: Ne peut lire l'entrée standard : plus de 256 Mio" \
  "$work/stderr"
check "... and leaves the output file" kept

# The input may be the output: every line is read before the file is replaced.
cp "$golden/square.txt" "$work/same.txt"
ln -s same.txt "$work/same-link.txt"
check "the input as its own output is converted" \
  bash -c "'$cut' '$work/same.txt' '$work/same-link.txt' && cmp '$work/same.txt' '$golden/square.cut'"

# A byte-order mark before the first line is skipped.
{ printf '\xef\xbb\xbf'; cat "$golden/square.txt"; } >"$work/bom.txt"
check "a byte-order mark is skipped" \
  bash -c "'$cut' '$work/bom.txt' | cmp - '$golden/square.cut'"

# No memory left: a clear message, exit 1, nothing written. Every point is kept until the
# last line has been read, so 20 million of them (16 bytes each at the least) need three
# times the address space allowed. A sanitizer's runtime cannot start under the limit at
# all; such a build leaves the case out.
limit=100000  # KiB of address space
if (ulimit -v $limit && "$cut" --help >/dev/null 2>&1); then
  keep
  check "running out of memory exits 1" \
    test "$(ulimit -v $limit; yes '1 1' | head -n 20000000 | status_of "$cut" - "$work/kept.cut")" = 1
  check "... with the message" grep -qx "filtrac-cut: Mémoire insuffisante" "$work/stderr"
  check "... and leaves the output file" kept
else
  echo "skipped: running out of memory (this build cannot run under a memory limit)"
fi

# Outputs that are not plain files.
mkdir "$work/real"
printf 'old\n' >"$work/real/target.cut"
ln -s real/target.cut "$work/link.cut"
check "an output through a link writes its target" \
  bash -c "'$cut' '$golden/square.txt' '$work/link.cut' && cmp '$work/real/target.cut' '$golden/square.cut'"
check "... and the link stays" test -L "$work/link.cut"
mkfifo "$work/fifo"
timeout 10 cat "$work/fifo" >"$work/from-fifo" &
reader=$!
check "an output FIFO is written" timeout 10 "$cut" "$golden/square.txt" "$work/fifo"
wait $reader
check "... the reader gets the text" cmp "$work/from-fifo" "$golden/square.cut"
check "... and the FIFO stays" test -p "$work/fifo"
keep
chmod 444 "$work/kept.cut"
check "a read-only output file exits 1" \
  test "$(status_of "$cut" "$golden/square.txt" "$work/kept.cut")" = 1
check "... with the file-creation message" \
  grep -qx "filtrac-cut: Ne peut créer le fichier $work/kept.cut" "$work/stderr"
check "... and is kept" kept

finish_checks
