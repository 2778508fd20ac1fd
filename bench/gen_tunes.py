#!/usr/bin/env python3
"""Writes a collection of ABC tunes in the dialect that morvalen reads.

usage: gen_tunes.py --seed N --tunes COUNT [--mode realistic|wild|songs]
                    [--split FOLDER] > tunes.abc

realistic: folk tunes (reels, jigs, hornpipes, waltzes, polkas, slip jigs,
  strathspeys, airs) of one to three parts, with guitar chords, chords,
  grace notes, slurs, ties, triplets, broken rhythm, repeats and endings,
  some on two staves, header fields and comments. Every tune converts, also
  transposed with -t:^2, -t:_5 or -t:1:2, and its bars have the length of
  its meter.

wild: every construct the reader accepts, the odd ones too: fields and TeX
  lines inside the body, continuation lines, justification marks, accents
  and user macros, old-style slurs and chords (which need the settings
  keywords oldslurs and oldchords), octave marks, lengths with divisors,
  tuplets p:q:r, bass staves and stave changes, meter and length changes.
  Some tunes carry a deliberate mistake, so not every tune converts.

songs (for the lenient reading, -l): songs of two to four lines of music,
  and tunes of two to four voices (in blocks, line by line or inline, some
  laid out by %%score, some with a voice entering late or stopping early),
  each followed by one to three words lines (verses) written with every
  rule of the words: syllables parted by "-", held by "_", notes skipped
  by "*", words joined by "~", "\-", a lone "-", "|" to the next bar, a
  word hyphenated across lines, accented letters and the notation's
  escapes; rests, ties, grace notes and chords among the notes, chord
  names, clefs, W: words after the tune. With --mistakes, some words
  lines have more syllables than notes (a warning, the tune still prints).

The tunes go to the standard output, separated by empty lines, with
reference numbers ascending within 1 to 32767, the largest a reference number
can be, starting again at 1 when a collection would pass it (a selection of
the whole file takes them all). With --split the tunes are
written instead as FOLDER/t0001.abc, FOLDER/t0002.abc, ..., one tune a
file, each preceded by the file-level lines it depends on; the names are
printed one a line. The same arguments always give the same output.
"""

import argparse
import os
import random
import sys
from fractions import Fraction

# ---------------------------------------------------------------------------
# Pitches: a staff position, seven steps to the octave; "C" is 16.

NOTE_NAMES = {}
for _i, _letter in enumerate("CDEFGAB"):
    NOTE_NAMES[9 + _i] = _letter + ","
    NOTE_NAMES[16 + _i] = _letter
    NOTE_NAMES[23 + _i] = _letter.lower()
    NOTE_NAMES[30 + _i] = _letter.lower() + "'"

MAJOR_KEYS = ["Fb", "Cb", "Gb", "Db", "Ab", "Eb", "Bb", "F", "C", "G", "D", "A",
              "E", "B", "F#", "C#", "G#", "D#", "A#", "E#", "B#"]
MODES = {"": 0, "m": -3, "min": -3, "dor": -2, "mix": -1, "lyd": 1, "phr": -4,
         "loc": -5, "maj": 0, "ion": 0, "aeo": -3}


def key_sharps(tonic, mode):
    """Sharps (negative: flats) of a key such as ("F#", "m")."""
    s = "FCGDAEB".index(tonic[0]) - 1
    if tonic[1:] == "#":
        s += 7
    elif tonic[1:] == "b":
        s -= 7
    return s + MODES[mode[:3].lower() if len(mode) > 1 else mode]


def major_name(sharps):
    if -8 <= sharps <= 12:
        return MAJOR_KEYS[sharps + 8]
    return "C"


def tonic_position(tonic):
    """Staff position of the tonic between G and f."""
    p = 16 + "CDEFGAB".index(tonic[0])
    return p + 7 if p < 20 else p


def note_name(p):
    """The ABC spelling of a staff position, kept within C, to b'."""
    return NOTE_NAMES[min(max(p, 9), 36)]


def length_text(dur, dnl, rng=None):
    """The written length of a note of dur 32nds when the default is dnl."""
    f = Fraction(dur, dnl)
    n, d = f.numerator, f.denominator
    if str(n)[0] == "9":
        # a length may not begin with 9: write 9/2 as 18/4
        return "%d/%d" % (2 * n, 2 * d)
    if rng is not None and rng.random() < 0.25:
        # unusual but equal spellings
        if f == 1:
            return rng.choice(["", "2/2", "4/4"]) if dnl % 4 == 0 else ""
        if d == 1 and n * 2 <= 89:
            return "%d/2" % (2 * n)
        if n == 1 and d == 2:
            return rng.choice(["/", "/2"])
        if n == 1 and d == 4:
            return rng.choice(["//", "/4"])
    if d == 1:
        return "" if n == 1 else str(n)
    if n == 1:
        return {2: "/", 4: "//"}.get(d, "/%d" % d)
    return "%d/%d" % (n, d)


def meter_base(text):
    """The default length, bar length and compound flag that the reader
    derives from a meter text (bar length None when the meter is not
    recognised: the reader then keeps the previous one), and the length of
    a beat for grouping the notes."""
    dnl = 4
    stripped = text.rstrip(" ")
    last = stripped[-1] if stripped else ":"
    if last == "l":
        dnl //= 2
    elif last == "s":
        dnl *= 2
    if text[:1] == "C":
        return dnl, 32, False, 8 if text[1:2] != "|" else 16
    num = den = None
    try:
        a, b = text.split("/", 1)
        num = int(a)
        digits = ""
        for ch in b:
            if ch.isdigit():
                digits += ch
            else:
                break
        den = int(digits)
    except ValueError:
        pass
    if num is None or den is None or not (1 <= num <= 100 and 1 <= den <= 100):
        return dnl, None, False, 8
    if 4 * num < 3 * den:
        dnl //= 2
    bar = num * 32 // den
    compound = num % 3 == 0
    beat = max(1, 32 // den)
    if den == 8 and num % 3 == 0 and num > 3:
        beat = 12
    return max(dnl, 1), bar, compound, beat


DNL_OF = {"1/4": 8, "1/8": 4, "1/16": 2, "1/32": 1}


def dnl_of(text):
    t = text.lstrip(" ")
    for lit, v in DNL_OF.items():
        if t.startswith(lit):
            return v
    return 4


# ---------------------------------------------------------------------------
# Texts for header fields.

WORDS = ["Lark", "Morning", "Dawn", "Harbour", "Fiddler's", "Walk", "Kesh", "Market",
         "Hill", "Lantern", "Mill", "Road", "Bridge", "Piper's", "Rambler", "River",
         "Green", "Meadow", "Boat", "Lady", "Maid", "Sailor", "Tinker", "Wedding",
         "Reel", "Jig", "Frolic", "Humours", "Glen", "Castle", "Rose", "Willow",
         "Bonnie", "Old", "New", "Little", "Long", "High", "Low", "Golden", "Silver"]
JOINERS = ["of the", "on the", "at", "in the", "and the", "to"]
ARTICLES = ["The", "An", "A", "Na", "Le", "La", "Les", "L'", "Un", "Une", "Da"]
COMPOSERS = ["Trad.", "Traditional", "J. Kerr", "P. O'Neill", "M. Duffy",
             "arr. the Session", "Anon.", "R. Lennon", "Trad., arr. K. Byrne"]
ORIGINS = ["Ireland", "Scotland", "Shetland", "Cape Breton", "Northumberland",
           "Brittany", "Donegal", "Clare", "Sligo", "England"]
SOURCES = ["the Ryan collection", "a dance-hall recording", "O'Farrell",
           "the Petrie manuscript", "a cassette from 1979", "Kerr's fourth book"]
NOTES = ["Played fast for sets.", "Often paired with the next tune.",
         "Second part an octave up on the pipes.", "Learnt from a fiddler.",
         "The B part is sometimes played twice."]


def title(rng):
    words = [rng.choice(WORDS)]
    if rng.random() < 0.5:
        words += [rng.choice(JOINERS), rng.choice(WORDS)]
    elif rng.random() < 0.5:
        words.append(rng.choice(WORDS))
    text = " ".join(words)
    r = rng.random()
    if r < 0.25:
        art = rng.choice(["The", "The", "An", "A"])
        text += ", " + art
    elif r < 0.3:
        text += ", " + rng.choice(ARTICLES)
    return text


# ---------------------------------------------------------------------------
# Notes of a tune before they are written out.

class Ev:
    """One written element that takes time: a note, rest, chord or a tuplet
    of notes. dur is the written length in 32nds."""

    def __init__(self, kind, pitches, dur):
        self.kind = kind            # "note", "rest", "chord"
        self.pitches = pitches      # written staff positions
        self.dur = dur
        self.acc = [""] * len(pitches)
        self.gchord = ""
        self.grace = ""
        self.marks = ""             # accents and macro letters
        self.slur_open = 0
        self.slur_close = 0
        self.tie = False
        self.broken = ""            # sign written after this note
        self.tuplet = ""            # sign written before this note
        self.in_tuplet = False
        self.old_slur = ""          # "s" before the note (old syntax)
        self.chord_marks = None     # per chord note marks (wild)
        self.bar_end = False        # the last event of its bar


class Style:
    """Probabilities of the decorations."""

    def __init__(self, wild):
        self.wild = wild
        self.gchord = 0.0
        self.grace = 0.05
        self.chord = 0.04
        self.slur = 0.08
        self.tie = 0.05
        self.accent = 0.03
        self.accidental = 0.03
        self.rest = 0.02
        self.macro = 0.0


# ---------------------------------------------------------------------------
# Rhythm patterns of one beat group, in default lengths (realistic mode).
# A number is a note; ("t", d) a triplet of three notes of d taking 2d;
# (">", d) or ("<", d) a broken pair of two notes of d; ("z", d) a rest.

F = Fraction
PATTERNS = {
    4: [([1, 1, 1, 1], 10), ([2, 1, 1], 3), ([1, 1, 2], 3), ([2, 2], 2), ([4], 0.4),
        ([("t", 1), 1, 1], 1.2), ([1, 1, ("t", 1)], 1.2), ([3, 1], 0.6),
        ([1, F(1, 2), F(1, 2), 1, 1], 0.8), ([(">", 1), 1, 1], 0.6)],
    3: [([1, 1, 1], 10), ([2, 1], 4), ([1, 2], 1), ([3], 1), ([F(3, 2), F(1, 2), 1], 0.6),
        ([1, F(1, 2), F(1, 2), 1], 0.7), ([("z", 1), 1, 1], 0.2)],
    2: [([1, 1], 6), ([2], 2), ([(">", 1)], 1), ([F(1, 2), F(1, 2), 1], 1),
        ([("t", F(1, 2)), 1], 0.4)],
    1: [([1], 6), ([F(1, 2), F(1, 2)], 2), ([F(3, 4), F(1, 4)], 0.3)],
    "hp4": [([(">", 1), (">", 1)], 8), ([(">", 1), 2], 2), ([1, 1, 1, 1], 2),
            ([("t", 1), (">", 1)], 1)],
    "st2": [([(">", 1)], 5), ([("<", 1)], 3), ([1, 1], 2), ([2], 0.5)],
    "air3": [([2, 1], 3), ([3], 2), ([1, 1, 1], 2), ([1, 2], 1),
             ([F(3, 2), F(1, 2), 1], 1)],
}

TYPES = {
    # name: (rhythm, meters, length, bar in default lengths, groups, weight)
    "reel": ("reel", ["4/4", "C|", "C"], "1/8", 8, [4, 4], 5),
    "hornpipe": ("hornpipe", ["4/4", "C"], "1/8", 8, ["hp4", "hp4"], 2),
    "jig": ("jig", ["6/8"], "1/8", 6, [3, 3], 5),
    "slip jig": ("slip jig", ["9/8"], "1/8", 9, [3, 3, 3], 2),
    "waltz": ("waltz", ["3/4"], "1/4", 3, [1, 1, 1], 2),
    "waltz8": ("waltz", ["3/4"], "1/8", 6, [2, 2, 2], 1),
    "polka": ("polka", ["2/4"], "1/8", 4, [2, 2], 3),
    "strathspey": ("strathspey", ["4/4", "C"], "1/8", 8, ["st2", "st2", "st2", "st2"], 1),
    "air": ("air", ["3/4"], "1/8", 6, ["air3", "air3"], 1),
    "march": ("march", ["2/4"], "1/16", 8, [4, 4], 1),
}

REAL_KEYS = [("G", ""), ("D", ""), ("A", ""), ("C", ""), ("F", ""), ("E", "m"),
             ("A", "m"), ("B", "m"), ("A", "dor"), ("E", "dor"), ("D", "mix"),
             ("A", "mix"), ("G", "mix"), ("D", "m"), ("G", "m"), ("Bb", "")]


def key_text(tonic, mode, rng):
    if mode == "":
        return tonic
    if mode == "m":
        return tonic + rng.choice(["m", "m", "min"])
    return tonic + mode.capitalize() if rng.random() < 0.5 else tonic + mode


def chord_names(sharps):
    """Guitar chords of a key: I, IV, V, V7, vi, ii."""
    i, iv, v = major_name(sharps), major_name(sharps - 1), major_name(sharps + 1)
    vi, ii = major_name(sharps + 3) + "m", major_name(sharps + 2) + "m"
    return [i, i, iv, v, v + "7", vi, ii]


class Gen:
    def __init__(self, seed, mode):
        self.rng = random.Random(seed)
        self.wild = mode == "wild"
        self.songs = mode == "songs"
        self.number = 0
        self.file_meter = "C"
        self.mistakes = 0.12

    # -- reference numbers ---------------------------------------------------
    LAST_NUMBER = 32767

    def next_number(self, remaining):
        rng = self.rng
        if self.number == 0:
            self.number = rng.randint(1, 60)
            return self.number
        step = rng.choice([1, 1, 1, 2, 3, 5, 10])
        if self.wild and rng.random() < 0.04:
            step = 0  # a second tune with the same number
        self.number += step
        if self.number > self.LAST_NUMBER:
            self.number = 1
        return self.number

    # -- realistic and wild bodies share the writing of notes -----------------
    def pitch_walk(self, prev, low, high, scale_home):
        rng = self.rng
        step = rng.choice([-2, -1, -1, -1, 0, 1, 1, 1, 2, 2, -3, 3, 4, -4])
        p = prev + step
        if p < low:
            p = low + rng.randint(0, 3)
        if p > high:
            p = high - rng.randint(0, 3)
        if rng.random() < 0.05:
            p = scale_home
        return p

    def render_note(self, ev, dnl, style):
        """Text of one event with everything written before and after it:
        grace notes, tuplet sign, guitar chord, slurs, marks, accidental,
        length, tie and broken rhythm, in the order the reader accepts."""
        rng = self.rng
        out = []
        if ev.grace:
            out.append(ev.grace)
        if ev.tuplet:
            out.append(ev.tuplet)
        if ev.gchord:
            out.append('"%s"' % ev.gchord)
        if ev.old_slur and ev.kind != "chord":
            out.append(ev.old_slur)
        out.append("(" * ev.slur_open)
        if ev.kind == "chord":
            closer = "]"
            opener = "["
            if ev.old_slur == "+":
                opener = closer = "+"
            # accents may not stand before a chord: they go inside it
            parts = [opener, ev.marks]
            for i, p in enumerate(ev.pitches):
                if ev.chord_marks:
                    parts.append(ev.chord_marks[i])
                parts.append(ev.acc[i] + note_name(p) + length_text(ev.dur, dnl,
                                                                  rng if style.wild else None))
            parts.append(closer)
            out.append("".join(parts))
            return "".join(out)
        out.append(ev.marks)
        if ev.kind == "rest":
            out.append("z")
        else:
            out.append(ev.acc[0] + note_name(ev.pitches[0]))
        out.append(length_text(ev.dur, dnl, rng if style.wild else None))
        out.append(")" * ev.slur_close)
        if ev.tie:
            out.append("-")
        if ev.broken:
            out.append(ev.broken)
        return "".join(out)

    # -- realistic -------------------------------------------------------------
    def realistic_group(self, kind, dnl_units, state, style, low, high, home):
        """Events of one beat group of the kind `kind`, lengths in default lengths."""
        rng = self.rng
        choices = PATTERNS[kind]
        pattern = rng.choices([c[0] for c in choices], [c[1] for c in choices])[0]
        evs = []
        for item in pattern:
            if isinstance(item, tuple):
                kind, d = item
                dur = int(d * dnl_units)
                if kind == "t":
                    for j in range(3):
                        state["p"] = self.pitch_walk(state["p"], low, high, home)
                        ev = Ev("note", [state["p"]], dur)
                        ev.in_tuplet = True
                        if j == 0:
                            ev.tuplet = "(3"
                        evs.append(ev)
                elif kind in "<>":
                    for j in range(2):
                        state["p"] = self.pitch_walk(state["p"], low, high, home)
                        ev = Ev("note", [state["p"]], dur)
                        if j == 0:
                            ev.broken = kind
                        evs.append(ev)
                else:
                    evs.append(Ev("rest", [], dur))
            else:
                dur = int(item * dnl_units)
                if rng.random() < style.rest * (2 if dur >= dnl_units else 0.5):
                    evs.append(Ev("rest", [], dur))
                    continue
                state["p"] = self.pitch_walk(state["p"], low, high, home)
                kind = "note"
                pitches = [state["p"]]
                if rng.random() < style.chord and dur >= dnl_units:
                    kind = "chord"
                    below = state["p"] - rng.choice([2, 2, 4, 5])
                    pitches = [below, state["p"]]
                    if below < low - 3:
                        pitches = [state["p"], state["p"] + 2]
                    if rng.random() < 0.3:
                        pitches = [pitches[0], pitches[0] + 2, pitches[0] + 4]
                evs.append(Ev(kind, pitches, dur))
        return evs

    def decorate(self, groups, style, chords, first_of_part):
        """Guitar chords, grace notes, accidentals, accents on one bar's
        groups (lists of events)."""
        rng = self.rng
        for gi, g in enumerate(groups):
            first = g[0]
            if chords and (gi == 0 or (gi == len(groups) // 2 and rng.random() < 0.4)):
                if first.kind != "rest" or rng.random() < 0.5:
                    first.gchord = chords[0] if (first_of_part and gi == 0) else rng.choice(chords)
                    if rng.random() < 0.04:
                        first.gchord = "%s/%s" % (first.gchord.rstrip("7"),
                                                  rng.choice("cdefgab"))
            for ev in g:
                if ev.kind == "note" and not ev.broken and not ev.in_tuplet:
                    if rng.random() < style.grace and ev is first:
                        ev.grace = rng.choice(["{g}", "{a}", "{ag}", "{gag}", "{e}",
                                               "{GdG}", "{d}", "{fg}"])
                if ev.kind == "note" and rng.random() < style.accent:
                    ev.marks = rng.choice([".", "~", "u", "v", ".", "~"])
                if ev.kind == "note" and rng.random() < style.accidental:
                    ev.acc[0] = rng.choice(["^", "=", "_", "^", "="])

    def add_slurs_and_ties(self, events, style, keep_in_bar=False):
        rng = self.rng
        n = len(events)
        i = 0
        while i < n - 1:
            a, b = events[i], events[i + 1]
            plain = (a.kind == "note" and b.kind == "note" and not a.in_tuplet
                     and not b.in_tuplet and not a.broken and not a.tie
                     and not (keep_in_bar and a.bar_end))
            if plain and rng.random() < style.tie and not b.tuplet:
                b.pitches = list(a.pitches)
                b.acc = list(a.acc)
                b.grace = ""
                a.tie = True
                i += 2
                continue
            if (plain and rng.random() < style.slur and a.slur_open == 0
                    and not b.tuplet and b.slur_close == 0):
                span = 1
                if (i + 2 < n and events[i + 2].kind == "note" and not events[i + 2].in_tuplet
                        and not b.broken and not b.tie and rng.random() < 0.4):
                    span = 2
                a.slur_open += 1
                events[i + span].slur_close += 1
                i += span + 1
                continue
            i += 1

    def realistic_tune(self, number):
        rng = self.rng
        name = rng.choices(list(TYPES), [t[5] for t in TYPES.values()])[0]
        rhythm, meters, ltext, bar_units, group_kinds, _ = TYPES[name]
        meter = rng.choice(meters)
        dnl = DNL_OF[ltext]
        tonic, mode = rng.choice(REAL_KEYS)
        sharps = key_sharps(tonic, mode)
        two_staves = rng.random() < 0.1
        staves = ""
        if two_staves:
            staves = rng.choice([" 1&1", " 1&1", " 0&2"])
        ktext = key_text(tonic, mode, rng)
        if rng.random() < 0.04 and not two_staves:
            # an explicit accidental in the key field
            ktext += " " + rng.choice(["=c", "^g", "=f", "_b"])
        style = Style(False)
        with_chords = rng.random() < 0.55 and not two_staves
        chords = chord_names(sharps) if with_chords else []
        home = tonic_position(tonic)

        lines = ["X:%d" % number, "T:" + title(rng)]
        if rng.random() < 0.15:
            lines.append("T:" + title(rng))
        extra = []
        if rng.random() < 0.5:
            extra.append("C:" + rng.choice(COMPOSERS))
        if rng.random() < 0.4:
            extra.append("O:" + rng.choice(ORIGINS))
        if rng.random() < 0.7:
            extra.append("R:" + rhythm)
        if rng.random() < 0.25:
            extra.append("S:" + rng.choice(SOURCES))
        if rng.random() < 0.2:
            extra.append("N:" + rng.choice(NOTES))
        if rng.random() < 0.1:
            extra.append("% " + rng.choice(NOTES).lower())
        if rng.random() < 0.12:
            extra.append("Q:" + rng.choice(["1/4=120", "C=100", "1/8=180", "1/4=112",
                                             "C2=80", "1/4=96"]))
        rng.shuffle(extra)
        lines += extra
        lines.append("M:" + meter)
        lines.append("L:" + ltext)
        lines.append("K:" + ktext + staves + (rng.choice(["", "", "  % " + name])))

        n_parts = rng.choice([1, 2, 2, 2, 2, 3])
        bars_per_part = rng.choice([8, 8, 8, 8, 4, 16]) if name != "air" else rng.choice([8, 16])
        per_line = rng.choice([4, 4, 4, 2, 8])
        if per_line > bars_per_part:
            per_line = bars_per_part
        pickup = rng.random() < 0.3 and not two_staves
        state = {"p": home}
        low, high = 17, 29
        if rng.random() < 0.05:
            high = 30
        for part in range(n_parts):
            structure = rng.choice(["repeat", "repeat", "endings", "endings", "plain"])
            if name == "air":
                structure = rng.choice(["plain", "plain", "repeat"])
            if part > 0 and rng.random() < 0.15:
                lines.append("% " + rng.choice(["B part", "second part", "turn"]))
            part_home = home + (3 if part % 2 else 0)
            bars = []  # each a list of beat groups, each a list of events
            nbars = bars_per_part + (1 if structure == "endings" else 0)
            for b in range(nbars):
                groups = []
                for kind in group_kinds:
                    groups.append(self.realistic_group(kind, dnl, state, style, low, high,
                                                       part_home))
                last_bar = b >= bars_per_part - 1
                if last_bar:
                    # end on the tonic
                    for g in reversed(groups):
                        for ev in reversed(g):
                            if ev.kind == "note" and not ev.in_tuplet:
                                ev.pitches = [home if home <= high else home - 7]
                                ev.acc = [""]
                                break
                        else:
                            continue
                        break
                self.decorate(groups, style, chords, b == 0)
                bars.append(groups)
            for groups in bars:
                groups[-1][-1].bar_end = True
            flat = [ev for groups in bars for g in groups for ev in g]
            # a tie or slur may not reach over the other stave of the bar
            self.add_slurs_and_ties(flat, style, keep_in_bar=bool(staves))

            # write the bars
            texts = []
            for groups in bars:
                texts.append(" ".join("".join(self.render_note(ev, dnl, style) for ev in g)
                                      for g in groups))
            if staves == " 1&1":
                texts = ["%s & %s" % (self.bass_bar(group_kinds, dnl), t) for t in texts]
            elif staves == " 0&2":
                texts = ["%s & %s" % (t, self.second_treble(group_kinds, dnl))
                         for t in texts]
            seps = ["|"] * len(texts)
            opening = ""
            if structure == "repeat":
                opening = "|:" if rng.random() < 0.8 else ""
                seps[-1] = ":|"
            elif structure == "endings":
                opening = "|:" if rng.random() < 0.7 else ""
                seps[-3] = "|1" if rng.random() < 0.85 else "|[1"
                seps[-2] = ":|2" if rng.random() < 0.85 else ":|[2"
                seps[-1] = rng.choice(["|]", "||", "|]"])
            else:
                seps[-1] = "|]" if part == n_parts - 1 else rng.choice(["||", "|]", "||"])
            if part == n_parts - 1 and seps[-1] == "||":
                seps[-1] = "|]"
            line = opening
            if part == 0 and pickup:
                # "E|:" or "E|": the pickup stands before the first bar line
                up = Ev("note", [home - 1 if home - 1 >= low else home + 1], dnl)
                line = self.render_note(up, dnl, style) + "|" + opening.lstrip("|")
            count = 0
            for i, (t, s) in enumerate(zip(texts, seps)):
                line += t + s + (" " if s in ("|1", "|[1", ":|2", ":|[2") else "")
                count += 1
                if count >= per_line and i < len(texts) - 1 and s == "|":
                    if rng.random() < 0.08:
                        line += "  % " + rng.choice(["turn", "variation", "bar %d" % (i + 1)])
                    lines.append(line.rstrip(" "))
                    line = ""
                    count = 0
            lines.append(line.rstrip(" "))
        return lines

    def beats(self, group_kinds, dnl):
        """Lengths in 32nds of the notes of a plain accompaniment bar: one a
        beat group, two groups sometimes joined."""
        units = [{"hp4": 4, "st2": 2, "air3": 3}.get(g, g) for g in group_kinds]
        out = []
        for u in units:
            if out and self.rng.random() < 0.4 and out[-1] + u * dnl <= 32:
                out[-1] += u * dnl
            else:
                out.append(u * dnl)
        return out

    def bass_bar(self, group_kinds, dnl):
        """A simple accompaniment bar on a bass stave."""
        rng = self.rng
        out = []
        for d in self.beats(group_kinds, dnl):
            p = rng.randint(20, 24)  # stored an octave lower: G, to D
            if rng.random() < 0.3:
                out.append("[%s%s%s%s]" % (note_name(p), length_text(d, dnl),
                                           note_name(p + 4), length_text(d, dnl)))
            else:
                out.append(note_name(p) + length_text(d, dnl))
        return " ".join(out)

    def second_treble(self, group_kinds, dnl):
        rng = self.rng
        return " ".join(note_name(rng.randint(17, 26)) + length_text(d, dnl)
                        for d in self.beats(group_kinds, dnl))

    # -- wild ------------------------------------------------------------------
    def wild_chunk(self, beat, dnl, compound, state, style, staff_low, staff_high):
        """Events that fill one beat of beat 32nds exactly, tuplets and broken
        rhythm counted as the reader counts them."""
        rng = self.rng
        opts = [("one", 4), ("two", 5), ("four", 2), ("dot", 1.5), ("snap", 0.7),
                ("twoone", 1), ("broken", 1.5), ("tuplet", 2.5),
                ("rest", 0.6), ("chord", 1.2)]
        while True:
            kind = rng.choices([o[0] for o in opts], [o[1] for o in opts])[0]
            durs = None
            if kind == "one" or kind == "rest" or kind == "chord":
                durs = [beat]
            elif kind == "two" and beat % 2 == 0:
                durs = [beat // 2] * 2
            elif kind == "four" and beat % 4 == 0:
                durs = [beat // 4] * 4
            elif kind == "dot" and beat % 4 == 0:
                durs = [3 * beat // 4, beat // 4]
            elif kind == "snap" and beat % 4 == 0:
                durs = [beat // 4, 3 * beat // 4]
            elif kind == "twoone" and beat % 4 == 0:
                durs = [beat // 2, beat // 4, beat // 4]
            elif kind == "twoone" and beat % 3 == 0:
                durs = [2 * beat // 3, beat // 3]
            elif kind == "broken" and beat % 2 == 0:
                half = beat // 2
                signs = [s for s, d in ((">", 2), ("<", 2), (">>", 4), ("<<", 4), (">>>", 8))
                         if half % d == 0]
                if signs:
                    evs = []
                    for j in range(2):
                        state["p"] = self.pitch_walk(state["p"], staff_low, staff_high,
                                                     state["p"])
                        evs.append(Ev("note", [state["p"]], half))
                    evs[0].broken = rng.choice(signs)
                    return evs
                continue
            elif kind == "tuplet":
                p = rng.choice([2, 3, 3, 3, 4, 5, 6, 7, 9])
                dq = {2: 3, 4: 3, 8: 3, 3: 2, 6: 2}.get(p, 3 if compound else 2)
                form = rng.choice(["p", "p", "p", "pq", "pqr", "pr"])
                q = dq if form in ("p", "pr") else rng.choice([dq, dq, 2, 3, 4])
                r = p if form in ("p", "pq") else rng.choice([p, p - 1, p + 1, 2 * p])
                if r < 2 or r > 12:
                    continue
                # r notes of l count r*l*q/p = beat
                if (beat * p) % (r * q):
                    continue
                lnote = beat * p // (r * q)
                if lnote < 1:
                    continue
                text = {"p": "(%d" % p, "pq": "(%d:%d" % (p, q),
                        "pqr": "(%d:%d:%d" % (p, q, r), "pr": "(%d::%d" % (p, r)}[form]
                evs = []
                for j in range(r):
                    state["p"] = self.pitch_walk(state["p"], staff_low, staff_high, state["p"])
                    if rng.random() < 0.1:
                        ev = Ev("rest", [], lnote)
                    elif rng.random() < 0.1:
                        ev = Ev("chord", [state["p"], state["p"] + 2], lnote)
                    else:
                        ev = Ev("note", [state["p"]], lnote)
                    ev.in_tuplet = True
                    evs.append(ev)
                evs[0].tuplet = text
                return evs
            if durs is None:
                continue
            evs = []
            for d in durs:
                state["p"] = self.pitch_walk(state["p"], staff_low, staff_high, state["p"])
                if kind == "rest" or rng.random() < style.rest:
                    evs.append(Ev("rest", [], d))
                elif kind == "chord" or rng.random() < style.chord:
                    n = rng.choice([2, 2, 3, 4])
                    ps = sorted({state["p"] - rng.choice([0, 2, 3, 4, 5]) for _ in range(n)}
                                | {state["p"]})
                    if len(ps) == 1 or rng.random() < 0.08:
                        ps = [state["p"], state["p"]]  # a unison
                    ps = [max(staff_low - 4, x) for x in ps]
                    evs.append(Ev("chord", ps, d))
                else:
                    evs.append(Ev("note", [state["p"]], d))
            return evs

    def wild_decorate(self, evs, style, old_slurs, old_chords, bass_staff):
        """Guitar chords, accents, macro letters, accidentals, grace notes and
        the old slur and chord signs on the events of one beat."""
        rng = self.rng
        for i, ev in enumerate(evs):
            if rng.random() < style.gchord and not bass_staff:
                ev.gchord = rng.choice(["G", "D7", "Am/c", "F#m", "Bb", "(Bb7)", "Eb",
                                        "C#dim", "Gsus4", "A", "Em", "N.C.", "(A)", "Db",
                                        "Cmaj7", "B7", "Abm", "E/g#"])
            if ev.kind != "rest" or rng.random() < 0.2:
                if rng.random() < style.accent:
                    ev.marks += rng.choice([".", "u", "v", "~"])
                    if rng.random() < 0.2:
                        ev.marks += rng.choice([".", "u", "v", "~"])
                if rng.random() < style.macro:
                    ev.marks += rng.choice("HIJKLMNOPQRSTUVWXYZ")
            if ev.kind == "note" and rng.random() < style.accidental:
                ev.acc[0] = rng.choice(["^", "_", "=", "^^", "__"])
            if ev.kind == "chord":
                ev.acc = [rng.choice(["", "", "", "^", "_", "="]) for _ in ev.pitches]
                if rng.random() < 0.15:
                    ev.chord_marks = [rng.choice(["", "", ".", "H", "~"]) for _ in ev.pitches]
                if old_chords and rng.random() < 0.4:
                    ev.old_slur = "+"
            if (ev.kind == "note" and rng.random() < style.grace
                    and not (i > 0 and evs[i - 1].broken)):
                n = rng.choice([1, 1, 2, 3])
                gs = []
                for _ in range(n):
                    p = rng.randint(max(17, ev.pitches[0] - 3), 30)
                    g = note_name(p)
                    if rng.random() < 0.15:
                        g = rng.choice(["^", "_", "="]) + g
                    if rng.random() < 0.05:
                        g = rng.choice("HKMR") + g
                    gs.append(g)
                ev.grace = "{" + "".join(gs) + "}"
            if old_slurs and ev.kind == "note" and rng.random() < 0.08:
                ev.old_slur = "s"

    def wild_bar_staff(self, bar32, beat, dnl, compound, state, style, low, high, opts):
        """Groups (lists of events) of one bar of one stave."""
        rng = self.rng
        groups = []
        left = bar32
        while left > 0:
            b = beat if left >= beat else left
            if left >= 2 * beat and rng.random() < 0.12:
                b = 2 * beat  # a long note or a longer group
            evs = self.wild_chunk(b, dnl, compound, state, style, low, high)
            self.wild_decorate(evs, style, opts.get("old_slurs"), opts.get("old_chords"),
                               opts.get("bass"))
            if groups and rng.random() < 0.35 and not evs[0].tuplet:
                groups[-1].extend(evs)  # beamed with the beat before
            else:
                groups.append(evs)
            left -= b
        return groups

    def wild_header(self, number):
        rng = self.rng
        lines = ["X:%d" % number]
        t = title(rng)
        r = rng.random()
        if r < 0.1:
            t = t.replace("a", "\\'a", 1)
        elif r < 0.14:
            t += " R\\&B"
        elif r < 0.17:
            t = "Amour, L'"
        elif r < 0.2:
            t = "\\c c" + t
        lines.append("T:" + t)
        pool = [
            lambda: "T:" + title(rng),
            lambda: "T:" + title(rng),
            lambda: "C:" + rng.choice(COMPOSERS),
            lambda: "O:" + rng.choice(ORIGINS),
            lambda: "R:" + rng.choice(["reel", "jig", "air", "hornpipe", "polka"]),
            lambda: "S:" + rng.choice(SOURCES),
            lambda: "S:" + rng.choice(SOURCES),
            lambda: "N:" + rng.choice(NOTES),
            lambda: "A:" + rng.choice(ORIGINS),
            lambda: "B:" + rng.choice(["O'Neill's 1001", "Kerr vol. 2", "Roche"]),
            lambda: "D:" + rng.choice(["AB123", "CD45_", "XY9", "LP2001 side 2", "Q"]),
            lambda: "G:" + rng.choice(["fiddle", "pipes", "flute"]),
            lambda: "I:" + rng.choice(["abc2win", "speed 3", ""]),
            lambda: "Z:" + rng.choice(["transcribed by ear", "checked 1996", "x"]),
            lambda: "P:" + rng.choice(["AABB", "ABC", "A"]),
            lambda: "E:" + rng.choice(["8", "10", "6.5", "12", "x", ""]),
            lambda: "Q:" + rng.choice(["1/4=120", "C=100", "C2=60", "C3=112", "1/8=C",
                                       "3/8=80", "100", "1/16=120", "C12=50", "1/2=60",
                                       "C=C"]),
            lambda: "% " + rng.choice(NOTES),
            lambda: "   % indented comment",
            lambda: "\n".join(["H:" + rng.choice(NOTES)] + [
                rng.choice(["written down in 1920,", "  from a fiddler in Clare",
                            "who had it from his father."]) for _ in range(rng.randint(0, 3))]),
            lambda: rng.choice(["W:words in the header", "F:other.abc", "X:99",
                                "U:unused", "V:1", "Y:why", "J:jay"]),
        ]
        for _ in range(rng.randint(0, 7)):
            lines.extend(rng.choice(pool)().split("\n"))
        return lines

    WILD_KEYS = ["G", "D", "A", "E", "B", "F#", "C#", "F", "Bb", "Eb", "Ab", "Db", "Gb",
                 "Cb", "Fb", "C", "Am", "Em", "F#m", "Cm", "Dmin", "Dminor", "DMIN",
                 "D aeolian", "D dor", "G mix", "F lyd", "B loc", "E phr", "C major",
                 "AM", "Ador", "Edor", "Amix", "Hp", "HP", "D =c ^g", "C __b", "C ^^f",
                 "C ^", "Bb lyd", "Am ^g", "G =f", "A#", "E#m", "none", ""]
    WILD_METERS = ["C", "C|", "2/4", "3/4", "4/4", "6/8", "9/8", "12/8", "3/8", "5/8",
                   "7/8", "3/2", "2/2", "5/4", "4/4 l", "2/4 s", "6/4", "7/16", " 2/4",
                   "3/4 s", "none"]
    WILD_LENGTHS = ["1/4", "1/8", "1/8", "1/16", "1/32", " 1/8", "1/2"]

    @staticmethod
    def with_staves(key, bass, treble):
        """The key text with the staves after the mode and before any
        explicit accidentals."""
        words = key.split(" ")
        head = [w for w in words if not w[:1] in "^_="]
        tail = [w for w in words if w[:1] in "^_=" and w]
        return " ".join(head + ["%d&%d" % (bass, treble)] + tail)

    def wild_tune(self, number):
        rng = self.rng
        lines = self.wild_header(number)
        # meter, length, key
        meter = None
        if rng.random() < 0.85:
            meter = rng.choice(self.WILD_METERS)
            lines.append("M:" + meter)
        mtext = meter if meter is not None else self.file_meter
        dnl, bar32, compound, beat = meter_base(mtext)
        if rng.random() < 0.7:
            ltext = rng.choice(self.WILD_LENGTHS)
            lines.append("L:" + ltext)
            dnl = dnl_of(ltext)
        if bar32 is None or bar32 == 0:
            bar32 = 32
        key = rng.choice(self.WILD_KEYS)
        bass = treble = 0
        if rng.random() < 0.3 and key not in ("none", ""):
            bass, treble = rng.choice([(1, 1), (1, 1), (0, 2), (1, 2), (2, 1), (0, 3), (1, 0),
                                       (2, 2)])
            key = self.with_staves(key, bass, treble)
        lines.append("K:" + key + rng.choice(["", "", "", "  % the key", "\t"]))
        nstaves = max(1, bass + treble)

        style = Style(True)
        style.gchord = rng.choice([0.0, 0.1, 0.25])
        style.grace = rng.choice([0.0, 0.05, 0.12])
        style.chord = rng.choice([0.0, 0.05, 0.12])
        style.slur = 0.12
        style.tie = 0.08
        style.accent = rng.choice([0.0, 0.06, 0.15])
        style.macro = rng.choice([0.0, 0.03, 0.1])
        style.accidental = rng.choice([0.02, 0.08])
        style.rest = rng.choice([0.02, 0.06])
        old_slurs = rng.random() < 0.07
        old_chords = rng.random() < 0.06
        state = {"p": 24}

        nbars = rng.choice([2, 4, 6, 8, 12, 16, 24])
        if rng.random() < 0.004:
            nbars = 500  # more symbols than a tune may hold
        bar_no = 0
        line = ""
        bars_on_line = 0
        per_line = rng.choice([1, 2, 3, 4, 4, 6])
        tex_lines = ["\\message{a TeX line}", "\\vskip 4pt", "\\nobreak", "\\def\\x{y}"]
        first_line = True
        while bar_no < nbars:
            # a field or TeX line between music lines
            if not line and not first_line and rng.random() < 0.18:
                fld = rng.choice(["T", "W", "P", "Q", "K", "M", "L", "E", "I", "\\", "%",
                                  "K", "M", "L"])
                if fld == "T":
                    lines.append("T:" + title(rng))
                elif fld == "W":
                    lines.append("W:" + rng.choice(["la la la", "Oh the summer time",
                                                    "verse two"]))
                elif fld == "P":
                    lines.append("P:" + rng.choice(["A", "B", "C", "Coda"]))
                elif fld == "Q":
                    lines.append("Q:" + rng.choice(["1/4=100", "C=80", "1/8=C", "C2=60",
                                                    "120"]))
                elif fld == "K":
                    k = rng.choice(self.WILD_KEYS[:-2])
                    if nstaves > 1 and rng.random() < 0.8:
                        # the staves are declared again (or else fall back to one)
                        k = self.with_staves(k, bass, treble)
                    lines.append("K:" + k + rng.choice(["", " % new key"]))
                elif fld == "M":
                    m = rng.choice([x for x in self.WILD_METERS if x != "none"])
                    lines.append("M:" + m)
                    dnl, b32, compound, beat = meter_base(m)
                    if b32:
                        bar32 = b32
                elif fld == "L":
                    lt = rng.choice(self.WILD_LENGTHS)
                    lines.append("L:" + lt)
                    dnl = dnl_of(lt)
                elif fld == "E":
                    lines.append("E:" + rng.choice(["7", "9.5", "12"]))
                elif fld == "I":
                    lines.append("I:" + rng.choice(["info", "x=1"]))
                elif fld == "\\":
                    lines.append(rng.choice(tex_lines))
                else:
                    lines.append("%" + rng.choice([" a comment line", "", "%%"]))
            first_line = False
            # one bar of every stave
            multi_slice = nstaves > 1 and rng.random() < 0.1
            slices = 2 if multi_slice and bar32 % 2 == 0 else 1
            slice_texts = []
            for _ in range(slices):
                staff_texts = []
                for st in range(nstaves):
                    is_bass = st < bass
                    low, high = (12, 22) if is_bass else (17, 29)
                    if rng.random() < 0.05 and not is_bass:
                        high = 33
                    if not is_bass and rng.random() < 0.05:
                        low = 11
                    sstate = state if st == nstaves - 1 else {"p": (low + high) // 2}
                    opts = {"old_slurs": old_slurs, "old_chords": old_chords, "bass": is_bass}
                    groups = self.wild_bar_staff(bar32 // slices, beat, dnl, compound, sstate,
                                                 style, low, high, opts)
                    evs = [ev for g in groups for ev in g]
                    self.add_slurs_and_ties(evs, style)
                    parts = []
                    for g in groups:
                        txt = "".join(self.render_note(ev, dnl, style) for ev in g)
                        # a user macro standing alone
                        if rng.random() < style.macro * 0.5:
                            txt = rng.choice(["H ", "\"G\"J ", "~T ", "Z "]) + txt
                        parts.append(txt)
                    sep = rng.choice([" ", " ", " ", "  ", "\t"])
                    text = parts[0]
                    for part in parts[1:]:
                        if nstaves == 1 and rng.random() < 0.03:
                            # the bar goes on on the next line
                            text += rng.choice(["\n", "\\\n", " \\\n"]) + part
                        else:
                            text += sep + part
                    staff_texts.append(text)
                slice_texts.append(" & ".join(staff_texts))
            bar_text = " && ".join(slice_texts)
            if len(bar_text) > 700:
                # the reader takes at most 998 characters a line: a rest a stave
                bar_text = " & ".join("z" + length_text(bar32, dnl) for _ in range(nstaves))
            bar_no += 1
            bars_on_line += 1
            # the bar line after it
            r = rng.random()
            if bar_no == nbars:
                sep = rng.choice(["|]", "|]", "||", ":|", "|"])
            elif r < 0.6:
                sep = "|"
            elif r < 0.68:
                sep = "||"
            elif r < 0.74:
                sep = "::"
            elif r < 0.8:
                sep = "|:"
            elif r < 0.84:
                sep = ":|"
            elif r < 0.88:
                sep = "[|"
            elif r < 0.9:
                sep = "|]"
            elif r < 0.94:
                sep = rng.choice(["|1", "|[1", "| [1"])
            else:
                sep = rng.choice([":|2", ":|[2", ":| [2"])
            line += bar_text + sep
            ending = sep.endswith(("[1", "[2"))
            if sep in ("|1", ":|2") and rng.random() < 0.7:
                line += " "
            if ending:
                # an ending written [1 may be followed by a blank but not by
                # the end of the line
                line += " "
            if bars_on_line >= per_line or bar_no == nbars or len(line) > 250:
                tail = ""
                rr = rng.random()
                if bar_no < nbars and rr < 0.1:
                    tail = rng.choice(["\\", " \\", "\\ % continued"])
                elif rr < 0.16:
                    tail = rng.choice(["*", "**", "* % justified"])
                elif rr < 0.22:
                    tail = rng.choice(["  % end of line", "%", " %x"])
                lines.append(line.rstrip(" ") + (" " if ending else "") + tail)
                line = ""
                bars_on_line = 0
            elif rng.random() < 0.05 and nstaves == 1:
                # the line ends here but the score line may go on
                lines.append(line.rstrip(" ") + (" " if ending else "")
                             + rng.choice(["", "\\"]))
                line = ""
                bars_on_line = 0
        if line:
            lines.append(line)
        # a line of blanks would end the tune early
        lines = [ln for text in lines for ln in text.split("\n") if ln.strip(" \t")]
        if old_slurs:
            lines.append("% this tune needs the settings keyword oldslurs")
        if old_chords:
            lines.append("% this tune needs the settings keyword oldchords")
        return lines

    # -- deliberate mistakes (wild) ------------------------------------------
    MISTAKES = [
        "C:body composer", "A/3", "A100", "z'", "[C]", "(1abc", ":a", "A>>>B", "{A2}",
        "K:C ^F", "Q:1/10=60", '"G" A', "!", "A//2", ")A", "a9", "[12", "(3 abc", "A>|B",
        "=", "]", "}", "+CE+", "sAsB", "Q:fast", "A-[ce]", "(3:2:2:1abc", "(12abc",
        "~|", "&", "A/0", "(3ab c", "x", "C,,", "A-{g'}A", "T:#1", "%\x01",
    ]

    def mutate(self, lines, header_end):
        rng = self.rng
        body = [i for i in range(header_end, len(lines))
                if lines[i] and not lines[i].startswith("%") and lines[i][1:2] != ":"
                and not lines[i].startswith("\\")]
        if not body:
            return
        i = rng.choice(body)
        line = lines[i]
        r = rng.random()
        if r < 0.3:
            pos = rng.randint(0, len(line))
            lines[i] = line[:pos] + rng.choice("|:[](){}<>/-.'\",^_=&*+sz123459#!?")
            lines[i] += line[pos:]
        elif r < 0.5 and len(line) > 2:
            pos = rng.randint(0, len(line) - 1)
            lines[i] = line[:pos] + line[pos + 1:]
        else:
            m = rng.choice(self.MISTAKES)
            if m[1:2] == ":" and m[0].isupper():
                lines.insert(i, m)
            elif m.startswith("T:#"):
                lines.insert(2, m)
            else:
                pos = rng.choice([0, len(line)])
                lines[i] = line[:pos] + m + line[pos:]

    # -- file level -----------------------------------------------------------
    def prelude(self):
        """File-level lines written before a tune."""
        rng = self.rng
        out = []
        if self.wild:
            pool = [lambda: "% " + rng.choice(NOTES), lambda: "M:" + rng.choice(
                ["6/8", "3/4", "C|", "2/4", "C"]), lambda: "O:" + rng.choice(ORIGINS),
                lambda: "R:" + rng.choice(["reel", "jig"]), lambda: "F:" + rng.choice(
                    ["dir/other.abc", "session", "a_very_long_file_name_indeed.abc"]),
                lambda: rng.choice(["\\vfill", "\\message{file level}", "\\def\\y{z}"])]
            for _ in range(rng.choice([0, 0, 0, 1, 2])):
                out.append(rng.choice(pool)())
        else:
            if rng.random() < 0.08:
                out.append("% " + rng.choice(["Set of tunes", "From the session",
                                               "Next set"]))
            if rng.random() < 0.03:
                out.append("O:" + rng.choice(ORIGINS))
        for ln in out:
            if ln.startswith("M:"):
                self.file_meter = ln[2:]
        return out

    # -- songs (lenient) -----------------------------------------------------
    SYLLABLES = ["la", "ma", "ri", "do", "so", "ven", "tor", "bel", "na", "shee", "glen",
                 "mor", "an", "the", "o", "sing", "wind", "day", "\\'e", "caf\\'e",
                 "s\u00e5", "gr\u00fcn", "\\aa", "n\\~no", "f\u00f6r"]

    def song_word(self):
        """A word of one to three syllables, written with hyphens."""
        rng = self.rng
        return [rng.choice(self.SYLLABLES) for _ in range(rng.choice([1, 1, 1, 2, 2, 3]))]

    def song_line(self, bars, bar_len, dnl, low, high, chords):
        """One line of music: its text and, per bar, how many of its notes take
        a syllable."""
        rng = self.rng
        parts, takes = [], []
        prev = (low + high) // 2
        tied = False
        for b in range(bars):
            left, text, n = bar_len, [], 0
            while left > 0:
                d = rng.choice([u for u in (dnl, 2 * dnl, dnl // 2 or dnl) if u <= left])
                if rng.random() < 0.07 and not tied:
                    text.append("z" + length_text(d, dnl))
                else:
                    prev = max(low, min(high, prev + rng.choice([-2, -1, -1, 0, 1, 1, 2])))
                    if rng.random() < 0.15 and chords:
                        text.append('"%s"' % rng.choice(chords))
                    if rng.random() < 0.05 and not tied:
                        text.append("{%s}" % note_name(min(high, prev + 1)))
                    if rng.random() < 0.05:
                        head = "[%s%s]" % (note_name(prev), note_name(min(high, prev + 2)))
                    else:
                        head = note_name(prev)
                    text.append(head + length_text(d, dnl))
                    if not tied:
                        n += 1
                    tied = rng.random() < 0.06 and left > d
                    if tied:
                        text[-1] += "-"
                left -= d
            parts.append(" ".join(text))
            takes.append(n)
        return "|".join(parts) + "|", takes

    def song_words(self, takes, mistake):
        """A words line for bars whose notes take `takes` syllables each."""
        rng = self.rng
        out = []
        total = sum(takes)
        given = 0
        bar = 0
        in_bar = 0
        while given < total:
            if in_bar >= takes[bar]:
                bar, in_bar = bar + 1, 0
                continue
            r = rng.random()
            room = takes[bar] - in_bar
            if r < 0.06 and in_bar > 0 and bar + 1 < len(takes):
                out.append("|")  # the rest of the bar without words
                given += room
                bar, in_bar = bar + 1, 0
                continue
            if r < 0.12 and out and out[-1] not in ("|", "*"):
                out.append("_")
            elif r < 0.17:
                out.append("*")
            else:
                word = self.song_word()[:room]
                if rng.random() < 0.05 and len(word) == 1:
                    word = [word[0] + "\\-" + rng.choice(self.SYLLABLES)]
                if rng.random() < 0.04 and room > 1 and len(word) == 1:
                    word = [word[0] + "~" + rng.choice(self.SYLLABLES)]
                text = "-".join(word)
                if len(word) == 2 and rng.random() < 0.1 and room > 2:
                    text = word[0] + " - " + word[1]  # a lone hyphen: a note of its own
                    given += 1
                    in_bar += 1
                out.append(text)
                given += len(word) - 1
                in_bar += len(word) - 1
            given += 1
            in_bar += 1
        if mistake:
            out += [rng.choice(self.SYLLABLES) for _ in range(rng.randint(1, 3))]
        elif rng.random() < 0.2 and out and out[-1] not in ("|", "*", "_"):
            out[-1] += "-"  # a word that goes on in the next line's words
        return "w:" + " ".join(out)

    def song_tune(self, number):
        rng = self.rng
        meter, dnl, bar_len = rng.choice([("3/4", 4, 24), ("4/4", 8, 32), ("2/4", 8, 16),
                                          ("6/8", 4, 24), ("4/4", 8, 32)])
        tonic, mode = rng.choice(REAL_KEYS)
        sharps = key_sharps(tonic, mode)
        chords = chord_names(sharps)
        clef, low, high = rng.choice([("", 18, 30), ("", 16, 28), (" clef=bass", 6, 18),
                                      (" bass", 6, 18), (" alto", 12, 24)])
        lines = ["X:%d" % number, "T:" + title(rng).replace("The ", "Song of the ", 1)]
        if rng.random() < 0.3:
            lines.append("C:" + rng.choice(["Trad.", "Anon.", "M. \\'Ev\\'e", "J. S\u00f8rensen"]))
        lines += ["M:" + meter, "L:1/%d" % (32 // dnl)]
        if rng.random() < 0.3:
            lines.append("Q:1/4=%d" % rng.choice([72, 88, 96, 112]))
        lines.append("K:" + key_text(tonic, mode, rng) + clef)
        if rng.random() < 0.4:
            return lines + self.voices_body(bar_len, dnl, chords)
        verses = rng.choice([1, 1, 2, 2, 3])
        for k in range(rng.randint(2, 4)):
            music, takes = self.song_line(rng.choice([2, 3, 4]), bar_len, dnl, low, high, chords)
            if rng.random() < 0.15 and k > 0:
                lines.append(music)  # two lines of music under the next words
                music, more = self.song_line(2, bar_len, dnl, low, high, chords)
                takes = takes + more
            lines.append(music)
            for v in range(verses):
                lines.append(self.song_words(takes, rng.random() < self.mistakes / 3))
        if rng.random() < 0.4:
            lines += ["W:" + " ".join(rng.choice(self.SYLLABLES) for _ in range(6)),
                      "W:" + " ".join(rng.choice(self.SYLLABLES) for _ in range(5))]
        return lines

    def voices_body(self, bar_len, dnl, chords):
        """The body of a tune of two to four voices, in blocks, line by line or
        inline, sometimes with a %%score line, words under the first voice, a
        voice that enters late or (a mistake) one that stops early."""
        rng = self.rng
        n = rng.choice([2, 2, 3, 4])
        ids = rng.choice([["1", "2", "3", "4"], ["S", "A", "T", "B"], ["Fl", "Vc", "Pno", "Bs"]])[:n]
        ranges = [(18, 30), (16, 26), (9, 21), (6, 16)][:n]
        clefs = ["", "", " clef=bass", " clef=bass"][:n]
        if n == 2 and rng.random() < 0.5:
            ranges[1], clefs[1] = (6, 16), " clef=bass"
        nlines = rng.randint(2, 3)
        bars = [rng.choice([2, 3, 4]) for _ in range(nlines)]
        music = []  # per voice, per line: (text, syllable takes)
        for v in range(n):
            low, high = ranges[v]
            music.append([self.song_line(b, bar_len, dnl, low, high, chords if v == 0 else [])
                          for b in bars])
        # a voice that enters late: rests... it is written only from the last line on
        late = n >= 2 and rng.random() < 0.2
        short = rng.random() < self.mistakes
        head = []
        if rng.random() < 0.4:
            if n == 4 and rng.random() < 0.5:
                head.append("%%%%score (%s %s) (%s %s)" % tuple(ids))
            else:
                open_, close = rng.choice([("[", "]"), ("{", "}"), ("", "")])
                head.append("%%score " + open_ + " ".join(ids) + close)
        for v in range(n):
            definition = "V:" + ids[v]
            if rng.random() < 0.6:
                definition += ' name="%s"' % rng.choice(["Voice", "Flute", "Cello", "Tenor",
                                                          "Sopran", "Bass"])
            head.append(definition + clefs[v])
        body = []
        form = rng.choice(["blocks", "lines", "inline"])
        words = rng.random() < 0.5

        def lines_of(v, k):
            if v == 1 and late and k < nlines - 1:
                return None
            if v == n - 1 and short and k == nlines - 1:
                return None
            text, takes = music[v][k]
            out = [text]
            if v == 0 and words:
                out.append(self.song_words(takes, False))
            return out

        if form == "blocks":
            for v in range(n):
                body.append("V:" + ids[v])
                for k in range(nlines):
                    got = lines_of(v, k)
                    if got:
                        body += got
        else:
            for k in range(nlines):
                for v in range(n):
                    got = lines_of(v, k)
                    if not got:
                        continue
                    if form == "lines":
                        body += ["V:" + ids[v]] + got
                    else:
                        body += ["[V:%s] %s" % (ids[v], got[0])] + got[1:]
        return head + body

    def tune(self, remaining):
        number = self.next_number(remaining)
        if self.songs:
            return [], self.song_tune(number)
        pre = self.prelude()
        if self.wild:
            lines = self.wild_tune(number)
            if self.rng.random() < self.mistakes:
                header_end = next(i for i, ln in enumerate(lines) if ln.startswith("K:")) + 1
                self.mutate(lines, header_end)
        else:
            lines = self.realistic_tune(number)
        return pre, lines


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--seed", type=int, required=True)
    ap.add_argument("--tunes", type=int, required=True)
    ap.add_argument("--mode", choices=["realistic", "wild", "songs"], default="realistic")
    ap.add_argument("--split", metavar="FOLDER",
                    help="write each tune to its own file in FOLDER")
    ap.add_argument("--mistakes", type=float, default=0.12, metavar="P",
                    help="wild mode: share of tunes given a deliberate mistake")
    args = ap.parse_args()
    gen = Gen(args.seed, args.mode)
    gen.mistakes = args.mistakes
    header = ["%% %s tunes written by gen_tunes.py, seed %d" % (args.mode, args.seed), ""]
    if args.split:
        os.makedirs(args.split, exist_ok=True)
    out = list(header) if not args.split else []
    for k in range(args.tunes):
        file_meter = gen.file_meter
        pre, lines = gen.tune(args.tunes - k)
        if args.split:
            name = os.path.join(args.split, "t%04d.abc" % (k + 1))
            text = []
            if file_meter != "C" and not any(p.startswith("M:") for p in pre):
                text.append("M:" + file_meter)
            text += pre + lines
            with open(name, "w") as f:
                f.write("\n".join(text) + "\n")
            print(name)
        else:
            out += pre + lines + [""]
    if not args.split:
        sys.stdout.write("\n".join(out))


if __name__ == "__main__":
    main()
