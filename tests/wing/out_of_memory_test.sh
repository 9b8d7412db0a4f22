#!/usr/bin/env bash
# filtrac-wing with no memory left: a clear message, exit 1, the output file kept.
# Usage: out_of_memory_test.sh FILTRAC_WING
set -u
wing=$1
export LC_ALL=C
. "$(dirname "$0")/../checks.sh"

# A profile of two million points (within the profile size): its text and its points need far
# more than the limit.
limit=100000  # KiB of address space
if (ulimit -v $limit && "$wing" --help >/dev/null 2>&1); then
  awk 'BEGIN { for (i = 0; i < 2000000; i++) printf "%d %d\n", i % 1000, (i * 7) % 1000 }' \
    >"$work/big.txt"
  printf '[root]\nprofile = "big.txt"\nchord = 200\n[tip]\nprofile = "big.txt"\nchord = 150\n' \
    >"$work/p.toml"
  printf 'old\n' >"$work/kept.gcode"
  status=$(ulimit -v $limit; "$wing" "$work/p.toml" -o "$work/kept.gcode" 2>"$work/stderr"; echo $?)
  check "running out of memory exits 1" test "$status" = 1
  check "... with the message" grep -qx "filtrac-wing: Mémoire insuffisante" "$work/stderr"
  check "... and leaves the output file" test "$(cat "$work/kept.gcode")" = old

  # A profile at its size limit needs no more than a few times its size: 16 MiB of "0 0"
  # lines (four million points) are read and judged within 200 MB of address space.
  yes '0 0' | head -n 4194303 >"$work/zeros.dat"
  printf '[root]\nprofile = "zeros.dat"\nchord = 200\n[tip]\nprofile = "zeros.dat"\nchord = 150\n' \
    >"$work/z.toml"
  status=$(ulimit -v 200000; "$wing" "$work/z.toml" -o "$work/kept.gcode" 2>"$work/stderr"; echo $?)
  check "a profile at its size limit is read within bounded memory" \
    grep -q "zeros.dat: moins de trois points distincts" "$work/stderr"
  check "... and leaves the output file" test "$(cat "$work/kept.gcode")" = old
else
  echo "skipped: running out of memory (this build cannot run under a memory limit)"
fi
finish_checks
