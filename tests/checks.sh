# The checks of the shell tests, sourced by each: `check WHAT COMMAND...` runs the command and
# counts it as passed or failed; `finish_checks` prints "N passed, N failed" and gives the
# script's status. Each script gets a scratch folder, `$work`, removed when it exits, and
# `status_of COMMAND...`, which prints the command's exit status and keeps its output in
# `$work/stdout` and `$work/stderr`.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passes=0
failures=0

check() {
  local what=$1
  shift
  if "$@"; then
    echo "ok: $what"
    passes=$((passes + 1))
  else
    echo "FAILED: $what"
    failures=$((failures + 1))
  fi
}

status_of() {
  "$@" >"$work/stdout" 2>"$work/stderr"
  echo $?
}

finish_checks() {
  echo "$passes passed, $failures failed"
  [ "$failures" -eq 0 ]
}
