#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads back the PDF the web page writes (the written_pdf test program
calls the page's drawing function with the same option words) next to
tubrix-draw's: the very same bytes, so one writer; then, through pdfminer
and poppler as independent readers, pages of the same sizes, the same
characters at the same places, the same cut outlines, a 100 mm (4 in) scale
bar on every page that measures exactly that in the PDF's own coordinates,
the request not to scale when printing, and the same bytes on every run. Its
tiles pass the checks tubrix-draw's pass (pattern_readback_test.py): 10 mm
overlaps, crosses that line up, outlines true to their sectors.

Needs TUBRIX_DRAW, TUBRIX_CALC and TUBRIX_WRITTEN_PDF (the programs' paths)
in the environment and poppler-utils."""

import math
from collections import Counter
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pattern_readback_test as readback  # noqa: E402
from pdfminer.high_level import extract_pages  # noqa: E402
from pdfminer.layout import LTChar  # noqa: E402

WRITTEN = os.environ.get("TUBRIX_WRITTEN_PDF", "written_pdf")
MM_PER_PT = readback.MM_PER_PT
PLACE_TOLERANCE = 0.01  # mm
# The pages' margin, and the bands above and below a tile (mm).
MARGIN, LABEL_BAND, BAR_BAND = 10.0, 12.0, 16.0
# The writer keeps arcs within 0.001 mm and writes figures to 0.001 mm.
OUTLINE_TOLERANCE = 0.002  # mm

CASES = [
    ("the default design", []),
    ("a large chamber", ["--power", "60"]),
    ("a bent chamber", ["--bend", "header=30/3", "--bend", "belly=45/3@90",
                        "--sheet-thickness", "1"]),
    ("inches on letter paper", ["--units", "in", "--paper", "letter", "--seam-allowance", "6"]),
    ("a small paper", ["--paper", "150x150"]),
    ("a large paper", ["--paper", "600x900", "--max-sweep", "120"]),
]


def written(path, args):
    with open(path, "wb") as out:
        subprocess.run([WRITTEN, *args], stdout=out, check=True)
    with open(path, "rb") as pdf:
        return pdf.read()


def media_boxes(path):
    with open(path, "rb") as pdf:
        data = pdf.read()
    objects = {int(n): body for n, body in re.findall(rb"(?s)(\d+) 0 obj(.*?)endobj", data)}
    kids = re.search(rb"/Kids\s*\[([^\]]*)\]", data).group(1)
    return [tuple(float(v) for v in re.search(rb"/MediaBox\s*\[([^\]]*)\]",
                                              objects[int(n)]).group(1).split())
            for n in re.findall(rb"(\d+) 0 R", kids)]


def glyphs(path, pages=None):
    """[(page width, height in mm, [(character, origin (x, y) in mm from the
    top-left corner, advance in mm, direction (cos, sin))])] of each page,
    as pdfminer reads them through the fonts' ToUnicode maps."""
    result = []
    for page in extract_pages(path, page_numbers=pages, laparams=None):
        found = []

        def visit(item):
            if isinstance(item, LTChar):
                a, b, _, _, e, f = item.matrix
                norm = math.hypot(a, b)
                found.append((item.get_text(), (e * MM_PER_PT, (page.height - f) * MM_PER_PT),
                              item.adv * norm * MM_PER_PT, (a / norm, b / norm)))
            elif hasattr(item, "__iter__"):
                for child in item:
                    visit(child)

        visit(page)
        result.append((page.width * MM_PER_PT, page.height * MM_PER_PT, found))
    return result


def cut_lines(height, stream):
    """The cut outlines of a page as polylines through points 0.5 mm apart
    at most (on an arc of radius R, within 0.03 / R mm of it)."""
    return [readback.dense_samples(path, 0.5) for colour, path in readback.pdf_strokes(height, stream)
            if readback.is_cut(*(100 * v for v in colour))]


def farthest(lines, others):
    """The farthest any point of the polylines lies from the others."""
    grid = {}
    for other in others:
        for p, q in zip(other, other[1:]):
            for x in range(math.floor(min(p[0], q[0])), math.floor(max(p[0], q[0])) + 1):
                for y in range(math.floor(min(p[1], q[1])), math.floor(max(p[1], q[1])) + 1):
                    grid.setdefault((x, y), []).append((p, q))

    def distance(point, segment):
        (px, py), ((ax, ay), (bx, by)) = point, segment
        dx, dy = bx - ax, by - ay
        t = ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy) if dx or dy else 0.0
        t = min(1.0, max(0.0, t))
        return math.hypot(px - ax - t * dx, py - ay - t * dy)

    worst = 0.0
    for line in lines:
        for x, y in line:
            near = [segment for i in (-1, 0, 1) for j in (-1, 0, 1)
                    for segment in grid.get((math.floor(x) + i, math.floor(y) + j), [])]
            worst = max(worst, min((distance((x, y), s) for s in near), default=math.inf))
    return worst


class WrittenPdf(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="tubrix-written-pdf-")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder)

    def check_glyphs(self, ours, theirs, case):
        """Every character of ours where tubrix-draw's PDF has it, at the
        same advance (so the same size) and turn; and every one of
        tubrix-draw's that shows (on a tile, those within its frame) in
        ours."""
        self.assertEqual(len(ours), len(theirs), case)
        for page, ((width, height, our_glyphs), (_, _, their_glyphs)) in enumerate(
                zip(ours, theirs), start=1):
            left = {}
            for glyph in their_glyphs:
                left.setdefault(glyph[0], []).append(glyph)
            for character, at, advance, turn in our_glyphs:
                places = left.get(character, [])
                self.assertTrue(places, (case, page, character, at, "not in tubrix-draw's PDF"))
                there = min(places, key=lambda place: math.dist(place[1], at))
                places.remove(there)
                self.assertLess(math.dist(at, there[1]), PLACE_TOLERANCE,
                                (case, page, character, at, there))
                self.assertAlmostEqual(advance, there[2], delta=0.001 + 0.003 * advance,
                                       msg=(case, page, character))
                self.assertLess(math.dist(turn, there[3]), 1e-3, (case, page, character))
            text = "".join(glyph[0] for glyph in our_glyphs)
            tile = re.search(r"\d+\. .+: row \d+ of \d+, column \d+ of \d+", text)
            frame = (MARGIN + 5.0, MARGIN + LABEL_BAND + 5.0, width - MARGIN - 5.0,
                     height - MARGIN - BAR_BAND - 5.0)
            for character, rest in left.items():
                for _, (x, y), _, _ in rest:
                    shown = not tile or (frame[0] <= x <= frame[2] and frame[1] <= y <= frame[3])
                    self.assertFalse(shown, (case, page, character, (x, y), "left out"))

    def test_the_pages_match_tubrix_draws(self):
        for case, args in CASES:
            with self.subTest(case=case):
                ours = os.path.join(self.folder, "ours.pdf")
                theirs = os.path.join(self.folder, "theirs.pdf")
                data = written(ours, args)
                self.assertEqual(written(ours, args), data, "the same bytes on every run")
                readback.run(readback.DRAW, "-o", theirs, *args)
                with open(theirs, "rb") as pdf:
                    self.assertTrue(pdf.read() == data, (case, "not tubrix-draw's bytes"))
                # Every page of the same size.
                our_boxes, their_boxes = media_boxes(ours), media_boxes(theirs)
                self.assertEqual(len(our_boxes), len(their_boxes), case)
                for a, b in zip(our_boxes, their_boxes):
                    for u, v in zip(a, b):
                        self.assertAlmostEqual(u, v, delta=0.01, msg=case)
                self.assertIn(b"/ViewerPreferences << /PrintScaling /None >>", data)
                # The texts and outlines of a long document's first pages
                # (the overview and the first tiles) and last: pdfminer takes
                # a tenth of a second a page.
                pages = [0, 1, 2, 3, len(our_boxes) - 2, len(our_boxes) - 1] \
                    if len(our_boxes) > 12 else None
                our_glyphs = glyphs(ours, pages)
                self.check_glyphs(our_glyphs, glyphs(theirs, pages), case)
                # poppler reads the same characters, through the ToUnicode
                # map alone (pdfminer falls back on the font's own cmap).
                texts = readback.run("pdftotext", "-raw", ours, "-").stdout.split("\f")
                for index, (_, _, found) in zip(pages or range(len(our_glyphs)), our_glyphs):
                    self.assertEqual(Counter(c for c in texts[index] if not c.isspace()),
                                     Counter(g[0] for g in found if not g[0].isspace()),
                                     (case, index + 1))
                # The scale bar on every page, read from its filled
                # rectangle: exactly 100 mm (4 in) in the PDF's coordinates.
                bar = 101.6 if "in" in args else 100.0
                our_pages, their_pages = readback.pdf_pages(ours), readback.pdf_pages(theirs)
                for page, (height, stream) in enumerate(our_pages, start=1):
                    fills = []
                    readback.pdf_strokes(height, stream, fills=fills)
                    bars = [readback.box(readback.samples(path)) for path in fills
                            if len(path) == 4]
                    # 3 mm high from the left margin (text halos are as high).
                    bars = [b for b in bars
                            if abs(b[3] - b[1] - 3.0) < 0.001 and abs(b[0] - MARGIN) < 0.001]
                    self.assertEqual(len(bars), 1, (case, page))
                    self.assertAlmostEqual(bars[0][2] - bars[0][0], bar, delta=0.0005,
                                           msg=(case, page))
                # The cut outlines where tubrix-draw's PDF has them.
                for index in pages if pages else range(len(our_pages)):
                    page = index + 1
                    a, b = cut_lines(*our_pages[index]), cut_lines(*their_pages[index])
                    self.assertEqual(bool(a), bool(b), (case, page))
                    if a:
                        self.assertLess(farthest(a, b), OUTLINE_TOLERANCE, (case, page))
                        self.assertLess(farthest(b, a), OUTLINE_TOLERANCE, (case, page))


GOLDEN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "golden")


class GoldenPdf(unittest.TestCase):
    """The default design's PDF against what tubrix-draw wrote through cairo
    before the one writer (golden/default_chamber_pdf*.txt: poppler's
    text of each page and the pages' sizes): the same pages of the same
    sizes, an overview page and every tile of one column with the very
    same text, and on the tiles a text crosses (which cairo wrote up to ten
    ems beyond the tile) only the words, or the parts of them, that cairo's
    page showed."""

    def test_the_text_and_pages_are_as_before(self):
        folder = tempfile.mkdtemp(prefix="tubrix-golden-pdf-")
        try:
            pdf = os.path.join(folder, "chamber.pdf")
            readback.run(readback.DRAW, "-o", pdf)
            sizes = [line for line in readback.run("pdfinfo", "-f", "1", "-l", "100", pdf)
                     .stdout.splitlines() if re.match(r"Page +\d+ size", line)]
            texts = readback.run("pdftotext", "-raw", pdf, "-").stdout.split("\f")
        finally:
            shutil.rmtree(folder)
        with open(os.path.join(GOLDEN, "default_chamber_pdf_sizes.txt"), encoding="utf-8") as f:
            self.assertEqual(sizes, f.read().splitlines())
        with open(os.path.join(GOLDEN, "default_chamber_pdf.txt"), encoding="utf-8") as f:
            golden = f.read().split("\f")
        self.assertEqual(len(texts), len(golden))
        for page, (text, before) in enumerate(zip(texts, golden), start=1):
            tile = re.search(r"column \d+ of (\d+)", before)
            if not tile or tile.group(1) == "1":
                self.assertEqual(text, before, page)
                continue
            words = before.split()
            for word in text.split():
                self.assertTrue(any(word in whole for whole in words), (page, word))


class WrittenTiles(readback.PdfTiles):
    """tubrix-draw's tile checks on our writer's PDF (the default design's
    and the 50 cc one's: each check once)."""

    def tiles(self, args):
        real = readback.run

        def ours(*command, **kwargs):
            if command[0] == readback.DRAW and command[1] == "-o":
                written(command[2], list(command[3:]))
                return None
            return real(*command, **kwargs)

        readback.run = ours
        try:
            return super().tiles(args)
        finally:
            readback.run = real

    test_cut_lines_stay_clear_of_the_outer_frames = None
    test_each_pieces_figures_lie_whole_on_one_tile = None
    test_patterns_of_three_rows_and_columns_and_more = None


if __name__ == "__main__":
    unittest.main()
