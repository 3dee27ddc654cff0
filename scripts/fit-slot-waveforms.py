#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Makes the two waveforms the modulation slots' vector kernels approximate.

The slots evaluate the bell and the S-curve from their formulas, sample by
sample (zuWavetableHandler::directValue). The vector kernels
(modulation/ModSlotPass.h, ModSlotKernels.cpp) stand for them by:

- the bell 0.46 - 0.5 cos(2 pi x) + 0.04 cos(4 pi x) = 0.68 S + 0.32 S^2 with
  S = sin^2(pi x): with r = min(x, 1 - x) and w = 4 r^2 it is w P(w), P of
  degree 7 interpolating bell / w at the 8 Chebyshev nodes (first kind) of
  [0, 1]. Its 8 coefficients are the array bellPoly in ModSlotPass.h;
- the S-curve's lower half 3.4822023 v^2.8 over v in [0, 0.5], tabulated at
  1024 intervals (sCurveIntervals) and read with linear interpolation (the
  upper half mirrors it). ModSlotKernels.cpp builds the table when the library
  loads, point i = (float) ((double) 3.4822023f * pow(i / 2048.0, (double) 2.8f)).

Run with python3 (standard library only), from anywhere:

  scripts/fit-slot-waveforms.py           prints bellPoly as ModSlotPass.h holds
                                          it and the errors of both waveforms
  scripts/fit-slot-waveforms.py --check   also compares with ModSlotPass.h and
                                          ModSlotKernels.cpp; exit status 1 when
                                          they differ
  scripts/fit-slot-waveforms.py --table   also prints the S-curve's points

To change the bell: change bell() below, run the script, put the array it
prints into ModSlotPass.h (and change bellOf there if P's form changes), then
run the modulation tests (ModSlotKernels.WaveformsFollowTheirFormulas and
ModSlotRendering.*). To change the S-curve: change s_curve_half() below and
the Tables constructor in ModSlotKernels.cpp alike, and check the error this
script prints. Errors are printed against the exact curves (double
precision); the kernels' float arithmetic adds a few units in the last place
(the tests measure the float difference to the slots' own formulas).
"""

import math
import re
import struct
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
PASS_HEADER = ROOT / "modulation" / "ModSlotPass.h"
KERNELS = ROOT / "modulation" / "ModSlotKernels.cpp"

DEGREE = 7
S_CURVE_INTERVALS = 1024


def f32(x):
    """x rounded to single precision, as a C++ cast to float rounds it."""
    return struct.unpack("f", struct.pack("f", x))[0]


def bell(x):
    return 0.46 - 0.5 * math.cos(2.0 * math.pi * x) + 0.04 * math.cos(4.0 * math.pi * x)


def bell_over_w(w):
    """bell / w as a function of w = 4 r^2; its limit 0.68 pi^2 / 4 at 0."""
    if w == 0.0:
        return 0.68 * math.pi ** 2 / 4.0
    return bell(math.sqrt(w) / 2.0) / w


def solve(matrix, rhs):
    """Gaussian elimination with partial pivoting (a small, well-posed system)."""
    n = len(rhs)
    m = [row[:] + [b] for row, b in zip(matrix, rhs)]
    for i in range(n):
        pivot = max(range(i, n), key=lambda r: abs(m[r][i]))
        m[i], m[pivot] = m[pivot], m[i]
        for r in range(n):
            if r != i:
                factor = m[r][i] / m[i][i]
                for c in range(i, n + 1):
                    m[r][c] -= factor * m[i][c]
    return [m[i][n] / m[i][i] for i in range(n)]


def fit_bell():
    """P's coefficients (lowest power first), rounded to single precision."""
    count = DEGREE + 1
    nodes = [0.5 + 0.5 * math.cos((2 * k + 1) * math.pi / (2 * count)) for k in range(count)]
    matrix = [[w ** p for p in range(count)] for w in nodes]
    return [f32(c) for c in solve(matrix, [bell_over_w(w) for w in nodes])]


def bell_poly(coefficients, x):
    r = min(x, 1.0 - x)
    w = 4.0 * r * r
    p = 0.0
    for c in reversed(coefficients):
        p = p * w + c
    return w * p


def s_curve_half(v):
    """The S-curve's lower half with the constants as the slots hold them (floats)."""
    return f32(3.4822023) * math.pow(v, f32(2.8))


def s_curve(x):
    return s_curve_half(x) if x < 0.5 else 1.0 - s_curve_half(1.0 - x)


def s_curve_table():
    """The points as ModSlotKernels.cpp builds them: double arithmetic, then float."""
    scale = 2.0 * S_CURVE_INTERVALS
    return [f32(s_curve_half(i / scale)) for i in range(S_CURVE_INTERVALS + 1)]


def s_curve_from_table(table, x):
    v = min(x, 1.0 - x)
    position = v * 2.0 * S_CURVE_INTERVALS
    i = min(int(position), S_CURVE_INTERVALS)
    delta = table[i + 1] - table[i] if i < S_CURVE_INTERVALS else 0.0
    g = table[i] + (position - i) * delta
    return g if x < 0.5 else 1.0 - g


def largest_error(approximation, exact, samples=200001):
    worst, at = 0.0, 0.0
    for k in range(samples):
        x = k / (samples - 1)
        d = abs(approximation(x) - exact(x))
        if d > worst:
            worst, at = d, x
    return worst, at


def cpp_array(coefficients):
    """The array in the form ModSlotPass.h holds it (9 significant digits, enough to give each float back)."""
    items = ", ".join("%.9gf" % c for c in coefficients)
    return "constexpr float bellPoly[] = {%s};" % items


def check_sources(coefficients):
    ok = True
    header = PASS_HEADER.read_text()
    found = re.search(r"bellPoly\[\]\s*=\s*\{([^}]*)\}", header)
    held = [f32(float(t.strip().rstrip("f"))) for t in found.group(1).split(",")] if found else []
    if held != coefficients:
        print("ModSlotPass.h holds other bell coefficients:", held)
        ok = False
    intervals = re.search(r"sCurveIntervals\s*=\s*(\d+)", header)
    if not intervals or int(intervals.group(1)) != S_CURVE_INTERVALS:
        print("ModSlotPass.h tabulates the S-curve at other intervals:", intervals.group(1) if intervals else None)
        ok = False
    kernels = KERNELS.read_text()
    construction = "(float) ((double) 3.4822023f * std::pow(v, (double) 2.8f))"
    if construction not in kernels:
        print("ModSlotKernels.cpp builds the S-curve's points otherwise than", construction)
        ok = False
    return ok


def main(arguments):
    coefficients = fit_bell()
    print(cpp_array(coefficients))
    error, at = largest_error(lambda x: bell_poly(coefficients, x), bell)
    print("bell: w P(w) within %.2g of the formula (largest at phase %.6f)" % (error, at))
    table = s_curve_table()
    error, at = largest_error(lambda x: s_curve_from_table(table, x), s_curve)
    print("S-curve: %d intervals within %.2g of the formula (largest at phase %.6f)" % (S_CURVE_INTERVALS, error, at))
    if "--table" in arguments:
        for i, value in enumerate(table):
            print("%4d %.9g" % (i, value))
    if "--check" in arguments:
        if not check_sources(coefficients):
            return 1
        print("modulation/ModSlotPass.h and ModSlotKernels.cpp hold these numbers")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
