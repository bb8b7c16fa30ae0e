#!/usr/bin/python3
# Writes synthetic.arff: 3,000 examples of 4 continuous attributes (two
# decimals, uniform on [0, 10)) and 4 discrete ones (4 categories, 2 % missing),
# 3 classes from a few rules on c0, c1, d0 and d1 with 10 % of the labels
# drawn at random. The same file at every run (fixed seed).
import random

random.seed(20261213)
lines = ["@relation synthetic", ""]
lines += [f"@attribute c{a} numeric" for a in range(4)]
lines += [f"@attribute d{a} {{v1,v2,v3,v4}}" for a in range(4)]
lines += ["@attribute class {low,mid,high}", "", "@data"]
for _ in range(3000):
    c = [round(random.uniform(0, 10), 2) for _ in range(4)]
    d = [random.choice(["v1", "v2", "v3", "v4"]) for _ in range(4)]
    if c[0] < 3 and d[0] in ("v1", "v2"):
        y = "low"
    elif c[1] > 6 or d[1] == "v4":
        y = "high"
    else:
        y = "mid"
    if random.random() < 0.10:
        y = random.choice(["low", "mid", "high"])
    d = [v if random.random() >= 0.02 else "?" for v in d]
    lines.append(",".join([f"{v:.2f}" for v in c] + d + [y]))
open(__file__.rsplit("/", 1)[0] + "/synthetic.arff", "w").write("\n".join(lines) + "\n")
