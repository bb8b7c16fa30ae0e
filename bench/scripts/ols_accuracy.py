#!/usr/bin/python3
# The accuracy of `varnel-bench ols` on the least-squares comparison set
# (make_ols_set.py): its coefficients against a reference computed from the
# same 32-bit data, the constant last, as the driver fits it.
#   ols_accuracy.py VARNEL_BENCH OUT.fvm OUT.npz
# The reference is exact to about 1e-30: a product of two 32-bit floats is
# exact in double, each sum of X'X and X'Y is kept as two doubles (math.fsum of
# the products, then math.fsum of the products less that sum) and the normal
# equations are solved in rationals. Prints the largest relative difference
# over the coefficients, the one the driver rounds to 21 significant digits.
import subprocess
import sys
from fractions import Fraction
from math import fsum

import numpy as np

bench, fvm, npz = sys.argv[1:4]
d = np.load(npz)
x = np.column_stack([d["X"].astype(np.float64), np.ones(len(d["y"]))])
y = d["y"].astype(np.float64)
p = x.shape[1]


def exact_sum(products):
    hi = fsum(products)
    lo = fsum(np.append(products, -hi))
    return Fraction(hi) + Fraction(lo)


a = [[Fraction(0)] * (p + 1) for _ in range(p)]
for i in range(p):
    for j in range(i, p):
        a[i][j] = a[j][i] = exact_sum(x[:, i] * x[:, j])
    a[i][p] = exact_sum(x[:, i] * y)
# Gauss-Jordan elimination in rationals (X'X is positive definite).
for k in range(p):
    pivot = a[k][k]
    a[k] = [v / pivot for v in a[k]]
    for i in range(p):
        if i != k and a[i][k] != 0:
            f = a[i][k]
            a[i] = [v - f * w for v, w in zip(a[i], a[k])]
reference = [a[i][p] for i in range(p)]

names = [f"x{j}" for j in range(1, p)]
out = subprocess.run([bench, "ols", fvm, "--y", "y", "--x", ",".join(names), "--digits", "21"],
                     check=True, capture_output=True, text=True).stdout
ours = {}
for line in out.splitlines():
    f = line.split()
    if f[0] == "coef":
        ours[f[1]] = Fraction(f[2])
order = names + ["CONSTANTE"]
worst = max(abs((ours[n] - r) / r) for n, r in zip(order, reference))
print(f"coefficients max relative error {float(worst):.3g}")
