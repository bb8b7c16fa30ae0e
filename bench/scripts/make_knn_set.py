#!/usr/bin/python3
# Writes the nearest-neighbour comparison set: N learning examples (default
# 100,000) and N/10 test examples of D continuous attributes (default 10;
# uniform on [0, 1), 4 decimals), 3 classes from c0 and c1 with 10 % of the
# labels drawn at random (seed 7), to OUT_learn.arff and OUT_test.arff; OUT.npz
# holds the same values as 32-bit floats (Xl, yl, Xt, yt) for the Python peers.
#   make_knn_set.py OUT [N] [D]
import sys

import numpy as np

out = sys.argv[1]
n = int(sys.argv[2]) if len(sys.argv) > 2 else 100_000
dim = int(sys.argv[3]) if len(sys.argv) > 3 else 10
m = max(n // 10, 1)
rng = np.random.default_rng(7)
x = np.round(rng.random((n + m, dim)), 4)
y = np.where(x[:, 0] > 0.5, 0, np.where(x[:, 1] < 0.3, 1, 2))
noise = rng.random(n + m) < 0.10
y[noise] = rng.integers(0, 3, size=noise.sum())
np.savez(out + ".npz", Xl=x[:n].astype(np.float32), yl=y[:n], Xt=x[n:].astype(np.float32), yt=y[n:])
labels = np.array(["k0", "k1", "k2"])
for name, rows in (("learn", slice(0, n)), ("test", slice(n, n + m))):
    with open(f"{out}_{name}.arff", "w") as f:
        f.write("@relation knn\n")
        for a in range(dim):
            f.write(f"@attribute c{a} numeric\n")
        f.write("@attribute class {k0,k1,k2}\n@data\n")
        cols = [np.char.mod("%.4f", x[rows, a]) for a in range(dim)] + [labels[y[rows]]]
        f.write("\n".join(",".join(row) for row in zip(*cols)))
        f.write("\n")
