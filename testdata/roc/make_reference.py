#!/usr/bin/python3
# Writes the two score files of the ROC area checks and their areas under
# the ROC curve as scikit-learn computes them (roc_auc_score), one line per
# file: "<file> <area>" with 17 significant digits. Run with Debian's python3
# (python3-sklearn) from this folder:  /usr/bin/python3 make_reference.py
import random

from sklearn.metrics import roc_auc_score


def write(name, rows):
    with open(name, "w") as f:
        f.write("@relation %s\n\n" % name.split(".")[0])
        f.write("@attribute class {pos,neg}\n@attribute score numeric\n\n@data\n")
        for label, score in rows:
            f.write("%s,%s\n" % (label, score))


def area(rows):
    return roc_auc_score([1 if label == "pos" else 0 for label, _ in rows], [float(s) for _, s in rows])


rng = random.Random(20011)
# 45 examples: positives score higher on average; every score differs.
distinct, seen = [], set()
while len(distinct) < 45:
    label = "pos" if rng.random() < 0.4 else "neg"
    score = round(rng.gauss(0.62 if label == "pos" else 0.45, 0.15), 4)
    if score in seen:
        continue
    seen.add(score)
    distinct.append((label, "%.4f" % score))
# 60 examples whose scores take few values: ties across both classes.
ties = []
for _ in range(60):
    label = "pos" if rng.random() < 0.5 else "neg"
    ties.append((label, "%.1f" % rng.choice([0.1, 0.2, 0.3, 0.3, 0.5, 0.5, 0.5, 0.7, 0.8, 0.9]
                                            if label == "pos" else [0.1, 0.1, 0.2, 0.3, 0.3, 0.5, 0.5, 0.7])))

write("roc-distinct.arff", distinct)
write("roc-ties.arff", ties)
with open("reference.txt", "w") as f:
    for name, rows in (("roc-distinct.arff", distinct), ("roc-ties.arff", ties)):
        f.write("%s %.17g\n" % (name, area(rows)))
