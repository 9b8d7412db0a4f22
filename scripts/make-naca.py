#!/usr/bin/env python3
"""Writes NACA four-digit airfoils as Selig coordinate files.

    python3 scripts/make-naca.py [--out DIR] [--points N] DIGITS...

For each DIGITS (for example 2412: 2 % camber at 40 % of the chord, 12 % thick) writes
DIR/nacaDIGITS.dat (DIR defaults to examples/ of the source tree): a name line, then N + 1
points per surface from the trailing edge over the upper surface to the leading edge and back
along the lower surface, x spaced by a cosine rule so that the curved nose gets more points.
The thickness law is the classic one with its open trailing edge (0.126 % of the chord each
side). Numbers have six decimals; the output is the same on every run, so the committed
files can be checked against this script.
"""

import argparse
import math
import os


def surfaces(digits, n):
    m = int(digits[0]) / 100
    p = int(digits[1]) / 10
    t = int(digits[2:]) / 100
    upper, lower = [], []
    for i in range(n + 1):
        x = (1 - math.cos(math.pi * i / n)) / 2
        yt = 5 * t * (0.2969 * math.sqrt(x) - 0.1260 * x - 0.3516 * x**2 + 0.2843 * x**3
                      - 0.1015 * x**4)
        if m > 0 and x < p:
            yc = m / p**2 * (2 * p * x - x * x)
            slope = 2 * m / p**2 * (p - x)
        elif m > 0:
            yc = m / (1 - p)**2 * (1 - 2 * p + 2 * p * x - x * x)
            slope = 2 * m / (1 - p)**2 * (p - x)
        else:
            yc, slope = 0.0, 0.0
        theta = math.atan(slope)
        upper.append((x - yt * math.sin(theta), yc + yt * math.cos(theta)))
        lower.append((x + yt * math.sin(theta), yc - yt * math.cos(theta)))
    return upper, lower


def number(v):
    text = f"{v:.6f}"
    return "0.000000" if text == "-0.000000" else text


def selig(digits, n):
    upper, lower = surfaces(digits, n)
    points = list(reversed(upper)) + lower[1:]
    lines = [f"NACA {digits}"] + [f"{number(x)} {number(y)}" for x, y in points]
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser(description="Writes NACA four-digit airfoil files.")
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--out", default=os.path.join(here, "..", "examples"))
    parser.add_argument("--points", type=int, default=120)
    parser.add_argument("digits", nargs="+")
    args = parser.parse_args()
    for digits in args.digits:
        if len(digits) != 4 or not digits.isdigit():
            parser.error(f"four digits expected: {digits}")
        with open(os.path.join(args.out, f"naca{digits}.dat"), "w", newline="\n") as f:
            f.write(selig(digits, args.points))


if __name__ == "__main__":
    main()
