#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads the shop marks of bent segments back from the SVG that tubrix-draw
writes, as XML, and checks them against the segment worked out here from
tubrix-calc's diameters and lengths: dashed rolling lines every 15 degrees
round the cone or pipe, each a generator of the length the two cuts leave
it, s = s0 -+ r0 tan(h) cos(psi) / (1 -+ k tan(h) cos(psi)) at either end;
clocking ticks at 0, 90, 180 and 270 degrees at both ends of every segment,
square or mitred, each labelled with its degrees.

Needs TUBRIX_DRAW and TUBRIX_CALC (the programs' paths) in the environment."""

import json
import math
import os
import subprocess
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

DRAW = os.environ.get("TUBRIX_DRAW", "tubrix-draw")
CALC = os.environ.get("TUBRIX_CALC", "tubrix-calc")

SVG = "{http://www.w3.org/2000/svg}"
THICKNESS = 1.0
EXACT = 1e-6  # mm: the SVG's coordinates carry the doubles' digits
TICK = 6.0  # mm along the generator


def lines_of(group):
    return [tuple(float(line.get(k)) for k in ("x1", "y1", "x2", "y2"))
            for line in group.iter(SVG + "line")]


class SegmentMarksReadBack(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        out = subprocess.run([CALC, "--format", "json"], check=True, capture_output=True,
                             text=True).stdout
        self.design = json.loads(out)

    def tearDown(self):
        self.folder.cleanup()

    def svg(self, bend):
        path = os.path.join(self.folder.name, "bent.svg")
        subprocess.run([DRAW, "-o", path, "--sheet-thickness", str(THICKNESS), "--max-sweep",
                        "360", "--bend", bend], check=True)
        root = ElementTree.parse(path).getroot()
        groups = {g.get("id"): g for g in root.iter(SVG + "g") if g.get("id")}
        return root, groups

    def pieces(self, root, groups, name):
        """The segment pieces' numbers whose layer label names the section."""
        found = []
        for g in root.iter(SVG + "g"):
            label = g.get("{http://www.inkscape.org/namespaces/inkscape}label") or ""
            if label.startswith("Piece ") and (name + ", segment") in label:
                found.append(g.get("id"))
        return found

    def generator_length(self, r1, r2, length, count, j, h, psi):
        """Along the sheet between the cuts of segment j (0 first) at psi."""
        k = (r2 - r1) / length
        lean = math.tan(h)
        s_a = length * j / count
        s_b = length * (j + 1) / count
        c = math.cos(psi)
        start = s_a if j == 0 else s_a + (r1 + k * s_a) * lean * c / (1.0 - k * lean * c)
        end = s_b if j + 1 == count else s_b - (r1 + k * s_b) * lean * c / (1.0 + k * lean * c)
        return (end - start) * math.hypot(1.0, k)

    def test_pipe_segments_roll_every_fifteen_degrees(self):
        root, groups = self.svg("stinger=30/2")
        r = (self.design["D6"] + THICKNESS) / 2.0
        length = self.design["L67"]
        ids = self.pieces(root, groups, "Stinger")
        self.assertEqual(len(ids), 2)
        for j, piece in enumerate(ids):
            guide = lines_of(groups[piece + "-guide"])
            # Upright generators; the first is the seam's edge (the inside).
            for x1, y1, x2, y2 in guide:
                self.assertAlmostEqual(x1, x2, delta=EXACT)
            left = min(x1 for x1, _, _, _ in guide)
            steps = sorted(round((x1 - left) / r / math.radians(15.0)) for x1, _, _, _ in guide)
            self.assertEqual(steps, list(range(25)))  # 0 to 360 by 15, both edges
            for x1, y1, x2, y2 in guide:
                psi = (x1 - left) / r
                self.assertAlmostEqual(psi / math.radians(15.0), round(psi / math.radians(15.0)),
                                       delta=1e-9)
                self.assertAlmostEqual(abs(y2 - y1),
                                       self.generator_length(r, r, length, 2, j,
                                                             math.radians(15.0), psi),
                                       delta=EXACT)
            self.check_ticks(groups, piece, lambda x, y: (x - left) / r, 10)

    def test_cone_segments_roll_every_fifteen_degrees(self):
        root, groups = self.svg("diffuser-cone-1=60/3")
        r1 = (self.design["D1"] + THICKNESS) / 2.0
        r2 = (self.design["D2"] + THICKNESS) / 2.0
        length = self.design["L12"]
        sine = (r2 - r1) / math.hypot(length, r2 - r1)
        ids = self.pieces(root, groups, "Diffuser cone 1")
        self.assertEqual(len(ids), 3)
        for j, piece in enumerate(ids):
            guide = lines_of(groups[piece + "-guide"])
            self.assertEqual(len(guide), 25)
            # The seam's two edges (the inside lines, drawn first) meet at the apex.
            (ax1, ay1, ax2, ay2), (bx1, by1, bx2, by2) = guide[0], guide[1]
            da = (ax2 - ax1, ay2 - ay1)
            db = (bx2 - bx1, by2 - by1)
            t = ((bx1 - ax1) * db[1] - (by1 - ay1) * db[0]) / (da[0] * db[1] - da[1] * db[0])
            apex = (ax1 + t * da[0], ay1 + t * da[1])

            def turn(x, y):
                """Radians round the cone from the first edge."""
                a = math.atan2(y - apex[1], x - apex[0]) - math.atan2(ay1 - apex[1], ax1 - apex[0])
                return abs(math.atan2(math.sin(a), math.cos(a))) / sine

            steps = []
            for x1, y1, x2, y2 in guide:
                # Through the apex, at a whole number of 15 degree steps.
                cross = (x1 - apex[0]) * (y2 - apex[1]) - (y1 - apex[1]) * (x2 - apex[0])
                self.assertAlmostEqual(cross / math.hypot(x2 - x1, y2 - y1), 0.0, delta=1e-5)
                psi = turn(x1, y1)
                step = psi / math.radians(15.0)
                self.assertAlmostEqual(step, round(step), delta=1e-6)
                steps.append(round(step))
                self.assertAlmostEqual(math.hypot(x2 - x1, y2 - y1),
                                       self.generator_length(r1, r2, length, 3, j,
                                                             math.radians(15.0), psi),
                                       delta=1e-6)
            # 0 to 360 by 15, both edges (the flat sweeps under half a turn,
            # so that the angle from the first edge does not wrap).
            self.assertLess(sine * 360.0, 180.0)
            self.assertEqual(sorted(steps), list(range(25)))
            self.check_ticks(groups, piece, turn, 10)

    def check_ticks(self, groups, piece, psi_of, count):
        """Ticks TICK long at 0, 90, 180, 270 degrees on both ends, each
        labelled with its degrees."""
        mark = lines_of(groups[piece + "-mark"])
        ticks = [m for m in mark if abs(math.hypot(m[2] - m[0], m[3] - m[1]) - TICK) < 1e-6]
        self.assertEqual(len(ticks), count)
        for x1, y1, _, _ in ticks:
            quarter = psi_of(x1, y1) / math.radians(90.0)
            self.assertAlmostEqual(quarter, round(quarter), delta=1e-6)
        texts = [t.text for t in groups[piece + "-text"].iter(SVG + "text")]
        for degrees in ("0\u00b0", "90\u00b0", "180\u00b0", "270\u00b0"):
            self.assertIn(degrees, texts)


if __name__ == "__main__":
    unittest.main()
