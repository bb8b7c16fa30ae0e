#!/usr/bin/env python3
"""Student quantiles of quantiles.csv computed to 50 significant digits with
mpmath (Debian's python3-mpmath), independently of R: the rows near the median
and at the ends of the accepted range (p = 0.00001 and 0.99999) were written by
this script; the rows that make_quantiles.R wrote are reproduced to about
1e-15, which the script checks.

The quantile t of order p with df degrees of freedom is the root, in u = ln |t|,
of ln M(t) = ln m, where M is the smaller of the central mass P(|T| < t) =
I(t^2 / (df + t^2); 1/2, df/2) and the tail mass P(|T| >= t) =
I(df / (df + t^2); df/2, 1/2) (regularized incomplete beta), and m is the same
mass asked for: 1 - 2 min(p, 1 - p) or 2 min(p, 1 - p). p is taken as the double
the table holds, as R's qt takes it.

Run from this folder:  python3 make_student_quantiles.py
It prints the new rows in the table's format ("tq,p,df,0,quantile", %.17g).
"""
import csv
import sys

import mpmath as mp

mp.mp.dps = 50

# The points added to the table: near the median, where t^2 / (df + t^2) is
# below 1e-9, and at both ends of the range the quantile accepts.
NEW_POINTS = [
    (0.4999, 202), (0.5001, 202), (0.49999, 10), (0.500001, 3), (0.4999, 5000),
    (0.00001, 10), (0.99999, 10), (0.00001, 1), (0.99999, 1), (0.99999, 202),
    (0.00001, 2.5),
]


def student_quantile(p, df):
    p, df = mp.mpf(p), mp.mpf(df)
    half = mp.mpf(1) / 2
    if p == half:
        return mp.mpf(0)
    tail = 2 * min(p, 1 - p)
    central = 1 - tail
    if central <= tail:
        def f(u):
            t2 = mp.exp(2 * u)
            return mp.log(mp.betainc(half, df / 2, 0, t2 / (df + t2), regularized=True)) - mp.log(central)
    else:
        def f(u):
            t2 = mp.exp(2 * u)
            return mp.log(mp.betainc(df / 2, half, 0, df / (df + t2), regularized=True)) - mp.log(tail)
    z = abs(mp.sqrt(2) * mp.erfinv(2 * p - 1))  # the normal quantile as a start
    t = mp.exp(mp.findroot(f, mp.log(z)))
    return -t if p < half else t


def row(p, df, value):
    return "tq,%.17g,%.17g,%.17g,%.17g" % (p, df, 0, float(value))


def main():
    # The rows already in the table agree with this computation.
    with open("quantiles.csv", newline="") as f:
        for kind, a, b, _, expected in list(csv.reader(f))[1:]:
            if kind != "tq":
                continue
            got = student_quantile(float(a), float(b))
            if abs(got - float(expected)) > 1e-13 * max(1, abs(got)):
                sys.exit("tq(%s, %s): table %s, computed %s" % (a, b, expected, mp.nstr(got, 20)))
    for p, df in NEW_POINTS:
        print(row(p, df, student_quantile(p, df)))


if __name__ == "__main__":
    main()
