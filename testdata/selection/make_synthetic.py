#!/usr/bin/python3
"""The synthetic set of the selection tests: 400 examples of 20 binary
attributes a01..a20 drawn at random (values "0" and "1"); the class (c0..c7)
is the number written in binary by a04, a11 and a17, the three informative
attributes; the 17 others are noise. Writes synthetic20.arff.
Run: /usr/bin/python3 make_synthetic.py
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
state = 20240613


def bit():
    global state
    state = (state * 6364136223846793005 + 1442695040888963407) % (1 << 64)
    return (state >> 40) & 1


with open(os.path.join(HERE, "synthetic20.arff"), "w") as out:
    out.write("@relation synthetic20\n\n")
    for a in range(1, 21):
        out.write("@attribute a%02d {0,1}\n" % a)
    out.write("@attribute class {c0,c1,c2,c3,c4,c5,c6,c7}\n\n@data\n")
    for _ in range(400):
        x = [bit() for _ in range(20)]
        c = 4 * x[3] + 2 * x[10] + x[16]
        out.write(",".join(map(str, x)) + ",c%d\n" % c)
