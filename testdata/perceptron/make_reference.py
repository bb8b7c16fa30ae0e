#!/usr/bin/python3
# Reference figures for the perceptrons' 10-fold cross-validation: scikit-learn's
# MLPClassifier trained by plain stochastic gradient (one example at a time, no
# momentum, no penalty, no shuffling, a constant rate, exactly the epochs asked)
# with logistic hidden units, on the raw inputs, over the folds that the C++
# test uses (fold f holds the examples whose number, from 1, is f modulo 10).
# Run with Debian's python3 (python3-sklearn):
#   /usr/bin/python3 testdata/perceptron/make_reference.py > testdata/perceptron/reference.txt
import os
import warnings

import numpy as np
from scipy.io import arff
from sklearn.exceptions import ConvergenceWarning
from sklearn.neural_network import MLPClassifier

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..")
FILES = [("iris", "intervals/iris.arff"), ("diabetes", "regression/diabetes.arff")]
# (name, hidden layers, learning rate, epochs): the workbench's dialog
# defaults (10 hidden units, rate 0.5) with 200 epochs, and no hidden layer;
# then the same at rate 0.125: scikit-learn's log-loss gradient lacks the
# output units' derivative o (1 - o) <= 1/4 that the workbench's squared error
# carries, so its steps are up to four times as long at the same rate.
SETTINGS = [("MLP 10 hidden", (10,), 0.5, 200), ("no hidden layer", (), 0.5, 200),
            ("MLP 10 hidden", (10,), 0.125, 200), ("no hidden layer", (), 0.125, 200)]
FOLDS = 10


def load(path):
    data, meta = arff.loadarff(path)
    names = meta.names()
    x = np.array([[float(row[n]) for n in names[:-1]] for row in data])
    y = np.array([row[names[-1]].decode() for row in data])
    return x, y


def cross_validated(x, y, hidden, rate, epochs):
    number = np.arange(1, len(y) + 1)
    errors = 0
    for f in range(FOLDS):
        test = number % FOLDS == f
        model = MLPClassifier(hidden_layer_sizes=hidden, activation="logistic", solver="sgd",
                              learning_rate="constant", learning_rate_init=rate, batch_size=1,
                              max_iter=epochs, shuffle=False, momentum=0.0, nesterovs_momentum=False,
                              alpha=0.0, tol=0.0, n_iter_no_change=epochs + 1, early_stopping=False,
                              random_state=1)
        with warnings.catch_warnings():
            warnings.simplefilter("ignore", ConvergenceWarning)
            model.fit(x[~test], y[~test])
        errors += int(np.sum(model.predict(x[test]) != y[test]))
    return errors / len(y)


def main():
    print("# dataset\tsettings\tepochs\t10-fold error")
    for name, path in FILES:
        x, y = load(os.path.join(DATA, path))
        for label, hidden, rate, epochs in SETTINGS:
            error = cross_validated(x, y, hidden, rate, epochs)
            print(f"{name}\t{label}, rate {rate}\t{epochs}\t{error:.4f}", flush=True)


if __name__ == "__main__":
    main()
