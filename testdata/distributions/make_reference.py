#!/usr/bin/python3
"""Writes reference.csv: distribution function values computed with SciPy
(Debian's python3-scipy), used as independent reference values by the tests of
the distribution routines.

Columns: law,a,b,x,value
  law 1 chi-square   b = degrees of freedom                 value = P(X <= x)
  law 2 F            b = numerator, a = denominator df      value = P(F <= x)
  law 3 Student      b = degrees of freedom                 value = P(T <= x)
  law 4 normal       a, b unused                            value = P(Z <= x)
  law 0 normal quantile                                     value = q with P(Z <= q) = x
  law -1 log-gamma                                          value = ln Gamma(x)

Run:  /usr/bin/python3 make_reference.py > reference.csv
"""
import sys

from scipy import special, stats

rows = []

def add(law, a, b, x, value):
    rows.append((law, a, b, x, float(value)))

# chi-square: small and large degrees of freedom, both tails
for df, x in [(1, 0.001), (1, 0.5), (1, 3.84), (1, 10.83), (2, 0.1), (2, 2.0), (2, 13.8),
              (3, 7.81), (5, 0.41), (5, 11.07), (10, 2.0), (10, 23.2), (30, 18.5), (30, 50.9),
              (100, 70.0), (100, 135.8), (250, 200.0), (250, 310.0), (1000, 1100.0)]:
    add(1, 0, df, x, stats.chi2.cdf(x, df))

# F with b numerator and a denominator degrees of freedom
for num, den, x in [(1, 1, 0.5), (1, 1, 161.0), (1, 10, 4.96), (2, 10, 0.05), (2, 10, 7.56),
                    (5, 3, 0.2), (5, 3, 9.01), (3, 5, 5.41), (10, 50, 0.35), (10, 50, 2.7),
                    (30, 120, 1.55), (100, 100, 0.7), (100, 100, 1.39), (4, 200, 0.02)]:
    add(2, den, num, x, stats.f.cdf(x, num, den))

# Student: small degrees of freedom (exact sums) and large (normal approximation)
for df, t in [(1, -12.7), (1, 0.3), (1, 31.8), (2, -4.3), (2, 0.8), (3, 3.18), (4, -2.78),
              (5, 1.0), (5, -4.03), (10, 2.23), (10, -0.26), (30, -2.75), (30, 1.31),
              (125, 1.98), (125, -3.2), (126, 1.98), (200, -2.6), (1000, 3.3), (5000, -1.0)]:
    add(3, 0, df, t, stats.t.cdf(t, df))

# standard normal, through the series (|x| < 2) and the continued fraction (|x| >= 2)
for x in [-8.5, -6.0, -4.0, -2.5, -1.96, -0.5, 0.0001, 0.3, 1.0, 1.645, 1.99, 2.0, 2.58,
          3.5, 5.0, 7.5]:
    add(4, 0, 0, x, stats.norm.cdf(x))

# normal quantile, central region and tails
for p in [1e-10, 1e-5, 0.001, 0.025, 0.08, 0.3, 0.5, 0.7, 0.9, 0.975, 0.995, 0.99999]:
    add(0, 0, 0, p, stats.norm.ppf(p))

# log-gamma, below and above the recurrence bound of 20
for x in [0.001, 0.5, 1.0, 1.5, 2.5, 7.0, 19.9, 20.0, 20.5, 55.5, 500.0, 1e5]:
    add(-1, 0, 0, x, special.gammaln(x))

out = sys.stdout
out.write("law,a,b,x,value\n")
for law, a, b, x, value in rows:
    out.write(f"{law},{a},{b},{x!r},{value!r}\n")
