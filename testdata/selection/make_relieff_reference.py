#!/usr/bin/python3
"""ReliefF weights of iris and glass, computed independently of the program.

For each dataset: a sample of example numbers (1-based, drawn with
replacement) and the sample position of each iteration's example are drawn
here with a small linear congruential generator, then the weights follow the
method's formulas:

  W(A) := W(A) - diff(A,R,H)/m + sum over classes C != class(R) with P(C) > 0
          of P(C)/(1-P(class(R))) * diff(A,R,M_C) / m

diff of a continuous attribute: |A(x)-A(y)| / (max-min over the sample), 0
when max = min. The nearest example of a class is the earliest sample
position (other than R's) at the strictly smallest distance (the sum of the
diffs in attribute order). Values are held as 32-bit floats, as the program
stores them, and so is each weight after every update.

Writes relieff_<name>.txt: "sample", "positions" and one "weight NAME VALUE"
line per attribute. Run: /usr/bin/python3 make_relieff_reference.py
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def read_arff(path):
    names, kinds, labels, rows = [], [], [], []
    data = False
    for line in open(path, encoding="latin-1"):
        line = line.strip()
        if not line or line.startswith("%"):
            continue
        low = line.lower()
        if not data and low.startswith("@attribute"):
            rest = line[len("@attribute"):].strip()
            if rest[0] == "'":
                end = rest.index("'", 1)
                name, kind = rest[1:end], rest[end + 1:].strip()
            else:
                name, kind = rest.split(None, 1)
            names.append(name)
            if kind.startswith("{"):
                kinds.append("nominal")
                labels.append([v.strip().strip("'") for v in kind.strip("{}").split(",")])
            else:
                kinds.append("numeric")
                labels.append(None)
        elif low.startswith("@data"):
            data = True
        elif data:
            values, cur, quoted = [], "", False
            for ch in line:
                if ch == "'":
                    quoted = not quoted
                elif ch == "," and not quoted:
                    values.append(cur.strip())
                    cur = ""
                else:
                    cur += ch
            values.append(cur.strip())
            rows.append(values)
    return names, kinds, labels, rows


class Lcg:
    def __init__(self, seed):
        self.state = seed

    def below(self, bound):
        self.state = (self.state * 6364136223846793005 + 1442695040888963407) % (1 << 64)
        return (self.state >> 33) % bound


def relieff(path, sample_size, seed):
    names, kinds, labels, rows = read_arff(path)
    n = len(rows)
    class_index = len(names) - 1
    attributes = list(range(class_index))
    rng = Lcg(seed)
    sample = [rng.below(n) + 1 for _ in range(sample_size)]
    m = len(sample)
    positions = [rng.below(m) + 1 for _ in range(m)]

    class_labels = labels[class_index]
    cls = [class_labels.index(rows[e - 1][class_index]) + 1 for e in sample]
    k = len(class_labels)
    share = [0.0] * (k + 1)
    for c in cls:
        share[c] += 1
    share = [s / m for s in share]

    values = []
    ranges = []
    for a in attributes:
        if kinds[a] == "numeric":
            v = [f32(float(rows[e - 1][a])) for e in sample]
            ranges.append(max(v) - min(v))
        else:
            v = [labels[a].index(rows[e - 1][a]) for e in sample]
            ranges.append(None)
        values.append(v)

    def diff(j, x, y):
        if ranges[j] is None:
            return 0.0 if values[j][x] == values[j][y] else 1.0
        if ranges[j] == 0:
            return 0.0
        return abs(values[j][x] - values[j][y]) / ranges[j]

    weights = [0.0] * len(attributes)
    for p in positions:
        r = p - 1
        cr = cls[r]
        distance = [0.0] * m
        for j in range(len(attributes)):
            for s in range(m):
                distance[s] += diff(j, r, s)
        best = [float("inf")] * (k + 1)
        nearest = [r] * (k + 1)
        for s in range(m):
            if s == r:
                continue
            c = cls[s]
            if distance[s] < best[c]:
                best[c] = distance[s]
                nearest[c] = s
        for j in range(len(attributes)):
            miss = 0.0
            for c in range(1, k + 1):
                if c != cr and share[c] > 0:
                    miss += share[c] / (1 - share[cr]) * diff(j, r, nearest[c])
            weights[j] = f32(weights[j] - diff(j, r, nearest[cr]) / m + miss / m)
    return sample, positions, [names[a] for a in attributes], weights


def main():
    cases = [("iris", "../intervals/iris.arff", 100, 7), ("glass", "../regression/glass.arff", 214, 11)]
    for name, path, size, seed in cases:
        sample, positions, names, weights = relieff(os.path.join(HERE, path), size, seed)
        with open(os.path.join(HERE, "relieff_%s.txt" % name), "w") as out:
            out.write("sample " + " ".join(map(str, sample)) + "\n")
            out.write("positions " + " ".join(map(str, positions)) + "\n")
            for attribute, w in zip(names, weights):
                out.write("weight %s %.9g\n" % (attribute, w))


if __name__ == "__main__":
    main()
