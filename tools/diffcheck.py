#!/usr/bin/env python3
"""Differential check: runs a reference build and the candidate build of
morvalen and tessaly on the same inputs and compares everything they do.

usage: tools/diffcheck.py [--reference COMMIT | --reference-bin DIR]
                          [--candidate-bin DIR] [--tunes N] [--seed S]
                          [--mistakes P] [--batch N] [--jobs N] [--tmp DIR]
                          [--log FILE] [--keep]

The reference is built from COMMIT (default HEAD: `git archive` into a
temporary folder, CMake release build without tests) or taken from
--reference-bin DIR (a folder holding morvalen and tessaly); the candidate is
build/release of the working tree (configured if missing, brought up to date
with `cmake --build`) or --candidate-bin DIR.

Each run of a program happens in a fresh temporary folder holding a copy of
its inputs (and the settings file, index.fmt, ... it needs), with a given
standard input. The two builds must agree byte for byte on the standard
output, the standard error, the exit status, and every file the run writes,
changes or removes in its folder (content and permission bits).

Inputs: the bundled examples (together and one by one), every ABC file under
tests/, the ABC texts embedded in the tests' sources (as one input of many
files), and tunes from bench/gen_tunes.py (half --mode realistic, half --mode
wild with --mistakes), split into batches of --batch tunes. Every option set
runs on every one of these; the calls that end early run on the examples
only. A strict run (without -k) that the reference ends at an error in a
tune is resumed, as a further run, with the text after that tune and the
files after it, so that an early error hides none of the input. A wild batch
fails every few tunes, so its strict runs are resumed only twice; instead,
each wild batch without the tunes that a plain strict run of the reference
refuses is an input of the strict option sets. The whole generated files
(and the wild batches without their failing tunes, together) take a subset
of the option sets. tessaly sorts indexes that the reference morvalen -i -k
writes (in every index format of the check), indexes of bench/gen_index.py
and small indexes of ties, under many priority lists, invalid ones
included, and ways of calling it.

Exit status: 0 when the builds agree everywhere, 1 when any difference was
found, 2 when the check itself could not run (a build failed, say).
"""

import argparse
import json
import multiprocessing
import os
import re
import shlex
import shutil
import stat
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent

# ---------------------------------------------------------------------------
# Index formats: examples/index.fmt and formats of our own.

FORMATS = {
    # the bundled format (read from examples/index.fmt at start)
    "example": None,
    # every flag of the opening bars; the first, |1, decides which are kept
    "bars": b"X>5 T<30 |1<24 |2<30 |01<30 |02:40\n",
    # records of two lines, escapes, right-aligned bars (|2 decides), a : field
    "twoline": b"T<40 J<3 X>6 \\X\\| F<10 R<8\n    |2>44 O<10 C<12 M<5 L<5 K:10\n",
    # the pickup and first bar first (|01 decides), narrow columns that cut
    "pickup": b"|01<40 K>4 T<30 X>3 \\\\ F<6\n",
    # |02 through a bare |, after the composer and origin
    "plainbar": b"C<14 O>8 X<4 |>36 T:8\n",
    # no opening bars: the body is passed over
    "nobars": b"F<8 X<5 C>12 O<6 T:1\n",
    # |0 alone: an empty bars field
    "zero": b"|0<3 T<20 X>5 R<10 L>4\n",
}

SETTINGS_ALL = (b"justify\ngchords above\nautobeam\noldrepeats\noldchords\noldslurs\n"
                b"mine\nlenient\n")

# Answers to plain -t's prompts, taken in turn: an interval, "leave it",
# a number of fifths followed by the note offset, an empty answer.
T_ANSWERS = [b"^2", b"0", b"_5", b"3", b"1", b"", b"^8", b"-2", b"-1", b"_4",
             b"^5", b"1", b"0", b"_2", b"-3", b"2", b"^4", b"_8"]


class OptionSet:
    """One way of calling morvalen: arguments, settings file, index format,
    standard input and how the selections are formed from an input."""

    def __init__(self, name, args, fmt=None, settings=None, stdin=b"", sel="files",
                 scope="all", whole=False):
        self.name = name
        self.args = list(args)
        self.fmt = fmt            # key of FORMATS written as index.fmt, or None
        self.settings = settings  # bytes of the file settings, or None
        self.stdin = stdin        # bytes, or "answers" (plain -t)
        self.sel = sel            # files, ranges, prompt, prompt-eof, stdin, odd, colon, none
        self.scope = scope        # all: every input; examples: the examples together only
        self.whole = whole        # run on the whole generated files as well

    def strict(self):
        return "-k" not in self.args

    def label(self):
        parts = [" ".join(self.args) or "no options"]
        if self.settings is not None:
            words = [w.decode("latin-1") for w in self.settings.split(b"\n")]
            parts.append("settings: %s" % " | ".join(words[:-1] if words[-1] == "" else words))
        if self.fmt:
            parts.append("index.fmt: %s" % self.fmt)
        if self.sel != "files":
            parts.append("selections: %s" % self.sel)
        return "%s [%s]" % (self.name, "; ".join(parts))


def option_sets():
    sets = []
    modes = [
        ("plain", [], None, b""),
        ("x", ["-x"], None, b""),
        ("y", ["-y"], None, b""),
        ("i-example", ["-i"], "example", b""),
        ("i-bars", ["-i"], "bars", b""),
        ("i-twoline", ["-i"], "twoline", b""),
        ("i-pickup", ["-i"], "pickup", b""),
        ("i-plainbar", ["-i"], "plainbar", b""),
        ("i-nobars", ["-i"], "nobars", b""),
        ("i-zero", ["-i"], "zero", b""),
        ("t^2", ["-t:^2"], None, b""),
        ("t_5", ["-t:_5"], None, b""),
        ("t3:1", ["-t:3:1"], None, b""),
        ("t-ask", ["-t"], None, "answers"),
    ]
    whole_modes = {"plain", "x", "i-bars", "i-example", "t^2", "t-ask"}
    for name, args, fmt, stdin in modes:
        sets.append(OptionSet(name, args, fmt=fmt, stdin=stdin, whole=name in ("plain", "i-bars")))
        sets.append(OptionSet("k-" + name, ["-k"] + args, fmt=fmt, stdin=stdin,
                              whole=name in whole_modes))
    # lenient reading for one run
    sets += [
        OptionSet("l", ["-l"]),
        OptionSet("l-x", ["-l", "-x"]),
        OptionSet("l-i", ["-l", "-i"], fmt="bars"),
        OptionSet("l-t^2", ["-l", "-t:^2"]),
        OptionSet("l-k", ["-l", "-k"], whole=True),
        OptionSet("l-k-y-t_5", ["-l", "-k", "-y", "-t:_5"]),
    ]
    # other output names
    sets += [
        OptionSet("o", ["-o", "out.tex"]),
        OptionSet("o-k-y", ["-k", "-y", "-o", "result.tex"]),
        OptionSet("o-i", ["-i", "-o", "tunes.idx"], fmt="example"),
        OptionSet("o-t^2", ["-t:^2", "-x", "-o", "moved.tex"]),
    ]
    # the settings file
    kw = [b"justify", b"gchords above", b"autobeam", b"oldrepeats", b"oldchords",
          b"oldslurs", b"mine", b"lenient"]
    for word in kw:
        key = word.decode().replace(" ", "-")
        sets.append(OptionSet("s-" + key, [], settings=word + b"\n"))
        sets.append(OptionSet("s-" + key + "-k-x", ["-k", "-x"], settings=word + b"\n"))
    sets += [
        OptionSet("s-mine-i", ["-i"], fmt="twoline", settings=b"mine\n"),
        OptionSet("s-mine-k-i", ["-k", "-i"], fmt="example", settings=b"mine\n"),
        OptionSet("s-old", ["-x"], settings=b"oldchords\noldslurs\n"),
        OptionSet("s-old-k-y", ["-k", "-y"], settings=b"oldslurs\noldchords\noldrepeats\n"),
        OptionSet("s-all", [], settings=SETTINGS_ALL),
        OptionSet("s-all-k", ["-k"], settings=SETTINGS_ALL),
        OptionSet("s-all-k-x", ["-k", "-x"], settings=SETTINGS_ALL, whole=True),
        OptionSet("s-all-k-y", ["-k", "-y"], settings=SETTINGS_ALL),
        OptionSet("s-all-t^2", ["-k", "-t:^2"], settings=SETTINGS_ALL),
        OptionSet("s-all-i", ["-k", "-i"], fmt="bars", settings=SETTINGS_ALL),
        OptionSet("s-layout-x", ["-x"], settings=b"justify\nautobeam\ngchords above\n"),
        OptionSet("s-trailing", [], settings=b"justify the lines\nautobeam too\n"),
    ]
    # selections
    sets += [
        OptionSet("ranges", [], sel="ranges", whole=True),
        OptionSet("ranges-k-x", ["-k", "-x"], sel="ranges"),
        OptionSet("ranges-i", ["-i"], fmt="pickup", sel="ranges"),
        OptionSet("ranges-t^2", ["-k", "-t:^2"], sel="ranges"),
        OptionSet("prompt", [], sel="prompt"),
        OptionSet("prompt-k-x", ["-k", "-x"], sel="prompt", whole=True),
        OptionSet("stdin", [], sel="stdin"),
        OptionSet("stdin-k-i", ["-k", "-i"], fmt="example", sel="stdin"),
        OptionSet("stdin-k-t^2", ["-k", "-t:^2"], sel="stdin"),
        OptionSet("odd", ["-x"], sel="odd"),
        OptionSet("colon", [], sel="colon"),
    ]
    # calls that end early, once on the examples
    ex = dict(scope="examples")
    sets += [
        OptionSet("help", ["--help"], sel="none", **ex),
        OptionSet("h", ["-h"], sel="none", **ex),
        OptionSet("version", ["--version"], sel="none", **ex),
        OptionSet("bad-option", ["-z"], **ex),
        OptionSet("xq", ["-xq"], **ex),
        OptionSet("x-y", ["-x", "-y"], **ex),
        OptionSet("t^3", ["-t:^3"], **ex),
        OptionSet("t15:0", ["-t:15:0"], **ex),
        OptionSet("t-i", ["-t:^2", "-i"], fmt="example", **ex),
        OptionSet("t-stdin", ["-t"], sel="stdin", **ex),
        OptionSet("t-ask-bad", ["-t"], stdin=b"^3\n", **ex),
        OptionSet("t-ask-eof", ["-t"], **ex),
        OptionSet("o-missing", ["-o"], **ex),
        OptionSet("o-dash", ["-o", "-x"], **ex),
        OptionSet("o-nodir", ["-o", "nodir/out.tex"], **ex),
        OptionSet("i-nofmt", ["-i"], **ex),
        OptionSet("i-badfmt", ["-i"], fmt="bad", **ex),
        OptionSet("i-badfmt2", ["-i"], fmt="bad2", **ex),
        OptionSet("s-bogus", [], settings=b"bogus\n", **ex),
        OptionSet("s-empty-line", [], settings=b"justify\n\nautobeam\n", **ex),
        OptionSet("s-empty", [], settings=b"", **ex),
        OptionSet("prompt-eof", [], sel="prompt-eof", **ex),
        OptionSet("dash-only", ["-"], sel="none", stdin=b"X:1\nT:A\nK:C\nC|\n", **ex),
    ]
    return sets


FORMATS["bad"] = b"T<32 X>\n"
FORMATS["bad2"] = b"T:20 X>5\n"


# ---------------------------------------------------------------------------
# Inputs.

class Unit:
    """An input: files by name (bytes), of which the ABC files are selected
    in order. A strict run that the reference ends at an error is resumed
    up to `chain` times with the rest of the input (0: never)."""

    def __init__(self, name, files, kind, chain=0):
        self.name = name
        self.files = files  # {relative name: bytes}
        self.abc = [n for n in files if n.endswith(".abc")] or list(files)
        self.kind = kind    # examples, example, fixture, embedded, batch, clean, whole
        self.chain = chain

    def tunes(self):
        return sum(len(re.findall(rb"(?m)^X:", self.files[n])) for n in self.abc)


CHAIN_ALL = 400  # resumptions of a strict run: in effect, to the end of the input


def read_examples():
    ex = ROOT / "examples"
    files = {p.name: p.read_bytes() for p in sorted(ex.glob("*.abc"))}
    units = [Unit("examples/*.abc (%d files together)" % len(files), dict(files), "examples",
                  CHAIN_ALL)]
    for name, data in files.items():
        units.append(Unit("examples/" + name, {name: data}, "example", CHAIN_ALL))
    return units


def read_fixtures():
    units = []
    for p in sorted((ROOT / "tests").rglob("*.abc")):
        rel = p.relative_to(ROOT).as_posix()
        units.append(Unit(rel, {p.name: p.read_bytes()}, "fixture", CHAIN_ALL))
    return units


_ESCAPES = {b"n": b"\n", b"t": b"\t", b"r": b"\r", b"\\": b"\\", b'"': b'"', b"'": b"'",
            b"a": b"\a", b"b": b"\b", b"f": b"\f", b"v": b"\v", b"?": b"?"}
_RAW = re.compile(rb'(?:u8|u|U|L)?R"([^()\\ \n]{0,16})\(')


def string_literals(src):
    """The string constants of a C++ source: adjacent literals joined, escapes
    read, as bytes."""
    groups, cur = [], []
    i, n, last_end = 0, len(src), -1

    def add(text, start, end):
        nonlocal cur, last_end
        if cur and src[last_end:start].strip() == b"":
            cur.append(text)
        else:
            if cur:
                groups.append(b"".join(cur))
            cur = [text]
        last_end = end

    while i < n:
        if src.startswith(b"//", i):
            j = src.find(b"\n", i)
            i = n if j < 0 else j
            continue
        if src.startswith(b"/*", i):
            j = src.find(b"*/", i + 2)
            i = n if j < 0 else j + 2
            continue
        c = src[i:i + 1]
        if c == b"'":  # a character constant
            j = i + 1
            while j < n and src[j:j + 1] != b"'":
                j += 2 if src[j:j + 1] == b"\\" else 1
            i = j + 1
            continue
        m = _RAW.match(src, i)
        if m and not (i > 0 and (src[i - 1:i].isalnum() or src[i - 1:i] == b"_")):
            close = b")" + m.group(1) + b'"'
            j = src.find(close, m.end())
            if j < 0:
                break
            add(src[m.end():j], i, j + len(close))
            i = j + len(close)
            continue
        if c == b'"':
            j, out = i + 1, bytearray()
            while j < n and src[j:j + 1] != b'"':
                ch = src[j:j + 1]
                if ch != b"\\":
                    out += ch
                    j += 1
                    continue
                e = src[j + 1:j + 2]
                if e == b"x":
                    k = j + 2
                    while k < n and src[k:k + 1] in b"0123456789abcdefABCDEF":
                        k += 1
                    out.append(int(src[j + 2:k] or b"0", 16) & 0xFF)
                    j = k
                elif e and e in b"01234567":
                    k = j + 1
                    while k < j + 4 and k < n and src[k:k + 1] in b"01234567":
                        k += 1
                    out.append(int(src[j + 1:k], 8) & 0xFF)
                    j = k
                else:
                    out += _ESCAPES.get(e, e)
                    j += 2
            add(bytes(out), i, j + 1)
            i = j + 1
            continue
        i += 1
    if cur:
        groups.append(b"".join(cur))
    return groups


def read_embedded():
    """The ABC texts written into the tests' sources (every string constant
    that holds an X: line), one file each, as one input of many files."""
    seen, files = set(), {}
    for p in sorted((ROOT / "tests").rglob("*")):
        if p.suffix not in (".cpp", ".h") or not p.is_file():
            continue
        for text in string_literals(p.read_bytes()):
            if not (text.startswith(b"X:") or b"\nX:" in text) or text in seen:
                continue
            seen.add(text)
            files["%s_%02d.abc" % (p.stem, sum(1 for n in files if n.startswith(p.stem + "_")) + 1)] = text
    return Unit("%d ABC texts of the tests' sources, one file each" % len(files), files,
                "embedded", CHAIN_ALL)


def split_batches(text, size):
    """Splits a generated collection into files of `size` tunes, at the empty
    lines between tunes (the lines outside a tune go with the tune after)."""
    paragraphs, cur = [], []
    for ln in text.split(b"\n"):
        if ln == b"" and cur and cur[-1] != b"":
            cur.append(ln)
            paragraphs.append(cur)
            cur = []
        else:
            cur.append(ln)
    if cur:
        paragraphs.append(cur)
    batches, cur, count = [], [], 0
    for para in paragraphs:
        is_tune = any(ln.startswith(b"X:") for ln in para)
        if is_tune and count == size:
            batches.append(cur)
            cur, count = [], 0
        cur += para
        count += is_tune
    if cur:
        batches.append(cur)
    out = []
    for b in batches:
        data = b"\n".join(b)
        if not data.endswith(b"\n"):
            data += b"\n"
        out.append(data)
    return out


def generate(work, args):
    """The generated tunes: batches and whole files of each mode."""
    gen = ROOT / "bench" / "gen_tunes.py"
    n_real = args.tunes // 2
    n_wild = args.tunes - n_real
    batches, whole = [], []
    folder = work / "inputs"
    folder.mkdir(parents=True, exist_ok=True)
    for mode, count, seed in (("realistic", n_real, args.seed), ("wild", n_wild, args.seed + 1)):
        if count <= 0:
            continue
        cmd = [sys.executable, str(gen), "--seed", str(seed), "--tunes", str(count),
               "--mode", mode]
        if mode == "wild":
            cmd += ["--mistakes", str(args.mistakes)]
        data = subprocess.run(cmd, check=True, stdout=subprocess.PIPE).stdout
        (folder / ("%s.abc" % mode)).write_bytes(data)
        whole.append(Unit("%s.abc (whole, %d tunes, seed %d)" % (mode, count, seed),
                          {"%s.abc" % mode: data}, "whole"))
        for k, batch in enumerate(split_batches(data, args.batch), 1):
            name = "%s_%02d.abc" % (mode, k)
            (folder / name).write_bytes(batch)
            # a wild batch fails every few tunes: its strict runs are resumed
            # only twice; the batch without its failing tunes (see clean_batch)
            # takes them through every tune
            batches.append(Unit("%s (%d tunes of %s, seed %d)" % (
                name, len(re.findall(rb"(?m)^X:", batch)), mode, seed), {name: batch}, "batch",
                2 if mode == "wild" else CHAIN_ALL))
    return batches, whole


def gen_index_sources(work, records):
    """Indexes written by bench/gen_index.py: (name, index, format)."""
    out = []
    for n in (records, 7):
        folder = work / "inputs" / ("gen_index_%d" % n)
        folder.mkdir(parents=True, exist_ok=True)
        subprocess.run([sys.executable, str(ROOT / "bench" / "gen_index.py"), str(n),
                        str(folder)], check=True, stdout=subprocess.DEVNULL)
        out.append(("bench/gen_index.py %d" % n, (folder / "index").read_bytes(),
                    (folder / "index.fmt").read_bytes()))
    return out


# ---------------------------------------------------------------------------
# Selections and standard input of a morvalen run.

def numbers_of(data):
    return [int(m) for m in re.findall(rb"(?m)^X:[ \t]*(\d+)", data)]


def range_selections(name, data):
    """Selections of ranges of the reference numbers that the file holds."""
    nums = numbers_of(data)
    d = sorted(set(n for n in nums if n <= 32767))
    stem = name[:-4] if name.endswith(".abc") else name
    sels = [name + ":1-3,5"]
    if len(d) >= 6:
        sels.append("%s:%d-%d,%d" % (name, d[1], d[3], d[5]))
    if len(d) >= 2:
        sels.append("%s:-%d" % (name, d[len(d) // 3]))
        sels.append("%s:%d-" % (stem, d[(2 * len(d)) // 3]))
    dup = next((a for a, b in zip(nums, nums[1:]) if a == b), None)
    if dup is not None:
        sels.append("%s:%d.2" % (name, dup))
        sels.append("%s:%d.1-%d" % (name, dup, d[-1]))
    if d:
        sels.append("%s:%d" % (stem, d[0]))
    sels.append(name + ":")
    return sels


def answers(files):
    """Answers to plain -t's prompts, enough for every tune."""
    count = 2 * sum(len(re.findall(rb"(?m)^X:", d)) for d in files.values()) + 8
    reps = count // len(T_ANSWERS) + 1
    return b"\n".join((T_ANSWERS * reps)[:count]) + b"\n"


def command(opt, files):
    """The arguments and standard input of `opt` on `files`, the ABC files
    to select, in order."""
    stdin = opt.stdin
    if stdin == "answers":
        stdin = answers(files)
    names = list(files)
    if opt.sel == "files":
        return opt.args + names, stdin
    if opt.sel == "none":
        return list(opt.args), stdin
    if opt.sel == "ranges":
        sels = []
        for n in names[:3]:
            sels += range_selections(n, files[n])
        return opt.args + sels, stdin
    if opt.sel == "prompt":
        sels = [names[0]] + range_selections(names[0], files[names[0]])[1:3] + names[1:]
        text = "\n".join(sels) + "\n\\eject\nmissing.abc\nq\n" + names[0] + "\n"
        return list(opt.args), text.encode()
    if opt.sel == "prompt-eof":
        return list(opt.args), ("\n".join(names) + "\n").encode()
    if opt.sel == "stdin":
        return opt.args + ["-"], b"".join(files[n] for n in names)
    if opt.sel == "odd":
        first = names[0]
        stem = first[:-4] if first.endswith(".abc") else first
        return opt.args + ["\\eject", "missing.abc", first + ":x-y", stem] + names[1:] + \
            ["\\vfill", "q", first], stdin
    if opt.sel == "colon":
        return opt.args + [names[0], ":1-2", names[0]], stdin
    raise ValueError(opt.sel)


def tune_starts(lines):
    """The line of each tune's X: field: the first X: line of each paragraph
    (the lines before it in the paragraph stand outside the tune)."""
    starts, seen_x = [], False
    for i, ln in enumerate(lines):
        if ln == b"":
            seen_x = False
            continue
        if not seen_x and ln.startswith(b"X:"):
            starts.append(i)
            seen_x = True
    return starts


def failing_tune(data, out, err):
    """The lines [start, end) of the tune at which a strict run ended, with
    the empty lines after it: the paragraph that holds the error's line, or,
    for an error without one, the tune of the last progress line (found by
    counting the progress lines and checking the reference number); None
    when not found."""
    lines = data.split(b"\n")
    found = re.findall(rb"line no\. (\d+)", err)
    if found:
        idx = max(min(int(found[-1]), len(lines)) - 1, 0)
    else:
        procs = re.findall(rb' processing "(.*)"', out)
        if not procs:
            return None
        last = procs[-1]
        chosen = []
        for i in tune_starts(lines):
            m = re.match(rb"X:[ \t]*(\d+)", lines[i])
            if m and 1 <= int(m.group(1)) <= 32767:
                chosen.append((i, b"%4d " % int(m.group(1))))
        k = len(procs) - 1
        if k < len(chosen) and chosen[k][1] in last:
            idx = chosen[k][0]
        else:
            idx = next((i for i, num in chosen if num in last), None)
            if idx is None:
                return None
    start = idx
    while start > 0 and lines[start - 1] != b"":
        start -= 1
    end = idx
    while end < len(lines) and lines[end] != b"":
        end += 1
    while end < len(lines) and lines[end] == b"":
        end += 1
    return start, end


def resume(files, out, err):
    """The ABC files to select when a strict run that the reference ended at
    an error goes on: the rest of the failing file after the failing tune,
    and the files after it; None when nothing is left."""
    names = list(files)
    parts = re.split(rb"(?m)^selection: (.*)\n", out)
    if len(parts) < 3:
        return None
    failing, tail = parts[-2].decode("utf-8", "replace"), parts[-1]
    if failing not in files or b'end of file "' in tail:
        return None
    nxt = {}
    span = failing_tune(files[failing], tail, err)
    if span is not None:
        lines = files[failing].split(b"\n")
        rest = b"\n".join(lines[span[1]:])
        if re.search(rb"(?m)^X:", rest):
            nxt[failing] = rest
    for n in names[names.index(failing) + 1:]:
        nxt[n] = files[n]
    return nxt or None


# ---------------------------------------------------------------------------
# Running and comparing.

G = {}  # set before the pool starts: bins, options, inputs, run folder, ...


class Outcome:
    def __init__(self, status, out, err, files, removed, folder):
        self.status, self.out, self.err = status, out, err
        self.files, self.removed, self.folder = files, removed, folder


def snapshot(folder):
    found = {}
    for root, _dirs, names in os.walk(folder):
        for f in names:
            p = os.path.join(root, f)
            rel = os.path.relpath(p, folder)
            st = os.lstat(p)
            if stat.S_ISLNK(st.st_mode):
                data = b"symlink -> " + os.readlink(p).encode()
            elif stat.S_ISREG(st.st_mode):
                with open(p, "rb") as fh:
                    data = fh.read()
            else:
                data = b"(special file)"
            found[rel] = (stat.S_IMODE(st.st_mode), data)
    return found


def run_one(side, program, args, files, stdin, modes=None):
    """Runs one build's `program` in a fresh folder holding `files`."""
    folder = tempfile.mkdtemp(prefix=side + "-", dir=G["runs"])
    before = {}
    for rel, data in files.items():
        p = os.path.join(folder, rel)
        os.makedirs(os.path.dirname(p), exist_ok=True)
        with open(p, "wb") as fh:
            fh.write(data)
        if modes and rel in modes:
            os.chmod(p, modes[rel])
        before[rel] = (stat.S_IMODE(os.stat(p).st_mode), data)
    exe = os.path.join(G["bin"][side], program)
    try:
        p = subprocess.run([exe] + args, cwd=folder, input=stdin, stdout=subprocess.PIPE,
                           stderr=subprocess.PIPE, timeout=G["timeout"], env=G["env"])
        status, out, err = p.returncode, p.stdout, p.stderr
    except subprocess.TimeoutExpired as e:
        status, out, err = "timeout", e.stdout or b"", e.stderr or b""
    after = snapshot(folder)
    here = folder.encode()
    out, err = out.replace(here, b"<RUNDIR>"), err.replace(here, b"<RUNDIR>")
    written = {rel: (mode, data.replace(here, b"<RUNDIR>"))
               for rel, (mode, data) in after.items() if before.get(rel) != (mode, data)}
    removed = sorted(rel for rel in before if rel not in after)
    return Outcome(status, out, err, written, removed, folder)


def show(line):
    text = line[:200].decode("utf-8", "backslashreplace")
    return repr(text) + (" ..." if len(line) > 200 else "")


def first_difference(a, b):
    la, lb = a.split(b"\n"), b.split(b"\n")
    for i, (x, y) in enumerate(zip(la, lb)):
        if x != y:
            return "line %d:\n      reference: %s\n      candidate: %s" % (i + 1, show(x), show(y))
    n = min(len(la), len(lb))
    if len(la) > len(lb):
        rest, who, other = la[n], "candidate", "reference"
    else:
        rest, who, other = lb[n], "reference", "candidate"
    if rest == b"" and abs(len(la) - len(lb)) == 1:
        return "line %d: the %s ends with a newline, the %s does not" % (n, other, who)
    return "line %d: the %s ends there (%d bytes); the %s goes on with %s" % (
        n + 1, who, min(len(a), len(b)), other, show(rest))


def compare(ref, cand):
    diffs = []
    if ref.status != cand.status:
        diffs.append(("exit status", "reference %s, candidate %s" % (ref.status, cand.status)))
    for what, a, b in (("stdout", ref.out, cand.out), ("stderr", ref.err, cand.err)):
        if a != b:
            diffs.append((what, first_difference(a, b)))
    for rel in sorted(set(ref.files) | set(cand.files)):
        a, b = ref.files.get(rel), cand.files.get(rel)
        if a == b:
            continue
        if a is None or b is None:
            who, mode, data = ("candidate", b[0], b[1]) if a is None else ("reference", a[0], a[1])
            diffs.append(("file " + rel, "written or changed only by the %s (%d bytes, "
                          "permissions %o)" % (who, len(data), mode)))
        elif a[1] != b[1]:
            diffs.append(("file " + rel, first_difference(a[1], b[1])))
        else:
            diffs.append(("file " + rel, "permissions: reference %o, candidate %o" % (a[0], b[0])))
    if ref.removed != cand.removed:
        diffs.append(("removed files", "reference %s, candidate %s" % (ref.removed, cand.removed)))
    return diffs


def run_pair(program, args, files, stdin, label, where, modes=None):
    """Runs both builds alike and compares them."""
    ref = run_one("ref", program, args, files, stdin, modes)
    cand = run_one("cand", program, args, files, stdin, modes)
    diffs = compare(ref, cand)
    kept = []
    for o in (ref, cand):
        if diffs and G["keep"]:
            kept.append(o.folder)
        else:
            shutil.rmtree(o.folder, ignore_errors=True)
    result = {"program": program, "label": label, "where": where, "args": args,
              "stdin": stdin[:160], "status": ref.status, "diffs": diffs, "kept": kept,
              "resumed": False}
    return result, ref


def morvalen_task(opt_i, group, unit_i):
    opt = G["options"][opt_i]
    unit = G[group][unit_i]
    abc = {n: unit.files[n] for n in unit.abc}
    results = []
    step = 0
    while True:
        files = dict(unit.files)
        files.update(abc)
        if opt.settings is not None:
            files["settings"] = opt.settings
        if opt.fmt:
            files["index.fmt"] = FORMATS[opt.fmt]
        args, stdin = command(opt, abc)
        where = unit.name
        if step:
            where += "; resumed run %d: the selected files as they stand after the tune " \
                     "where the reference's run %d stopped" % (step, step - 1)
        res, ref = run_pair("morvalen", args, files, stdin, opt.label(), where)
        res["resumed"] = step > 0
        results.append(res)
        if not (opt.strict() and opt.sel == "files" and ref.status == 1 and step < unit.chain):
            break
        abc = resume(abc, ref.out, ref.err)
        if abc is None:
            break
        step += 1
    return results


def clean_batch(unit_i):
    """A wild batch without the tunes that a plain strict run of the
    reference refuses: the failing tune is taken out and the run repeated."""
    unit = G["batches"][unit_i]
    name = unit.abc[0]
    data = unit.files[name]
    for _ in range(1000):
        o = run_one("ref", "morvalen", [name], {name: data}, b"")
        shutil.rmtree(o.folder, ignore_errors=True)
        if o.status == 0:
            return unit_i, data
        span = failing_tune(data, o.out, o.err)
        if span is None:
            break
        lines = data.split(b"\n")
        data = b"\n".join(lines[:span[0]] + lines[span[1]:])
    return unit_i, data


# Priority lists; those with a character that is no key (Z, x, t, the empty
# list) fail when two records tie on every key before it, in the first 16
# bytes of the key or past them.
TESSALY_PRIORITIES = [None, "T", "X", "XT", "|", "T|", "KT", "MKT", "FJ", "RFJOCMKL",
                      "CTX", "LX", "JT", "OR", "TZ", "Z", "xt", "", "KZ", "FRKZ", "CTZ",
                      "|Z", "FTZ", "TKZ", "TXZ"]


def crafted_indexes():
    """Small indexes of ties: titles that agree in their first 16 bytes of
    key and differ after them, and one pair of records equal on title and
    key, long in one index, short in the other."""
    fmt = b"T<40 X>5 K<6\n"
    common = [(b"The Long Title of a Reel in G Major", b"G"),
              (b"The Long Title of a Reel in D Major", b"D"),
              (b"Long Title of a Reel in A Minor, The", b"Am"),
              (b"The Long Title of a Reel", b"Em"),
              (b"Short", b"C")]
    out = []
    for name, extra in (("long", b"the long title of a reel, in G major!"), ("short", b"short.")):
        records = common + [(extra, b"G" if name == "long" else b"C")]
        index = b"".join(b"%-40s %5d %-6s\n" % (t, 7 - i, k) for i, (t, k) in enumerate(records))
        out.append(("crafted index with a %s tie" % name, index, fmt))
    return out


def tessaly_variants(errors):
    """(name, args, layout): how tessaly is called on an index."""
    v = []
    for p in TESSALY_PRIORITIES:
        v.append(("-p %r" % p if p is not None else "no -p", [] if p is None else ["-p", p],
                  "index"))
    v += [
        ("-f -", ["-f", "-"], "stdin"),
        ("-p KT -f -", ["-p", "KT", "-f", "-"], "stdin"),
        ("-f tunes.idx -p X", ["-f", "tunes.idx", "-p", "X"], "named"),
        ("-p X -p T", ["-p", "X", "-p", "T"], "index"),
        ("-p XT -f index", ["-p", "XT", "-f", "index"], "index"),
        ("-p X, index read-only", ["-p", "X"], "readonly"),
    ]
    if errors:
        v += [
            ("no index.fmt", ["-p", "T"], "nofmt"),
            ("truncated index", ["-p", "T"], "truncated"),
            ("truncated index -p X", ["-p", "X"], "truncated"),
            ("empty index", [], "empty"),
            ("-f nothere", ["-f", "nothere"], "index"),
            ("-f alone", ["-f"], "index"),
            ("lone argument", ["index"], "index"),
            ("unknown option", ["-q", "T"], "index"),
            ("--help", ["--help"], "index"),
            ("-h", ["-h"], "index"),
            ("--version", ["--version"], "index"),
            ("invalid format", [], "badfmt"),
            ("format without fields", [], "nofield"),
            ("format without newline", [], "nonewline"),
            ("index a folder", ["-f", "dir"], "dir"),
        ]
    return v


def tessaly_task(src_i):
    name, source, fmt_key, errors = G["tsources"][src_i]
    if fmt_key is None:  # a ready index: (index, format)
        index, fmt = source
        fmt_label = "its own format"
    else:
        # the index that the reference morvalen -i -k writes
        unit_files, settings = source
        fmt = FORMATS[fmt_key]
        fmt_label = "index.fmt=" + fmt_key
        files = dict(unit_files)
        files["index.fmt"] = fmt
        if settings:
            files["settings"] = settings
        o = run_one("ref", "morvalen", ["-i", "-k"] + [n for n in unit_files if n.endswith(".abc")],
                    files, b"")
        index = o.files.get("index", (0, b""))[1]
        shutil.rmtree(o.folder, ignore_errors=True)
    results = []
    for vname, args, layout in tessaly_variants(errors):
        files, stdin, modes = {"index": index, "index.fmt": fmt}, b"", None
        if layout == "stdin":
            files, stdin = {"index.fmt": fmt}, index
        elif layout == "named":
            files = {"tunes.idx": index, "tunes.idx.fmt": fmt}
        elif layout == "readonly":
            modes = {"index": 0o444}
        elif layout == "nofmt":
            files = {"index": index}
        elif layout == "truncated":
            files["index"] = index[:max(0, len(index) * 2 // 3 - 3)]
        elif layout == "empty":
            files["index"] = b""
        elif layout == "badfmt":
            files["index.fmt"] = b"T<20 |02<\n"
        elif layout == "nofield":
            files["index.fmt"] = b"just text\n"
        elif layout == "nonewline":
            files["index.fmt"] = fmt.rstrip(b"\n")
        elif layout == "dir":
            files = {"dir/x": b"", "dir.fmt": fmt}
        label = "%s [%s]" % (vname, fmt_label)
        res, _ = run_pair("tessaly", args, files, stdin, label, name, modes)
        results.append(res)
    return results


def work(task):
    if task[0] == "m":
        return morvalen_task(task[1], task[2], task[3])
    if task[0] == "clean":
        return clean_batch(task[1])
    return tessaly_task(task[1])


# ---------------------------------------------------------------------------
# Builds.

def sh(cmd, log=None):
    p = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    if log is not None:
        with open(log, "ab") as fh:
            fh.write(p.stdout)
    if p.returncode != 0:
        sys.stderr.write(p.stdout.decode("utf-8", "replace")[-3000:])
        raise BuildError("failed: %s" % " ".join(map(str, cmd)))
    return p.stdout


class BuildError(Exception):
    pass


def cmake_build(src, build, jobs, log):
    if not (build / "CMakeCache.txt").exists():
        sh(["cmake", "-S", str(src), "-B", str(build), "-DCMAKE_BUILD_TYPE=Release",
            "-DTESTS=OFF"], log=log)
    sh(["cmake", "--build", str(build), "-j%d" % jobs, "--target", "morvalen", "tessaly"],
       log=log)
    return build


def build_reference(commit, work, jobs):
    rev = sh(["git", "-C", str(ROOT), "rev-parse", "--verify", commit + "^{commit}"])
    rev = rev.decode().strip()
    src = work / "reference-src"
    src.mkdir()
    archive = subprocess.Popen(["git", "-C", str(ROOT), "archive", "--format=tar", rev],
                               stdout=subprocess.PIPE)
    tar = subprocess.run(["tar", "-x", "-C", str(src)], stdin=archive.stdout)
    archive.stdout.close()
    if archive.wait() != 0 or tar.returncode != 0:
        raise BuildError("cannot extract %s into %s" % (commit, src))
    build = cmake_build(src, src / "build", jobs, work / "reference-build.log")
    return rev, build


def check_bin(folder, what):
    for prog in ("morvalen", "tessaly"):
        p = Path(folder) / prog
        if not (p.is_file() and os.access(p, os.X_OK)):
            raise BuildError("no program %s in the %s folder %s" % (prog, what, folder))
    return str(Path(folder).resolve())


# ---------------------------------------------------------------------------

def applies(opt, unit):
    if opt.scope == "examples":
        return unit.kind == "examples"
    if unit.kind == "clean":
        return opt.strict()
    if unit.kind == "whole":
        return opt.whole and (opt.strict() or "clean" not in unit.name)
    return True


def plan(options, groups, tsources):
    tasks = []
    for oi, opt in enumerate(options):
        for group, units in groups.items():
            for ui, unit in enumerate(units):
                if not applies(opt, unit):
                    continue
                weight = unit.tunes() + 20
                if opt.strict() and opt.sel == "files":
                    weight *= 1 + min(unit.chain, 20)
                tasks.append((weight, ("m", oi, group, ui)))
    for si in range(len(tsources)):
        tasks.append((3000, ("t", si)))
    # the longest first, so that the workers end together
    tasks.sort(key=lambda t: -t[0])
    return [t for _, t in tasks]
def main():
    ap = argparse.ArgumentParser(
        description="Runs a reference build and the candidate build of morvalen and "
                    "tessaly on the same inputs and compares everything they do.")
    ap.add_argument("--reference", default="HEAD", metavar="COMMIT",
                    help="the commit whose build is the reference (default HEAD)")
    ap.add_argument("--reference-bin", metavar="DIR",
                    help="take the reference programs from DIR instead of building them")
    ap.add_argument("--candidate-bin", metavar="DIR",
                    help="take the candidate programs from DIR instead of build/release "
                         "of the working tree")
    ap.add_argument("--tunes", type=int, default=3000,
                    help="generated tunes, half realistic, half wild (default 3000)")
    ap.add_argument("--seed", type=int, default=1,
                    help="seed of the realistic tunes; the wild ones take seed+1 (default 1)")
    ap.add_argument("--mistakes", type=float, default=0.12, metavar="P",
                    help="share of wild tunes with a deliberate mistake (default 0.12)")
    ap.add_argument("--batch", type=int, default=100,
                    help="generated tunes per batch file (default 100)")
    ap.add_argument("--index-records", type=int, default=20000, metavar="N",
                    help="records of the index from bench/gen_index.py (default 20000)")
    ap.add_argument("--jobs", type=int, default=2, help="runs at a time (default 2)")
    ap.add_argument("--timeout", type=float, default=60, metavar="SECONDS",
                    help="time allowed to one run of a program (default 60)")
    ap.add_argument("--max-report", type=int, default=20, metavar="N",
                    help="runs with differences shown in full (default 20)")
    ap.add_argument("--tmp", metavar="DIR",
                    help="where the temporary folder goes (default $TMPDIR, or /dev/shm "
                         "when TMPDIR is not set and /dev/shm is writable, else /tmp)")
    ap.add_argument("--log", metavar="FILE",
                    help="write one line of JSON for every run compared: program, option "
                         "set, input, arguments, exit status, differences")
    ap.add_argument("--keep", action="store_true",
                    help="keep the temporary folder: the reference's source and build, the "
                         "inputs, and the folders of the runs that differ")
    args = ap.parse_args()
    if args.tunes < 0 or args.batch < 1 or args.jobs < 1:
        ap.error("--tunes, --batch and --jobs must be positive")

    t0 = time.monotonic()
    base = args.tmp
    if base is None and not os.environ.get("TMPDIR") and os.access("/dev/shm", os.W_OK):
        base = "/dev/shm"  # runs in memory: files written and removed by the thousand
    work_dir = Path(tempfile.mkdtemp(prefix="diffcheck-", dir=base))
    try:
        return check(args, work_dir, t0)
    except BuildError as e:
        print("diffcheck: %s" % e, file=sys.stderr)
        return 2
    except KeyboardInterrupt:
        print("diffcheck: interrupted", file=sys.stderr)
        return 2
    finally:
        if args.keep:
            print("kept: %s" % work_dir)
        else:
            shutil.rmtree(work_dir, ignore_errors=True)


def check(args, work_dir, t0):
    if args.reference_bin:
        ref_bin = check_bin(args.reference_bin, "reference")
        ref_desc = ref_bin
    else:
        print("building the reference %s in %s ..." % (args.reference, work_dir), flush=True)
        rev, build = build_reference(args.reference, work_dir, args.jobs)
        ref_bin = check_bin(build, "reference")
        ref_desc = "%s = %s, built in %s" % (args.reference, rev[:12], build)
    t_ref = time.monotonic()
    if args.candidate_bin:
        cand_bin = check_bin(args.candidate_bin, "candidate")
    else:
        print("building the candidate in build/release ...", flush=True)
        build = cmake_build(ROOT, ROOT / "build" / "release", args.jobs,
                            work_dir / "candidate-build.log")
        cand_bin = check_bin(build, "candidate")
    t_build = time.monotonic()

    FORMATS["example"] = (ROOT / "examples" / "index.fmt").read_bytes()
    options = option_sets()
    for p in sorted((ROOT / "examples").glob("settings*")):
        options.append(OptionSet("examples-" + p.name, [], settings=p.read_bytes()))
    examples = read_examples()
    fixtures = read_fixtures()
    embedded = read_embedded()
    batches, whole = generate(work_dir, args)
    gen_idx = gen_index_sources(work_dir, args.index_records)

    runs = work_dir / "runs"
    runs.mkdir()
    env = dict(os.environ)
    env["LC_ALL"] = "C"
    G.update(bin={"ref": ref_bin, "cand": cand_bin}, options=options, batches=batches,
             runs=str(runs), keep=args.keep, timeout=args.timeout, env=env)
    ctx = multiprocessing.get_context("fork")

    # the wild batches without their failing tunes, for the strict runs
    wild = [i for i, u in enumerate(batches) if u.name.startswith("wild")]
    with ctx.Pool(args.jobs) as pool:
        cleaned = dict(pool.map(clean_batch, wild))
    clean = []
    for i in wild:
        name = batches[i].abc[0]
        n = len(re.findall(rb"(?m)^X:", cleaned[i]))
        clean.append(Unit("%s without the tunes a plain strict run refuses (%d tunes left)" % (
            name, n), {name: cleaned[i]}, "clean", CHAIN_ALL))
    if clean:
        data = b"".join(u.files[u.abc[0]] + b"\n" for u in clean)
        (work_dir / "inputs" / "wild_clean.abc").write_bytes(data)
        whole.append(Unit("wild_clean.abc (the wild batches without their failing tunes, "
                          "whole)", {"wild_clean.abc": data}, "whole"))

    groups = {"fixed": examples + fixtures + [embedded], "batches": batches, "clean": clean,
              "whole": whole}

    # tessaly: indexes that the reference morvalen -i writes, in every index
    # format of the check, and indexes of gen_index.py
    tsources = []
    fixture_files = {}
    for u in fixtures:
        fixture_files.update(u.files)
    index_inputs = [(examples[0].name, examples[0].files, None),
                    ("every ABC file under tests/", fixture_files, None)]
    for u in whole:
        if not u.name.startswith("wild_clean"):
            index_inputs.append((u.name, u.files, SETTINGS_ALL if "wild" in u.name else None))
    for i, (name, files, settings) in enumerate(index_inputs):
        for fmt_key in FORMATS:
            if not fmt_key.startswith("bad"):
                tsources.append(("index of %s" % name, (files, settings), fmt_key,
                                 i == 0 and fmt_key == "example"))
    for name, index, fmt in gen_idx + crafted_indexes():
        tsources.append(("index of %s" % name, (index, fmt), None, False))

    G.update(fixed=groups["fixed"], clean=clean, whole=whole, tsources=tsources)
    tasks = plan(options, groups, tsources)
    t_inputs = time.monotonic()
    print("reference: %s\ncandidate: %s" % (ref_desc, cand_bin))
    print("inputs: %d example files; %d ABC files under tests/; %d ABC texts from the tests' "
          "sources; %d generated tunes (%d realistic, seed %d; %d wild, seed %d) in %d files "
          "of up to %d; the %d wild files without the tunes a plain run refuses (%d tunes "
          "left); %d whole files" % (
              len(examples) - 1, len(fixtures), len(embedded.files), args.tunes,
              args.tunes // 2, args.seed, args.tunes - args.tunes // 2, args.seed + 1,
              len(batches), args.batch, len(clean),
              sum(len(tune_starts(u.files[u.abc[0]].split(b"\n"))) for u in clean), len(whole)))
    print("%d morvalen option sets, %d tessaly calls on %d indexes; %d tasks on %d workers" % (
        len(options), len(tessaly_variants(False)), len(tsources), len(tasks), args.jobs),
        flush=True)

    results = []
    progress = sys.stderr.isatty()
    with ctx.Pool(args.jobs) as pool:
        for k, res in enumerate(pool.imap_unordered(work, tasks), 1):
            results += res
            if progress and (k % 10 == 0 or k == len(tasks)):
                sys.stderr.write("\r%d of %d tasks, %d runs compared, %d differ " % (
                    k, len(tasks), len(results), sum(1 for r in results if r["diffs"])))
                sys.stderr.flush()
    if progress:
        sys.stderr.write("\n")
    t_runs = time.monotonic()
    if args.log:
        with open(args.log, "w") as fh:
            for r in results:
                rec = dict(r, stdin=r["stdin"].decode("utf-8", "backslashreplace"))
                fh.write(json.dumps(rec) + "\n")
    return summary(args, results, (t0, t_ref, t_build, t_inputs, t_runs))


def summary(args, results, times):
    t0, t_ref, t_build, t_inputs, t_runs = times
    diffs = [r for r in results if r["diffs"]]
    print()
    for prog in ("morvalen", "tessaly"):
        rs = [r for r in results if r["program"] == prog]
        statuses = {}
        for r in rs:
            statuses[r["status"]] = statuses.get(r["status"], 0) + 1
        extra = ""
        if prog == "morvalen":
            extra = " (%d of them resumed strict runs)" % sum(r["resumed"] for r in rs)
        print("%s: %d runs compared%s; exit status of the reference: %s; %d runs differ" % (
            prog, len(rs), extra,
            ", ".join("%s in %d" % (s, n) for s, n in sorted(statuses.items(), key=str)),
            sum(1 for r in rs if r["diffs"])))
    print("time: reference build %.0f s, candidate build %.0f s, inputs %.0f s, runs %.0f s; "
          "total %.0f s" % (t_ref - t0, t_build - t_ref, t_inputs - t_build,
                            t_runs - t_inputs, t_runs - t0))
    if not diffs:
        print("differences: none")
        return 0
    print("\ndifferences: %d runs%s" % (
        len(diffs), "" if len(diffs) <= args.max_report else
        " (the first %d shown)" % args.max_report))
    # one run of each option set that differs first, then the others
    diffs.sort(key=lambda r: (r["program"], r["label"], r["where"]))
    # (the option sets of the two programs taken in turn)
    rank = {}
    for r in diffs:
        key = (r["program"], r["label"])
        if key not in rank:
            rank[key] = sum(1 for k in rank if k[0] == r["program"])
    firsts, seen = [], set()
    for i, r in enumerate(diffs):
        key = (r["program"], r["label"])
        firsts.append((key in seen, rank[key], r["program"], i))
        seen.add(key)
    shown = [diffs[t[-1]] for t in sorted(firsts)][:args.max_report]
    for n, r in enumerate(shown, 1):
        print("\n[%d] %s %s\n    input: %s\n    command: %s %s" % (
            n, r["program"], r["label"], r["where"], r["program"],
            " ".join(shlex.quote(a) for a in r["args"])))
        if r["stdin"]:
            print("    standard input: %s" % show(r["stdin"]))
        for what, detail in r["diffs"]:
            print("    %s differs, %s" % (what, detail))
        if r["kept"]:
            print("    run folders: %s" % "  ".join(r["kept"]))
    counts, streams = {}, {}
    for r in diffs:
        key = (r["program"], r["label"])
        counts[key] = counts.get(key, 0) + 1
        for what, _ in r["diffs"]:
            key = (r["program"], what)
            streams[key] = streams.get(key, 0) + 1
    print("\nwhat differs, in how many runs:")
    for (prog, what), n in sorted(streams.items(), key=lambda x: (-x[1], x[0])):
        print("  %5d  %s %s" % (n, prog, what))
    print("\nruns that differ, by option set%s:" % (
        "" if len(counts) <= 40 else " (the 40 with the most)"))
    for (prog, label), n in sorted(counts.items(), key=lambda x: (-x[1], x[0]))[:40]:
        print("  %5d  %s %s" % (n, prog, label))
    return 1


if __name__ == "__main__":
    sys.exit(main())
