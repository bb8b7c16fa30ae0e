#!/usr/bin/python3
# Writes the least-squares comparison set: N examples (default 1,000,000) of
# y = 3 + sum of j x_j + noise over 10 standard normal columns, as 32-bit
# floats (seed 42), to OUT.arff and OUT.npz.
#   make_ols_set.py OUT.arff [N]
import sys

import numpy as np

out = sys.argv[1]
n = int(sys.argv[2]) if len(sys.argv) > 2 else 1_000_000
rng = np.random.default_rng(42)
x = rng.standard_normal((n, 10)).astype(np.float32)
y = (3 + x @ np.arange(1, 11, dtype=np.float32) + rng.standard_normal(n).astype(np.float32)).astype(np.float32)
np.savez(out[:-5] + ".npz", X=x, y=y)
with open(out, "w") as f:
    f.write("@relation ols\n@attribute y numeric\n")
    for j in range(1, 11):
        f.write(f"@attribute x{j} numeric\n")
    f.write("@data\n")
    table = np.column_stack([y, x])
    for start in range(0, n, 100_000):
        # repr of a float32 reads back as the same float32
        f.write("\n".join(",".join(repr(float(v)) for v in row) for row in table[start:start + 100_000]))
        f.write("\n")
