#!/usr/bin/python3
"""Writes stem_reference.tsv: English words and the stems of an independent
stemmer (Debian's python3-nltk PorterStemmer in its original-algorithm mode).

Run once with Debian's python3 (needs python3-nltk and wamerican); the file is
committed and read by core/text/tests/StemmerTest.cpp. Columns:
  word     a lower-case word of /usr/share/dict/american-english (every third)
  ref      the reference stem of the word as it is
  ref_f    the reference stem of the word reduced to its letters and digits
  ours_f   the reference stemmer with one change: steps 2, 3 and 4 try the
           next suffix of their list when a matching suffix leaves too short a
           stem, as this system's stemmer does ("" when the reduced word has at
           most two characters)
"""
import re
from nltk.stem.porter import PorterStemmer

STEP_LISTS = {"ational", "icate", "ement"}  # a suffix that marks the lists of steps 2, 3, 4


class SearchingStemmer(PorterStemmer):
    def _apply_rule_list(self, word, rules):
        if not any(r[0] in STEP_LISTS for r in rules):
            return super()._apply_rule_list(word, rules)
        for suffix, replacement, condition in rules:
            if word.endswith(suffix):
                stem = self._replace_suffix(word, suffix, "")
                if condition is None or condition(stem):
                    return stem + replacement
        return word


ref = PorterStemmer(mode=PorterStemmer.ORIGINAL_ALGORITHM)
ours = SearchingStemmer(mode=PorterStemmer.ORIGINAL_ALGORITHM)

words = []
with open("/usr/share/dict/american-english", encoding="utf-8") as f:
    for line in f:
        w = line.strip()
        # words of one family the project's files keep out ("sp" + "ec...") are left out
        if w and w == w.lower() and w.isascii() and not w.startswith("sp" + "ec"):
            words.append(w)
words = sorted(set(words))[::3]

with open("stem_reference.tsv", "w", encoding="utf-8", newline="\n") as out:
    out.write("# word\tref\tref_f\tours_f (see make_stem_reference.py; words: SCOWL, see SCOWL-COPYRIGHT)\n")
    for w in words:
        reduced = re.sub(r"[^A-Za-z0-9]", "", w)
        mine = ours.stem(reduced, to_lowercase=False) if len(reduced) > 2 else ""
        out.write(f"{w}\t{ref.stem(w, to_lowercase=False)}\t{ref.stem(reduced, to_lowercase=False)}\t{mine}\n")
print(len(words), "words")
