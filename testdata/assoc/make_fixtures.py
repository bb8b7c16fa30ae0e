#!/usr/bin/python3
# Writes the export fixtures of the association-rule program by hand, line by
# line, from the small dataset the export tests build:
#   colour (discrete: 0 "red", 1 the longest label a category keeps, 25
#          characters of three bytes each):                   red, long, missing
#   size   (discrete: 3 "small", 4 "large"):                  small, large, large
#   weight (continuous):                                      0, 2.5, missing
# The SAS and item transaction files cover the learning examples 3, 1, 2 and
# the predictive attributes colour and weight; the SPAD file covers the whole
# dataset. Every line ends with CR LF.
import os

here = os.path.dirname(os.path.abspath(__file__))
long_label = "\u20ac" * 25


def write(name, lines):
    with open(os.path.join(here, name), "wb") as f:
        f.write("".join(line + "\r\n" for line in lines).encode("utf-8"))


write("fixture.sas.txt", [
    "id\ttarget",
    "3\tcolour_", "3\tweight_",
    "1\tcolour_red", "1\tweight_",
    "2\tcolour_" + long_label, "2\tweight_",
])
write("fixture.spad.txt", [
    "[DESCRIPTION]",
    "NOMBRE_ITEMS\t3",
    "NOMBRE_TRANSACTIONS\t3",
    "[ITEMS]",
    "1\tcolour", "2\tsize", "3\tweight",
    "[TRANSACTIONS]",
    "1\t2",
    "2\t1", "2\t2", "2\t3",
    "3\t2",
])
write("fixture.dat", [
    "colour= weight=",
    "colour=red weight=",
    "colour=" + long_label + " weight=",
])
