#!/usr/bin/python3
# Writes the peers' comparison set as ARFF: N examples (default 1,000,000) x
# 10 continuous attributes (uniform on [0, 1), 4 decimals) and 10 discrete
# ones (4 categories), 3 classes from c0, c1 and d0 with 10 % of the labels
# drawn at random; or, with --discrete, 20 discrete attributes. Seed 42.
#   make_peer_set.py OUT.arff [N] [--discrete] [--wide]
# --wide: 16 continuous and 16 discrete attributes. Beside OUT.arff, OUT.npz
# holds the same X (discrete codes 1..4 as numbers) and y for the Python peers.
import sys

import numpy as np

args = [a for a in sys.argv[1:] if not a.startswith("--")]
out, n = args[0], int(args[1]) if len(args) > 1 else 1_000_000
discrete_only, wide = "--discrete" in sys.argv, "--wide" in sys.argv
nc, nd = (0, 20) if discrete_only else (16, 16) if wide else (10, 10)
rng = np.random.default_rng(42)
c = rng.random((n, nc)) if nc else np.zeros((n, 0))
d = rng.integers(1, 5, size=(n, nd))
key_c0 = c[:, 0] if nc else (d[:, 1] - 1) / 4
key_c1 = c[:, 1] if nc else (d[:, 2] - 1) / 4
y = np.where((key_c0 > 0.5) & (d[:, 0] <= 2), 0, np.where(key_c1 < 0.3, 1, 2))
noise = rng.random(n) < 0.10
y[noise] = rng.integers(0, 3, size=noise.sum())
X = np.hstack([np.round(c, 4), d]).astype(np.float32)
np.savez(out[:-5] + ".npz", X=X, y=y)
with open(out, "w") as f:
    f.write("@relation peers\n")
    for a in range(nc):
        f.write(f"@attribute c{a} numeric\n")
    for a in range(nd):
        f.write(f"@attribute d{a} {{v1,v2,v3,v4}}\n")
    f.write("@attribute class {k0,k1,k2}\n@data\n")
    labels = np.array(["k0", "k1", "k2"])
    cats = np.array(["v1", "v2", "v3", "v4"])
    cols = [np.char.mod("%.4f", c[:, a]) for a in range(nc)] + [cats[d[:, a] - 1] for a in range(nd)] + [labels[y]]
    for start in range(0, n, 100_000):
        block = [col[start:start + 100_000] for col in cols]
        f.write("\n".join(",".join(row) for row in zip(*block)))
        f.write("\n")
