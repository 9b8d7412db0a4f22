#!/usr/bin/env bash
# The filtrac-cut executable as a user runs it: golden output, bad lines, usage errors.
# Usage: cli_test.sh FILTRAC_CUT GOLDEN_DIR
set -u
cut=$1
golden=$2
export LC_ALL=C
. "$(dirname "$0")/checks.sh"

# Golden output, through files and through the standard streams.
check "file to file equals the golden file" \
  bash -c "'$cut' '$golden/square.txt' '$work/out.cut' && cmp '$work/out.cut' '$golden/square.cut'"
check "stdin to stdout equals the golden file" \
  bash -c "'$cut' < '$golden/square.txt' | cmp - '$golden/square.cut'"
check "'-' names the standard streams" \
  bash -c "'$cut' - - < '$golden/square.txt' | cmp - '$golden/square.cut'"
check "--speed divides the times" \
  bash -c "printf '10 0\n' | '$cut' --speed 4 | grep -qx \$'T:2.500000 XG:10.000000 YG:0.000000 XD:10.000000 YD:0.000000\r'"
check "--speed=N form" \
  bash -c "printf '10 0\n' | '$cut' --speed=0.5 | grep -q '^T:20.000000 '"

# A bad line: its number and the editor's message, exit 1, the output file untouched.
printf 'old contents\r\n' >"$work/kept.cut"
cp "$work/kept.cut" "$work/kept.orig"
printf '1 2\n# comment\n1,5 2\n' >"$work/bad.txt"
check "a bad line exits 1" test "$(status_of "$cut" "$work/bad.txt" "$work/kept.cut")" = 1
check "a bad line is named with the editor's message" \
  grep -qx "filtrac-cut: ligne 3: '1,5' n'est pas une valeur flottante correcte" "$work/stderr"
check "an existing output file survives a failed run" cmp "$work/kept.cut" "$work/kept.orig"
check "no output file is created by a failed run" \
  bash -c "! '$cut' '$work/bad.txt' '$work/new.cut' 2>/dev/null && test ! -e '$work/new.cut'"
check "nothing reaches standard output on a bad line" \
  bash -c "test -z \"\$('$cut' < '$work/bad.txt' 2>/dev/null)\""
printf '1 2 3\n' >"$work/three.txt"
check "three values on a line exit 1" test "$(status_of "$cut" "$work/three.txt")" = 1
check "three values on a line are named" grep -q "^filtrac-cut: ligne 1: " "$work/stderr"
printf '1e39 0\n' >"$work/big.txt"
check "a value beyond the stored range overflows" \
  bash -c "'$cut' '$work/big.txt' 2>&1 >/dev/null | grep -qx 'filtrac-cut: ligne 1: Débordement flottant'"
check "an output file that cannot be created exits 1" \
  test "$(status_of "$cut" "$golden/square.txt" "$work/missing/out.cut")" = 1
check "... with the file-creation message" \
  grep -qx "filtrac-cut: Ne peut créer le fichier $work/missing/out.cut" "$work/stderr"
check "a missing input file exits 1" test "$(status_of "$cut" "$work/none.txt")" = 1

# A French locale: its comma is read and written. The locale is compiled into the test's own
# folder, so nothing is installed for it.
mkdir -p "$work/locales"
if localedef -i fr_FR -f UTF-8 "$work/locales/fr_FR.UTF-8" >/dev/null 2>&1; then
  check "the locale's comma is read and written" \
    bash -c "printf '0,140625\t-2,5\n' | LOCPATH='$work/locales' LC_ALL=fr_FR.UTF-8 '$cut' | grep -qx \$'T:1,251976 XG:0,140625 YG:-2,500000 XD:0,140625 YD:-2,500000\r'"
  check "a point is not the separator there" \
    bash -c "printf '1.5 0\n' | LOCPATH='$work/locales' LC_ALL=fr_FR.UTF-8 '$cut' 2>&1 | grep -qx \"filtrac-cut: ligne 1: '1.5' n'est pas une valeur flottante correcte\""
  check "--decimal-point . reads and writes points there" \
    bash -c "printf '1.5 2\n' | LOCPATH='$work/locales' LC_ALL=fr_FR.UTF-8 '$cut' --decimal-point . | grep -qx \$'T:1.250000 XG:1.500000 YG:2.000000 XD:1.500000 YD:2.000000\r'"
else
  echo "FAILED: cannot compile the fr_FR locale (package locales)"
  failures=$((failures + 1))
fi

# Usage errors exit 2 with the usage text.
for args in "--bogus" "a b c" "--speed" "--speed 0" "--speed -1" "--speed abc" \
  "--decimal-point" "--decimal-point ;"; do
  # shellcheck disable=SC2086
  check "usage error: $args" test "$(status_of "$cut" $args </dev/null)" = 2
  check "usage text: $args" grep -q "^Utilisation : filtrac-cut" "$work/stderr"
done
check "zero speed is named" \
  bash -c "'$cut' --speed 0 </dev/null 2>&1 | grep -q 'La vitesse doit être supérieure à zéro'"
for help in -h --help; do
  check "$help prints the usage and exits 0" bash -c "'$cut' $help | grep -q '^Utilisation : filtrac-cut'"
done
check "--version prints the name and version" bash -c "'$cut' --version | grep -qx 'filtrac-cut [0-9.]*'"
check "a usage error names the program" \
  bash -c "'$cut' --bogus 2>&1 >/dev/null | head -1 | grep -qx 'filtrac-cut: option inconnue --bogus'"

finish_checks
