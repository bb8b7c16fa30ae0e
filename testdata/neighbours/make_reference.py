#!/usr/bin/python3
"""Writes knn_reference.csv: the predictions of an independent brute-force
k-nearest-neighbour classifier (scikit-learn's KNeighborsClassifier with
algorithm='brute', Debian's python3-sklearn) on two public datasets, used as
reference values by the nearest-neighbour classifier's tests.

Datasets: ../regression/glass.arff and ../regression/diabetes.arff, every
attribute but the last (the class) as input. The values are taken as 32-bit
floats, as the programs store them. The learning examples are the examples of
odd number (from 1), the test examples those of even number. For k = 1, 3 and
7, each test example is kept only when nothing is tied: the k-th and (k+1)-th
nearest learning examples are not at the same distance (relative gap above
1e-9, distances computed exactly here) and the class with the most votes has
strictly more than every other.

Columns: dataset,k,example,predicted
  example    the test example's number in the file (from 1)
  predicted  the predicted class label

Run:  /usr/bin/python3 make_reference.py > knn_reference.csv
"""
import csv
import os
import sys

import numpy as np
from sklearn.neighbors import KNeighborsClassifier

HERE = os.path.dirname(os.path.abspath(__file__))


def read_arff(path):
    rows = []
    in_data = False
    with open(path) as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith('%'):
                continue
            if line.lower().startswith('@data'):
                in_data = True
                continue
            if in_data:
                rows.append(next(csv.reader([line], quotechar="'", skipinitialspace=True)))
    x = np.array([[float(v) for v in r[:-1]] for r in rows], dtype=np.float32).astype(np.float64)
    y = np.array([r[-1].strip() for r in rows])
    return x, y


def main():
    out = csv.writer(sys.stdout, lineterminator='\n')
    out.writerow(['dataset', 'k', 'example', 'predicted'])
    for name in ['glass.arff', 'diabetes.arff']:
        x, y = read_arff(os.path.join(HERE, '..', 'regression', name))
        numbers = np.arange(1, len(y) + 1)
        learn, test = numbers % 2 == 1, numbers % 2 == 0
        xl, yl = x[learn], y[learn]
        for k in [1, 3, 7]:
            model = KNeighborsClassifier(n_neighbors=k, algorithm='brute').fit(xl, yl)
            predicted = model.predict(x[test])
            kept = 0
            for row, number, label in zip(x[test], numbers[test], predicted):
                d = ((xl - row) ** 2).sum(axis=1)
                order = np.argsort(d, kind='stable')
                if len(d) > k and d[order[k]] - d[order[k - 1]] <= 1e-9 * max(d[order[k]], 1e-300):
                    continue
                labels, votes = np.unique(yl[order[:k]], return_counts=True)
                top = np.sort(votes)[::-1]
                if len(top) > 1 and top[0] == top[1]:
                    continue
                assert labels[np.argmax(votes)] == label
                out.writerow([name, k, int(number), label])
                kept += 1
            print('%s k=%d: %d of %d test examples untied' % (name, k, kept, test.sum()), file=sys.stderr)


main()
