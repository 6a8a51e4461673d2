#!/usr/bin/env python3
"""Writes the example eta table file of fullresrun (examples/fullresrun_eta_table.txt).

One title line, then pairs "fnorm eta", fnorm = f/fmin4OrigModel, at
log10(fnorm) = -1 + (k-1)*0.00291 for k = 1..1375 (fnorm from 0.1 to about 996),
the equal step in log10 that the table look-up assumes.  Eta at each point:
  log10(fnorm) at or above log10(3.3): the closed formula of the library's
      EtaForSRImodFromFunction (with its single-precision rounding points);
  below: a cubic in log10(fnorm) from eta 0.12 with slope 0 at fnorm 0.1 up to
      the junction, where it takes the formula's value and slope, so the curve
      and its slope are continuous.

Usage: python3 make_eta_table_file.py > ../examples/fullresrun_eta_table.txt
"""
import math
import struct

STEP = 0.00291
X_FIRST = -1.0
N = 1375
X_JOIN = math.log10(3.3)
ETA_FIRST = 0.12


def f32(v):
    return struct.unpack('f', struct.pack('f', v))[0]


LOG10_LO = f32(math.log10(f32(0.05)))
LOG10_SPAN = f32(math.log10(f32(25.0)))
THIRD = f32(1.0 / 3.0)


def eta_from_function(fnorm):
    x = f32(math.log10(f32(fnorm)))
    u = f32((x - LOG10_LO) / LOG10_SPAN)
    u3 = u * u * u
    u4 = u3 * u
    u6 = u3 * u3
    a = f32(1.0 - u6)
    base = f32(a * a + f32(0.76) * u3)
    root = -((-base) ** THIRD) if base < 0 else base ** THIRD
    return f32(f32(0.56) * u4 / root)


def eta_formula_double(x):
    u = (x - math.log10(0.05)) / math.log10(25.0)
    return 0.56 * u ** 4 / ((1 - u ** 6) ** 2 + 0.76 * u ** 3) ** (1.0 / 3.0)


def main():
    k_join = next(k for k in range(1, N + 1) if X_FIRST + (k - 1) * STEP >= X_JOIN)
    xj = X_FIRST + (k_join - 1) * STEP
    yj = eta_formula_double(xj)
    dx = 1e-6
    sj = (eta_formula_double(xj + dx) - eta_formula_double(xj - dx)) / (2 * dx)
    h = xj - X_FIRST
    print("fnorm (f/fmin4OrigModel), eta: made-up example table, steps of 0.00291 in log10(fnorm)")
    for k in range(1, N + 1):
        x = X_FIRST + (k - 1) * STEP
        fnorm = 10.0 ** x
        if k >= k_join:
            eta = eta_from_function(fnorm)
        else:
            t = (x - X_FIRST) / h
            h00, h10 = 2 * t ** 3 - 3 * t ** 2 + 1, t ** 3 - 2 * t ** 2 + t
            h01, h11 = -2 * t ** 3 + 3 * t ** 2, t ** 3 - t ** 2
            eta = h00 * ETA_FIRST + h10 * h * 0.0 + h01 * yj + h11 * h * sj
        print("%.8e %.7f" % (fnorm, eta))


if __name__ == "__main__":
    main()
