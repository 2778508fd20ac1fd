#!/usr/bin/env python3
"""Writes the fuzzing targets' seed corpora (fuzz/corpus/<target>/) from the
bundled examples and the typesetting fixtures, laid out as each target reads
its input. Run from anywhere; the seeds are committed with the targets."""
import os
import pathlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
CORPUS = ROOT / "fuzz" / "corpus"

FORMATS = [
    b"X>3 T<18 K:4\n",
    b"T<30 X>4\n|2:60\n",
    b"\\\\ F<10 K>12 R:20\nC<8|02<4 |2:60\n",
    b"|01<8 X>2 T:40\n",
    b"T<20 M<5 L<5 K<8 O<10 R<10 C:20\n",
    b"X>5 J<3 T:50\n",
]
INDEXES = [
    b"  2 Reel, The          G\n  1 reel of tulloch    Dmix\n 10 O'Brien            A\n",
    b"Reel                            3\nABcd|efga|\nJig                            12\nGAB|\n",
    b"Reel                 1\nJig                  1\n",
]
SETTINGS = [b"", b"justify\n", b"gchords above\nautobeam\n", b"oldrepeats\noldchords\noldslurs\n",
            b"mine\n", b"justify\ngchords above\nautobeam\noldrepeats\noldchords\noldslurs\nmine\n"]


def tunes():
    """Every ABC file of the examples and fixtures, whole."""
    files = sorted((ROOT / "examples").glob("*.abc")) + sorted((ROOT / "tests" / "typeset").glob("*.abc"))
    return [(f.stem, f.read_bytes()) for f in files]


def lenient_tunes():
    """The collections written in other tools' habits, read leniently."""
    files = sorted((ROOT / "tests" / "typeset" / "lenient").glob("*.abc"))
    return [(f.stem, f.read_bytes()) for f in files]


def write(target, name, data):
    folder = CORPUS / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data)


def main():
    for stem, abc in tunes():
        for options in range(8):
            write("fuzz_tex", f"{stem}-{options}", bytes([options, 0x7F if options & 4 else 0]) + abc)
        for k, fmt in enumerate(FORMATS):
            write("fuzz_index", f"{stem}-{k}", bytes([k & 4, 0x11]) + fmt + b"\0" + abc)
        for options, a, b in [(0, 2, 0), (1, 5, 0), (2, 1, 4), (2, 0xF1, 0xFE), (8, 8, 0), (4, 4, 0)]:
            write("fuzz_transpose", f"{stem}-{options}-{a}-{b}", bytes([options, 0x20, a, b]) + abc)
    # The settings byte's top bit is the keyword lenient.
    for stem, abc in lenient_tunes():
        write("fuzz_tex", f"lenient-{stem}", bytes([5, 0x80]) + abc)
        write("fuzz_index", f"lenient-{stem}", bytes([4, 0x80]) + FORMATS[0] + b"\0" + abc)
        write("fuzz_transpose", f"lenient-{stem}", bytes([12, 0x80, 2, 0]) + abc)
    # A byte-order mark before the first tune.
    bom_tune = b"\xef\xbb\xbfX:1\nT:Marked\nM:4/4\nL:1/8\nK:G\nABcd efga|\n"
    write("fuzz_tex", "byte-order-mark", bytes([1, 0]) + bom_tune)
    write("fuzz_transpose", "byte-order-mark", bytes([0, 0x20, 2, 0]) + bom_tune)
    # Lines far longer than any buffer: a comment with notes in its tail, a
    # title, words and a line of music, each read whole.
    long_tune = (b"X:1\nT:" + b"Long title " * 300 + b"\nM:4/4\nL:1/8\nK:G\n%" + b"x" * 997 +
                 b"GFED|\n" + b"ABcd efga|" * 150 + b"\nW:" + b"word " * 1000 + b"\n")
    write("fuzz_tex", "long-lines", bytes([1, 0]) + long_tune)
    write("fuzz_index", "long-lines", bytes([4, 0]) + FORMATS[1] + b"\0" + long_tune)
    write("fuzz_transpose", "long-lines", bytes([0, 0x20, 2, 0]) + long_tune)
    write("fuzz_settings", "long-line", b"autobeam" + b" " * 3000 + b"\njustify\n")
    write("fuzz_index_format", "long-lines", b"T<2000 X>4\n" + b"\0" + b"t" * 3000 + b"  12\n")
    # An index written with another format than the one it is sorted with,
    # and one cut short: refused whole.
    write("fuzz_tessaly", "wrong-format", bytes([1]) + b"T" + FORMATS[0] + b"\0" + INDEXES[1])
    write("fuzz_tessaly", "cut-short", bytes([1]) + b"T" + FORMATS[1] + b"\0" + INDEXES[1][:-7])
    for k, text in enumerate(SETTINGS + [b"justify\nbogus\n", b"gchords\n", b"lenient\n"]):
        write("fuzz_settings", f"settings-{k}", text)
    for k, fmt in enumerate(FORMATS):
        for j, index in enumerate(INDEXES):
            write("fuzz_index_format", f"format-{k}-{j}", fmt + b"\0" + index)
            for priority in [b"T", b"XT", b"|", b"KTX", b"TZ"]:
                write("fuzz_tessaly", f"format-{k}-{j}-{priority.decode()}",
                      bytes([len(priority)]) + priority + fmt + b"\0" + index)
    args = [
        [b"-x", b"a.abc"], [b"-y", b"a.abc:2"], [b"-i", b"a.abc:1-2"], [b"-t:^2", b"a.abc"],
        [b"-t:_5", b"-o", b"out.tex", b"a"], [b"-t:3:1", b"a.abc:1.1"], [b"a.abc:-7,9", b"q"],
        [b"-t", b"-"], [b"\\vsize=20cm", b"a.abc"], [],
    ]
    for k, words in enumerate(args):
        write("fuzz_args", f"morvalen-{k}", b"\0" + b"\0".join(words))
    for k, words in enumerate([[b"-p", b"XT"], [b"-f", b"index"], [b"-p"], [b"-q", b"x"], []]):
        write("fuzz_args", f"tessaly-{k}", b"\1" + b"\0".join(words))


if __name__ == "__main__":
    main()
