#!/usr/bin/env python3
"""Typesets generated tunes and reports every one that TeX cannot typeset.

usage: typeset_check.py --morvalen PROGRAM --header header.tex
                        [--seed N] [--tunes COUNT] [--mode wild|songs]
                        [--jobs J] [--keep FOLDER]

Writes COUNT tunes with bench/gen_tunes.py --mode wild (every construct of
the notation, some with a deliberate mistake; --mode songs: songs with
words under the notes, read leniently with -l) and gives each tune one
combination of the settings keywords, the combinations taken in turn so that
every one is met (a tune that needs oldslurs or oldchords gets them too).
The tunes of one combination are converted together, with -x, -y and no
option, leaving out those the converter refuses (-k), and each TeX file is
typeset with the macro file in three passes (etex, musixflx, etex).

A batch that stops TeX, or whose pages hold an overfull box (a text or a
line of music wider than the page, or a page too full), is taken apart:
every tune in it is typeset alone, and each one that fails is printed with
its settings, its variant, TeX's first error with the line TeX was reading
or its overfull boxes, and its text. The overfull boxes are counted batch
by batch. Exits 1 when any tune failed (or the converter crashed), 0 when
every batch typeset; exits 77 when TeX with MusiXTeX is not installed.
"""

import argparse
import concurrent.futures
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
GENERATOR = os.path.join(HERE, "..", "bench", "gen_tunes.py")

# The settings keywords, one bit each of a combination.
KEYWORDS = ["gchords above", "autobeam", "oldslurs", "oldchords", "oldrepeats",
            "justify", "mine"]
OLD_SLURS = 1 << KEYWORDS.index("oldslurs")
OLD_CHORDS = 1 << KEYWORDS.index("oldchords")

VARIANTS = [("-x", ["-x"]), ("-y", ["-y"]), ("plain", [])]

TEX_TIMEOUT = 300  # seconds a TeX pass may take before it counts as a failure


def have_tex():
    for command in ("etex", "musixflx", "kpsewhich"):
        if shutil.which(command) is None:
            return False
    return subprocess.run(["kpsewhich", "musixtex.tex"], stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL).returncode == 0


def settings_text(combination):
    return "".join(k + "\n" for i, k in enumerate(KEYWORDS) if combination >> i & 1)


def settings_names(combination):
    names = [k for i, k in enumerate(KEYWORDS) if combination >> i & 1]
    return ", ".join(names) if names else "none"


def first_error(log):
    """TeX's first error in a log with the line TeX was reading, or None."""
    lines = log.split("\n")
    for i, line in enumerate(lines):
        if line.startswith("!") or line.startswith("Runaway argument"):
            where = ""
            for follow in lines[i + 1:i + 30]:
                if follow.startswith("l."):
                    where = follow
                    break
            return line + ("\n" + where if where else "")
    return None


def banner_title(line):
    """The title of the last tune banner on a log line, or None."""
    title = None
    at = line.find("********** ")
    while at >= 0:
        if at == 0 or line[at - 1] == " ":
            start = at + len("********** ")
            end = line.find(" *", start)
            title = line[start:] if end < 0 else line[start:end]
        at = line.find("********** ", at + 1)
    return title


def overfull_boxes(log):
    """The overfull boxes of a log: for each, the tune whose banner TeX showed
    last, TeX's line about the box and the line that shows what it holds."""
    boxes = []
    lines = log.split("\n")
    tune = "(before the first tune)"
    for i, line in enumerate(lines):
        title = banner_title(line)
        if title:
            tune = title
        if line.startswith("Overfull \\hbox") or line.startswith("Overfull \\vbox"):
            contents = lines[i + 1] if i + 1 < len(lines) else ""
            boxes.append('tune "%s": %s\n    %s' % (tune, line, contents[:200]))
    return boxes


def is_music(box):
    """Whether an overfull box is a line of music: TeX shows no letters in it,
    where a text shows its words."""
    return not any(c.isalpha() for c in box.split("\n", 1)[1])


class Job:
    """One TeX file: some tunes under one combination, in one variant."""

    def __init__(self, folder, files, combination, variant):
        self.folder = folder
        self.files = files
        self.combination = combination
        self.variant = variant
        self.overfull = []  # the overfull boxes of its last pass


def typeset(job, args):
    """Converts and typesets a job; returns None or a text of what failed."""
    os.makedirs(job.folder, exist_ok=True)
    with open(os.path.join(job.folder, "settings"), "w") as f:
        f.write(settings_text(job.combination))
    for name in ("header.tex", "dscgrphy.tex"):
        shutil.copy(os.path.join(os.path.dirname(args.header), name), job.folder)
    options = dict(VARIANTS)[job.variant]
    if args.mode == "songs":
        options = options + ["-l"]
    run = subprocess.run([args.morvalen] + options + ["-k", "-o", "music.tex"] + job.files,
                         cwd=job.folder, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    if run.returncode not in (0, 1):
        return "the converter ended with status %d:\n%s" % (
            run.returncode, run.stderr.decode("latin-1")[-2000:])
    try:
        with open(os.path.join(job.folder, "music.tex"), encoding="latin-1") as f:
            if "\\tune{" not in f.read():
                return None  # every tune was refused: nothing to typeset
    except OSError:
        return "the converter wrote no TeX file:\n" + run.stderr.decode("latin-1")
    passes = [["etex", "-interaction=nonstopmode", "music.tex"], ["musixflx", "music"],
              ["etex", "-interaction=nonstopmode", "music.tex"]]
    env = dict(os.environ, max_print_line="10000")
    for n, command in enumerate(passes):
        try:
            done = subprocess.run(command, cwd=job.folder, stdin=subprocess.DEVNULL,
                                  stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                  env=env, timeout=TEX_TIMEOUT)
        except subprocess.TimeoutExpired:
            return "pass %d did not finish within %d seconds" % (n + 1, TEX_TIMEOUT)
        if command[0] != "etex":
            # musixflx shares the bars out among the lines, or says why not
            if done.returncode != 0:
                said = done.stdout.decode("latin-1").strip().split("\n")
                return "pass %d: musixflx failed: %s" % (n + 1, said[-1])
            continue
        try:
            with open(os.path.join(job.folder, "music.log"), encoding="latin-1") as f:
                log = f.read()
        except OSError:
            return "TeX wrote no log"
        error = first_error(log)
        if error is not None:
            return "pass %d: %s" % (n + 1, error)
        if n == 2 and "Output written on music.dvi" not in log:
            return "TeX wrote no pages"
        if n == 2:
            job.overfull = overfull_boxes(log)
            if job.overfull:
                return "%d overfull boxes:\n%s" % (len(job.overfull), "\n".join(job.overfull))
    return None


def check_batch(job, args):
    """Typesets a batch; on a failure, each of its tunes alone. Returns the
    reports of what failed."""
    failure = typeset(job, args)
    if failure is None:
        if not args.keep:
            shutil.rmtree(job.folder, ignore_errors=True)
        return []
    reports = []
    if job.overfull:
        reports.append("batch %s (variant %s, settings: %s): %d overfull boxes" % (
            os.path.basename(job.folder), job.variant, settings_names(job.combination),
            len(job.overfull)))
    for k, tune in enumerate(job.files):
        alone = Job(job.folder + "-%d" % k, [tune], job.combination, job.variant)
        error = typeset(alone, args)
        if error is not None:
            with open(tune, encoding="latin-1") as f:
                text = f.read()
            reports.append("tune %s, variant %s, settings: %s\n%s\n--- the tune:\n%s" % (
                os.path.basename(tune), job.variant, settings_names(job.combination),
                error, text))
        elif not args.keep:
            shutil.rmtree(alone.folder, ignore_errors=True)
    if len(reports) <= (1 if job.overfull else 0):
        reports.append("batch %s (variant %s, settings: %s) fails, but none of its tunes "
                       "alone:\n%s\ntunes: %s" % (
                           os.path.basename(job.folder), job.variant,
                           settings_names(job.combination), failure,
                           " ".join(os.path.basename(t) for t in job.files)))
    return reports


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--morvalen", required=True)
    ap.add_argument("--header", required=True, help="the macro file header.tex")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--tunes", type=int, default=256)
    ap.add_argument("--mode", choices=["wild", "songs"], default="wild")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    ap.add_argument("--keep", metavar="FOLDER",
                    help="work in FOLDER and keep every file there")
    args = ap.parse_args()
    args.morvalen = os.path.abspath(args.morvalen)
    args.header = os.path.abspath(args.header)
    if not have_tex():
        print("TeX with MusiXTeX is not installed (Debian: texlive-music "
              "texlive-fonts-recommended texlive-plain-generic)")
        return 77

    work = os.path.abspath(args.keep) if args.keep else tempfile.mkdtemp(
        prefix="typeset-check-")
    os.makedirs(work, exist_ok=True)
    try:
        names = subprocess.run(
            [sys.executable, GENERATOR, "--seed", str(args.seed), "--tunes", str(args.tunes),
             "--mode", args.mode, "--split", os.path.join(work, "tunes")],
            check=True, stdout=subprocess.PIPE, text=True).stdout.split()
        groups = {}
        for k, name in enumerate(names):
            with open(name, encoding="latin-1") as f:
                text = f.read()
            combination = k % (1 << len(KEYWORDS))
            if "needs the settings keyword oldslurs" in text:
                combination |= OLD_SLURS
            if "needs the settings keyword oldchords" in text:
                combination |= OLD_CHORDS
            groups.setdefault(combination, []).append(os.path.abspath(name))
        jobs = [Job(os.path.join(work, "c%03d-%s" % (c, v)), files, c, v)
                for c, files in sorted(groups.items()) for v, _ in VARIANTS]
        reports = []
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
            for found in pool.map(lambda j: check_batch(j, args), jobs):
                reports += found
        for report in reports:
            print(report)
        overfull = [b for j in jobs for b in j.overfull]
        music = sum(1 for b in overfull if is_music(b))
        print("%d generated tunes (seed %d), %d settings combinations, %d TeX files: "
              "%d failure reports; %d overfull boxes in %d batches (%d lines of music, "
              "%d texts)" % (
                  len(names), args.seed, len(groups), len(jobs), len(reports), len(overfull),
                  sum(1 for j in jobs if j.overfull), music, len(overfull) - music))
        return 1 if reports else 0
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
