#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads every mark of tubrix-draw's sweep chart back from its PDF, over a
table of ranges: the two panels' frames, the ticks and their labels on
each axis, a line per series through the figures tubrix-calc gives for
the same sweep, and the current value's line, which the chart has exactly
when that value lies in the range, its ends included.

Needs TUBRIX_DRAW and TUBRIX_CALC (the programs' paths) in the environment
and poppler-utils."""

import json
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pattern_readback_test import MM_PER_PT, apply, multiply, pdf_pages, pdf_tokens  # noqa: E402

DRAW = os.environ.get("TUBRIX_DRAW", "tubrix-draw")
CALC = os.environ.get("TUBRIX_CALC", "tubrix-calc")

TOLERANCE = 0.01  # mm; the PDF writes a thousandth of a mm

# The lines of each panel, top panel first, as tubrix-calc names the figures.
DIAMETERS = ["D1", "D2", "D3", "D4", "D6"]
LENGTHS = ["L01", "L12", "L23", "L34", "L45", "L56", "TotalLength"]

# (sweep, the option's field in the JSON, the design's own value of it):
# the current value inside the range, at either end, beyond it, a range
# run backwards and steps that are not whole numbers.
RANGES = [
    ("rpm=8000:13000:2500", "rpm", 9800.0),
    ("rpm=9800:12000:100", "rpm", 9800.0),
    ("rpm=7000:9800:200", "rpm", 9800.0),
    ("rpm=13000:8000:-1000", "rpm", 9800.0),
    ("rpm=10000:12000:500", "rpm", 9800.0),
    ("exhaust-duration=170:200:2.5", "exhaustDuration", 180.8),
    ("power=27.1:40:0.1", "power", 27.0),
]


def run(*args):
    return subprocess.run(args, capture_output=True, text=True, check=True)


def pdf_marks(height, stream):
    """[(operator, colour (r, g, b), points in mm from the top-left)] of
    every stroked ("S") and filled ("f") path of a page."""
    ctm, stack, stroke, fill, operands = (1.0, 0.0, 0.0, 1.0, 0.0, 0.0), [], None, None, []
    path, marks, in_text = [], [], False

    def point(x, y):
        px, py = apply(ctm, (x, y))
        return (px * MM_PER_PT, (height - py) * MM_PER_PT)

    for token in pdf_tokens(stream):
        if in_text:
            in_text = token != b"ET"
            continue
        try:
            operands.append(float(token))
            continue
        except ValueError:
            pass
        op, values, operands = token, operands, []
        if op == b"BT":
            in_text = True
        elif op == b"q":
            stack.append(ctm)
        elif op == b"Q":
            ctm = stack.pop()
        elif op == b"cm":
            ctm = multiply(ctm, tuple(values))
        elif op == b"RG":
            stroke = tuple(values)
        elif op == b"rg":
            fill = tuple(values)
        elif op in (b"m", b"l"):
            path.append(point(*values))
        elif op == b"c":
            path.append(point(*values[4:6]))
        elif op == b"re":
            x, y, w, h = values
            path += [point(x, y), point(x + w, y), point(x + w, y + h), point(x, y + h)]
        elif op == b"h":
            # A closed path's explicit last line back to its start is the
            # closing itself: a rectangle keeps its four corners.
            if len(path) > 1 and math.dist(path[0], path[-1]) < 1e-6:
                path.pop()
        elif op in (b"S", b"f", b"f*"):
            marks.append((op.decode(), stroke if op == b"S" else fill, path))
            path = []
        elif op == b"n":
            path = []
    return marks


def on_line(path, point, tolerance=0.02):
    """Whether point lies on the polyline, within tolerance mm."""
    for a, b in zip(path, path[1:]):
        length = math.dist(a, b)
        t = 0.0 if length == 0.0 else max(0.0, min(1.0, (
            (point[0] - a[0]) * (b[0] - a[0]) + (point[1] - a[1]) * (b[1] - a[1])) / length ** 2))
        if math.dist(point, (a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]))) <= tolerance:
            return True
    return False


def near(a, b, tolerance=TOLERANCE):
    return abs(a - b) <= tolerance


class SweepChartReadBack(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="tubrix-chart-")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder)

    def read(self, sweep):
        pdf = os.path.join(self.folder, "chart.pdf")
        run(DRAW, "--sweep", sweep, "-o", pdf)
        pages = pdf_pages(pdf)
        self.assertEqual(len(pages), 1)
        marks = pdf_marks(*pages[0])
        html = run("pdftotext", "-bbox", pdf, "-").stdout
        words = []
        for x0, y0, x1, y1, text in re.findall(
                r'<word xMin="([^"]*)" yMin="([^"]*)" xMax="([^"]*)" yMax="([^"]*)">([^<]*)</word>',
                html):
            box = [float(v) * MM_PER_PT for v in (x0, y0, x1, y1)]
            words.append(((box[0] + box[2]) / 2.0, (box[1] + box[3]) / 2.0, box, text))
        return marks, words

    @staticmethod
    def numbers(words, where):
        """The words that are numbers, in the region where((x, y)) accepts."""
        found = []
        for x, y, box, text in words:
            if re.fullmatch(r"-?[0-9.]+", text) and where(x, y, box):
                found.append((x, y, float(text)))
        return found

    def check_range(self, sweep, field, current):
        points = json.loads(run(CALC, "--sweep", sweep, "--format", "json").stdout)
        self.assertTrue(all("D1" in p for p in points), "every value computes")
        values = [p[field] for p in points]
        low, high = min(values), max(values)
        marks, words = self.read(sweep)
        frame_ink = (0.25, 0.25, 0.25)

        # Two panels, one above the other, the same width.
        frames = sorted((min(y for _, y in path), max(y for _, y in path),
                         min(x for x, _ in path), max(x for x, _ in path))
                        for op, colour, path in marks
                        if op == "S" and colour == frame_ink and len(path) == 4)
        self.assertEqual(len(frames), 2)
        (top, upper_bottom, left, right), (lower_top, bottom, left2, right2) = frames
        self.assertTrue(near(left, left2) and near(right, right2))
        self.assertLess(upper_bottom, lower_top)

        def x_of(value):
            return left + (value - low) / (high - low) * (right - left)

        ticks = [path for op, colour, path in marks
                 if op == "S" and colour == frame_ink and len(path) == 2]

        # The x axis spans the range exactly; a tick below each panel at
        # every multiple of a round step in it, labelled with its value
        # under the lower panel.
        for panel_bottom in (upper_bottom, bottom):
            xs = sorted(a[0] for a, b in ticks if near(a[0], b[0]) and near(a[1], panel_bottom)
                        and b[1] > a[1])
            labels = self.numbers(words, lambda x, y, box: bottom < y < bottom + 10.0)
            self.assertGreaterEqual(len(xs), 2, sweep)
            tick_values = [low + (x - left) / (right - left) * (high - low) for x in xs]
            # A round step: 1, 2, 2.5 or 5 times a power of ten.
            measured = tick_values[1] - tick_values[0]
            power = 10.0 ** math.floor(math.log10(measured))
            rounds = [r * power for r in (1.0, 2.0, 2.5, 5.0, 10.0)
                      if near(measured / power, r, 1e-3)]
            self.assertEqual(len(rounds), 1, (sweep, measured))
            step = rounds[0]
            first = math.ceil(low / step - 1e-6) * step
            count = int(math.floor(high / step + 1e-6) - math.ceil(low / step - 1e-6)) + 1
            self.assertEqual(len(xs), count, sweep)
            for i, x in enumerate(xs):
                self.assertTrue(near(x, x_of(first + i * step), 0.02), (sweep, i))
                if panel_bottom == bottom:
                    label = [v for lx, _, v in labels if near(lx, x, 0.5)]
                    self.assertEqual(len(label), 1, (sweep, x))
                    self.assertAlmostEqual(label[0], first + i * step, delta=step * 1e-6)

        # Each y axis runs from a labelled tick at the panel's bottom to
        # one at its top, the ticks evenly spaced; every figure lies on it.
        axes = []
        for panel_top, panel_bottom, names in ((top, upper_bottom, DIAMETERS),
                                               (lower_top, bottom, LENGTHS)):
            ys = sorted(b[1] for a, b in ticks if near(a[1], b[1]) and near(b[0], left)
                        and a[0] < left and panel_top - 0.1 <= b[1] <= panel_bottom + 0.1)
            self.assertTrue(near(ys[0], panel_top) and near(ys[-1], panel_bottom), sweep)
            labels = []
            for y in ys:
                label = self.numbers(words, lambda x, wy, box: box[2] < left and near(wy, y, 1.5))
                self.assertEqual(len(label), 1, (sweep, y))
                labels.append(label[0][2])
            span = (labels[0] - labels[-1]) / (panel_bottom - panel_top)
            for y, value in zip(ys, labels):
                self.assertAlmostEqual(value, labels[-1] + (panel_bottom - y) * span,
                                       delta=abs(span) * 0.02, msg=sweep)
            figures = [p[name] for p in points for name in names]
            self.assertLessEqual(labels[-1], min(figures))
            self.assertGreaterEqual(labels[0], max(figures))
            axes.append((panel_top, panel_bottom, labels[0], labels[-1], names))

        # A line per series through its figure at every value, in the order
        # the sweep runs.
        # (A line that runs straight may be written as fewer segments.)
        # (The findings' frame, when the sweep has findings, stands above the
        # panels.)
        lines = [path for op, colour, path in marks
                 if op == "S" and len(path) >= 2 and max(x for x, _ in path) <= right + 0.1 and
                 min(y for _, y in path) >= top - 0.1 and
                 colour not in (frame_ink, (0.55, 0.55, 0.55)) and
                 not (min(y for _, y in path) < upper_bottom and max(y for _, y in path) > lower_top)]
        self.assertEqual(len(lines), len(DIAMETERS) + len(LENGTHS), sweep)
        for panel_top, panel_bottom, at_top, at_bottom, names in axes:
            for name in names:
                want = [(x_of(p[field]), panel_bottom - (p[name] - at_bottom) /
                         (at_top - at_bottom) * (panel_bottom - panel_top)) for p in points]
                matching = [path for path in lines
                            if math.dist(path[0], want[0]) <= 0.02 and
                            math.dist(path[-1], want[-1]) <= 0.02 and
                            all(on_line(path, point) for point in want)]
                self.assertEqual(len(matching), 1, (sweep, name))

        # The current value: a line across both panels and its label, only
        # when the value lies in the range.
        markers = [path for op, colour, path in marks
                   if op == "S" and colour == (0.0, 0.0, 0.0) and len(path) == 2 and
                   near(path[0][0], path[1][0]) and near(min(p[1] for p in path), top) and
                   near(max(p[1] for p in path), bottom)]
        label = [w for w in words if w[3] == "current"]
        if low <= current <= high:
            self.assertEqual(len(markers), 1, sweep)
            self.assertTrue(near(markers[0][0][0], x_of(current), 0.02), sweep)
            self.assertEqual(len(label), 1, sweep)
            self.assertLess(label[0][1], top)
        else:
            self.assertEqual(markers, [], sweep)
            self.assertEqual(label, [], sweep)

    def test_every_mark_over_a_table_of_ranges(self):
        for sweep, field, current in RANGES:
            with self.subTest(sweep):
                self.check_range(sweep, field, current)


if __name__ == "__main__":
    unittest.main()
