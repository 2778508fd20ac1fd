#!/usr/bin/env python3
"""Writes an index of tunes for the sorter's benchmark.

usage: gen_index.py RECORDS FOLDER

Writes FOLDER/index.fmt, a format of two lines, and FOLDER/index with
RECORDS records in its layout: titles in mixed case with punctuation and
articles moved to the end, reference numbers shared by a tune's titles,
file names, rhythms, keys and opening bars. The same arguments always give
the same files.
"""

import os
import random
import sys

FORMAT = "X>5 T<46 J<3\n      F<10 R<10 K<8 |2:60\n"

ARTICLES = ["The", "An", "A", "Na", "Le"]
WORDS = [
    "reel", "jig", "Drowsy", "maggie", "Mason's", "apron", "O'Brien's", "lark", "in",
    "morning", "Tulloch", "of", "BONNIE", "kate", "McDermott's", "Sally", "gardens",
    "Banshee", "kesh", "Connaught", "man's", "rambles", "Rakish", "paddy", "silver",
    "spear", "blackbird", "Humours", "Glen", "Ballydesmond", "No.", "2", "swallow's",
    "tail", "Cooley's", "star", "munster", "Fermoy", "lasses", "wind", "that", "shakes",
    "barley", "Kid", "on", "mountain", "old", "Copperplate", "geese", "bog",
    "Tom", "billy's", "frost", "is", "all", "over", "Morrison's", "Out", "ocean",
]
PUNCTUATION = ["", "", "", "", ",", ".", "!", "?", "-", "'s", ":"]
FILES = ["reels", "jigs", "hornpipes", "polkas", "slides", "airs", "waltzes", "marches"]
RHYTHMS = ["reel", "jig", "hornpipe", "polka", "slide", "air", "waltz", "march"]
KEYS = ["G", "D", "A", "Em", "Ador", "Bm", "Dmix", "Amix", "C", "F"]
NOTES = "ABCDEFGabcdefg"


def title(rng):
    words = [rng.choice(WORDS) for _ in range(rng.randint(1, 5))]
    words[-1] += rng.choice(PUNCTUATION)
    if rng.random() < 0.2:
        words[0] = words[0].lower()
    text = " ".join(words)
    if rng.random() < 0.3:
        text += ", " + rng.choice(ARTICLES)  # the article moved to the end
    return text[:46]


def bars(rng):
    return "|".join(
        "".join(rng.choice(NOTES) for _ in range(rng.randint(3, 8))) for _ in range(3)
    ) + "|"


def main():
    records, folder = int(sys.argv[1]), sys.argv[2]
    rng = random.Random(1994)
    with open(os.path.join(folder, "index.fmt"), "w") as f:
        f.write(FORMAT)
    out = []
    written = 0
    number = 0
    while written < records:
        number = rng.randint(1, 32000)
        file = rng.choice(FILES)
        rhythm = rng.choice(RHYTHMS)
        key = rng.choice(KEYS)
        opening = bars(rng)
        titles = 1 if rng.random() < 0.8 else rng.randint(2, 3)
        joint = ".%d" % rng.randint(1, 4) if titles > 1 else ""
        for _ in range(min(titles, records - written)):
            out.append("%5d %-46s %-3s\n      %-10s %-10s %-8s %s\n"
                       % (number, title(rng), joint, file, rhythm, key, opening))
            written += 1
    with open(os.path.join(folder, "index"), "w") as f:
        f.write("".join(out))


if __name__ == "__main__":
    main()
