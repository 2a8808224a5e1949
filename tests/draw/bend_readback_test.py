#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads the segments of bent sections back from the DXF that tubrix-draw
writes, with ezdxf, and rolls every cut curve back onto its own cone or
pipe, worked out here from tubrix-calc's diameters and lengths: each point
must lie on its joint plane (through the axis point where the segments
meet, square to the bisector of their axes) to 1e-6 mm, and every chord of
the polylines within 0.01 mm of the true curve.

Needs TUBRIX_DRAW and TUBRIX_CALC (the programs' paths) in the environment
and Debian's python3-ezdxf."""

import json
import math
import os
import re
import subprocess
import tempfile
import unittest

import ezdxf

DRAW = os.environ.get("TUBRIX_DRAW", "tubrix-draw")
CALC = os.environ.get("TUBRIX_CALC", "tubrix-calc")

TOLERANCE = 1e-6  # mm, a point off its joint plane
CHORD = 0.01  # mm, a polyline off its true curve
THICKNESS = 1.0

# In chamber order; diffuser cone 2 stays straight (its pattern a sector
# of true arcs, not read here).
BENDS = [("header", 30.0, 2, 0.0), ("diffuser-cone-1", 90.0, 4, 0.0),
         ("diffuser-cone-3", 60.0, 3, 45.0), ("belly", 45.0, 3, 0.0),
         ("baffle-cone", 40.0, 3, 90.0), ("stinger", 30.0, 2, 90.0)]


def sections(design):
    """Each section's mid-surface radii at its two ends and its length."""
    d = [design["D%d" % i] for i in range(8)]
    ends = {"header": (d[0], d[0], design["L01"]),
            "diffuser-cone-1": (d[1], d[2], design["L12"]),
            "diffuser-cone-3": (d[3], d[4], design["L34"]),
            "belly": (d[4], d[4], design["L45"]),
            "baffle-cone": (d[5], d[6], design["L56"]),
            "stinger": (d[6], d[6], design["L67"])}
    return {name: ((a + THICKNESS) / 2.0, (b + THICKNESS) / 2.0, length)
            for name, (a, b, length) in ends.items()}


def chains(path):
    """The cut outlines as loops of points, in the order they were written:
    closed polylines of straight spans, or chains of LINEs (--dxf-entities
    lines)."""
    loops, current = [], []
    for entity in ezdxf.readfile(path).modelspace():
        if entity.dxftype() == "LWPOLYLINE" and entity.dxf.layer == "CUT":
            if current:
                loops.append(current)
            current = []
            points = list(entity.get_points("xyb"))
            if entity.closed and all(bulge == 0.0 for _, _, bulge in points):
                loops.append([((x, y), None) for x, y, _ in points])
            continue
        if entity.dxftype() != "LINE" or entity.dxf.layer != "CUT":
            if current:
                loops.append(current)
            current = []
            continue
        start = (entity.dxf.start.x, entity.dxf.start.y)
        end = (entity.dxf.end.x, entity.dxf.end.y)
        if current and math.dist(current[-1][1], start) > 1e-9:
            loops.append(current)
            current = []
        current.append((start, end))
    if current:
        loops.append(current)
    return [[line[0] for line in loop] for loop in loops if len(loop) > 20]


def split(points):
    """The loop's two curves, cut apart at its two longest sides (the
    straight edges along the seam), each with the edge before it."""
    n = len(points)
    sides = sorted(range(n), key=lambda k: math.dist(points[k], points[(k + 1) % n]))
    i, j = sorted(sides[-2:])
    first = points[i + 1:j + 1]
    second = points[j + 1:] + points[:i + 1]
    return first, second, (points[i], points[i + 1]), (points[j], points[(j + 1) % n])


def intersection(p, q):
    (x1, y1), (x2, y2) = p
    (x3, y3), (x4, y4) = q
    den = (x1 - x2) * (y3 - y4) - (y1 - y2) * (x3 - x4)
    a = x1 * y2 - y1 * x2
    b = x3 * y4 - y3 * x4
    return ((a * (x3 - x4) - (x1 - x2) * b) / den, (a * (y3 - y4) - (y1 - y2) * b) / den)


def off_plane(s, r, psi, s0, lean):
    """Signed distance of the surface point (s along the axis, r from it,
    at psi from the inside of the bend) from the joint plane through the
    axis point s0 whose normal leans from the axis by h towards the inside
    (lean = -h, the start of a segment) or the outside (lean = +h, its end)."""
    return (s - s0) * math.cos(lean) + r * math.cos(psi) * math.sin(lean)


class BentSegmentsReadBack(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        args = ["--sheet-thickness", str(THICKNESS)]
        for name, angle, count, roll in BENDS:
            args += ["--bend", "%s=%g/%d@%g" % (name, angle, count, roll)]
        self.args = args

    def tearDown(self):
        self.folder.cleanup()

    def loops(self, extra=()):
        path = os.path.join(self.folder.name, "bent.dxf")
        subprocess.run([DRAW, "--cut-only", "-o", path] + self.args + list(extra), check=True)
        return chains(path)

    def design(self):
        out = subprocess.run([CALC, "--format", "json"], check=True, capture_output=True,
                             text=True).stdout
        return json.loads(out)

    def test_cut_curves_roll_back_onto_their_joint_planes(self):
        model = sections(self.design())
        loops = self.loops()
        self.assertEqual(len(loops), sum(count for _, _, count, _ in BENDS))
        index = 0
        for name, angle, count, _ in BENDS:
            r1, r2, length = model[name]
            h = math.radians(angle / (count - 1)) / 2.0
            for j in range(count):
                with self.subTest(section=name, segment=j + 1):
                    self.check_segment(loops[index], r1, r2, length, h, j, count)
                index += 1

    def check_segment(self, points, r1, r2, length, h, j, count):
        first, second, edge1, edge2 = split(points)
        s0, s1 = length * j / count, length * (j + 1) / count
        start_lean = -h if j > 0 else 0.0
        end_lean = h if j + 1 < count else 0.0
        if r1 == r2:
            self.check_pipe(first, second, r1, s0, s1, start_lean, end_lean)
            return
        k = (r2 - r1) / length
        sine = abs(r2 - r1) / math.hypot(length, r2 - r1)
        apex = intersection(edge1, edge2)
        rho = lambda p: math.dist(p, apex)
        # The start curve lies at the section's start radius side.
        mean = lambda curve: sum(rho(p) for p in curve) / len(curve)
        start, end = (first, second) if (mean(first) < mean(second)) == (k > 0) else (second, first)
        # Turn about the apex from the edge at which the generators begin:
        # the one from which the other lies the cone's sweep counter-clockwise.
        a1 = math.atan2(edge1[0][1] - apex[1], edge1[0][0] - apex[0])
        a2 = math.atan2(edge2[0][1] - apex[1], edge2[0][0] - apex[0])
        sweep = 2.0 * math.pi * sine
        base = a1 if abs((a2 - a1) % (2 * math.pi) - sweep) < 1e-6 else a2

        def psi_of(p):
            turn = (math.atan2(p[1] - apex[1], p[0] - apex[0]) - base) % (2 * math.pi)
            if turn > sweep + 1e-9:
                turn -= 2 * math.pi
            return turn / sine  # seams on the inside: psi 0 at the first edge

        def true_point(psi, s_cut, lean):
            c = math.cos(psi) * math.sin(lean)
            s = (s_cut * math.cos(lean) - r1 * c) / (math.cos(lean) + k * c)
            r = r1 + k * s
            angle = base + psi * sine
            return (apex[0] + r / sine * math.cos(angle), apex[1] + r / sine * math.sin(angle))

        for curve, s_cut, lean in ((start, s0, start_lean), (end, s1, end_lean)):
            worst = 0.0
            for p in curve:
                r = rho(p) * sine
                s = (r - r1) / k
                worst = max(worst, abs(off_plane(s, r, psi_of(p), s_cut, lean)))
            self.assertLess(worst, TOLERANCE)
            self.check_chords(curve, psi_of, lambda psi: true_point(psi, s_cut, lean))

    def check_pipe(self, first, second, r, s0, s1, start_lean, end_lean):
        # The DXF's y runs against the pipe's axis; x round it from the seam.
        middle = sum(p[0] for p in first + second) / len(first + second)
        left = min(p[0] for p in first + second)
        self.assertAlmostEqual(middle - left, math.pi * r, delta=1e-6)
        start, end = (first, second) if first[0][1] > second[0][1] else (second, first)
        places = []
        for curve, lean in ((start, start_lean), (end, end_lean)):
            psi = [(p[0] - left) / r for p in curve]
            # The axis point is where the plane crosses the axis: the curve's
            # level less its sine, the same for every point.
            levels = [-p[1] - r * math.cos(q) * math.tan(-lean) for p, q in zip(curve, psi)]
            place = sum(levels) / len(levels)
            self.assertLess(max(abs(v - place) for v in levels), TOLERANCE)
            places.append(place)
            self.check_chords(curve, lambda p: (p[0] - left) / r,
                              lambda q, place=place, lean=lean:
                              (left + r * q, -(place - r * math.cos(q) * math.tan(lean))))
        self.assertAlmostEqual(places[1] - places[0], s1 - s0, delta=TOLERANCE)

    def test_weld_gap_moves_the_second_seam_edge_in_by_the_gap(self):
        """With --weld-gap every segment piece, split ones too, keeps its
        first seam edge on the true generator and has its second moved into
        the piece parallel to the true one by the gap, so that the rolled
        seam stands open by the gap; every point of its cut curves still
        rolls back onto its joint plane."""
        gap = 0.8
        extra = ["--weld-gap", str(gap), "--max-sweep", "25"]
        out = subprocess.run([CALC, "--format", "json"] + self.args + extra, check=True,
                             capture_output=True, text=True).stdout
        design = json.loads(out)
        ids = [section["id"] for section in design["sections"]]
        pieces = [piece for piece in design["pieces"] if piece["shape"] == "segment"]
        self.assertGreater(max(piece["parts"] for piece in pieces), 1)
        model = sections(self.design())
        bends = {name: (angle, count) for name, angle, count, _ in BENDS}
        loops = self.loops(extra)
        self.assertEqual(len(loops), len(pieces))
        for points, piece in zip(loops, pieces):
            with self.subTest(piece=piece["name"]):
                name = ids[piece["section"]]
                angle, count = bends[name]
                self.check_gapped(points, model[name], math.radians(angle / (count - 1)) / 2.0,
                                  piece, gap)

    def check_gapped(self, points, figures, h, piece, gap):
        r1, r2, length = figures
        j, count = piece["segment"] - 1, piece["segments"]
        part, parts = piece["part"], piece["parts"]
        s0, s1 = length * j / count, length * (j + 1) / count
        start_lean = -h if j > 0 else 0.0
        end_lean = h if j + 1 < count else 0.0
        # Seams on the inside: the piece spans these turns from the seam.
        turn_from = 2.0 * math.pi * (part - 1) / parts
        turn_to = 2.0 * math.pi * part / parts
        first, second, edge1, edge2 = split(points)
        if r1 == r2:
            # x round the pipe from its first edge, the moved one the gap
            # short of a whole turn's width.
            xs = [p[0] for p in first + second]
            self.assertAlmostEqual(max(xs) - min(xs), r1 * (turn_to - turn_from) - gap,
                                   delta=TOLERANCE)
            left = min(xs) - r1 * turn_from
            start, end = (first, second) if first[0][1] > second[0][1] else (second, first)
            for curve, s_cut, lean in ((start, s0, start_lean), (end, s1, end_lean)):
                levels = [-p[1] - r1 * math.cos((p[0] - left) / r1) * math.tan(-lean)
                          for p in curve]
                place = sum(levels) / len(levels)
                self.assertLess(max(abs(v - place) for v in levels), TOLERANCE)
            return
        k = (r2 - r1) / length
        sine = abs(r2 - r1) / math.hypot(length, r2 - r1)

        def s_on(psi, s_cut, lean):
            c = math.cos(psi) * math.sin(lean)
            return (s_cut * math.cos(lean) - r1 * c) / (math.cos(lean) + k * c)

        # Near the apex, for telling the edges and curves apart: the moved
        # edge does not run through it.
        near = intersection(edge1, edge2)
        rough = lambda p: math.dist(p, near)
        mean = lambda curve: sum(rough(p) for p in curve) / len(curve)
        start, end = (first, second) if (mean(first) < mean(second)) == (k > 0) else (second, first)
        # The first edge is the one the other lies counter-clockwise of.
        middle = lambda e: ((e[0][0] + e[1][0]) / 2.0 - near[0], (e[0][1] + e[1][1]) / 2.0 - near[1])
        m1, m2 = middle(edge1), middle(edge2)
        edge = edge1 if m1[0] * m2[1] - m1[1] * m2[0] > 0.0 else edge2
        a = min(edge, key=lambda p: min(math.dist(p, q) for q in start))
        b = edge[1] if a is edge[0] else edge[0]
        # Where the true generator there meets the two cuts, from the apex.
        rho_a = (r1 + k * s_on(turn_from, s0, start_lean)) / sine
        rho_b = (r1 + k * s_on(turn_from, s1, end_lean)) / sine
        self.assertAlmostEqual(math.dist(a, b), abs(rho_b - rho_a), delta=TOLERANCE)
        sign = 1.0 if rho_b > rho_a else -1.0
        u = ((b[0] - a[0]) / math.dist(a, b) * sign, (b[1] - a[1]) / math.dist(a, b) * sign)
        apex = (a[0] - u[0] * rho_a, a[1] - u[1] * rho_a)
        base = math.atan2(a[1] - apex[1], a[0] - apex[0]) - turn_from * sine

        def psi_of(p):
            turn = (math.atan2(p[1] - apex[1], p[0] - apex[0]) - base) % (2 * math.pi)
            if turn > 2.0 * math.pi * sine + 1e-9:
                turn -= 2 * math.pi
            return turn / sine

        for curve, s_cut, lean in ((start, s0, start_lean), (end, s1, end_lean)):
            worst = 0.0
            for p in curve:
                r = math.dist(p, apex) * sine
                worst = max(worst, abs(off_plane((r - r1) / k, r, psi_of(p), s_cut, lean)))
            self.assertLess(worst, TOLERANCE)
            # The curve's last point: the gap inside the true second edge.
            angle = base + turn_to * sine
            across = lambda q: abs((q[0] - a[0]) * u[1] - (q[1] - a[1]) * u[0])
            p = max(curve[0], curve[-1], key=across)
            inward = (math.sin(angle), -math.cos(angle))
            depth = (p[0] - apex[0]) * inward[0] + (p[1] - apex[1]) * inward[1]
            self.assertAlmostEqual(depth, gap, delta=TOLERANCE)

    def test_section_table_gives_bent_cones_their_development(self):
        """The PDF's first page lists every cone, bent or not, with the R, r
        and sweep (of each piece) of its flat development, worked out here
        from the diameters and lengths; bent sections are marked and a note
        says what the mark means."""
        path = os.path.join(self.folder.name, "bent.pdf")
        max_sweep = 25.0
        subprocess.run([DRAW, "-o", path, "--max-sweep", str(max_sweep)] + self.args, check=True)
        text = subprocess.run(["pdftotext", "-layout", "-f", "1", "-l", "1", path, "-"],
                              check=True, capture_output=True, text=True).stdout
        lines = text.splitlines()
        design = self.design()
        d = [design["D%d" % i] + THICKNESS for i in range(8)]
        cones = {"Diffuser cone 1": (d[1], d[2], design["L12"]),
                 "Diffuser cone 2": (d[2], d[3], design["L23"]),
                 "Diffuser cone 3": (d[3], d[4], design["L34"]),
                 "Baffle cone": (d[5], d[6], design["L56"])}
        bent = {section["name"] for section in design["sections"]
                if section["id"] in {name for name, _, _, _ in BENDS}}
        self.assertIn("Diffuser cone 1", bent)
        for section in design["sections"]:
            name = section["name"]
            with self.subTest(section=name):
                label = name + " *" if name in bent else name
                rows = [line for line in lines if re.match(re.escape(label) + r"\s{2,}", line)]
                self.assertEqual(len(rows), 1, text)
                figures = re.findall(r"(\d+\.\d+)(°?)", rows[0][len(label):])
                if name not in cones:
                    self.assertEqual(len(figures), 3, rows[0])  # the diameter, length, area
                    continue
                a, b, h = cones[name]
                small, large = min(a, b), max(a, b)
                slant = math.hypot(h, (large - small) / 2.0)
                outer = slant * large / (large - small)
                sweep = 180.0 * large / outer
                parts = math.ceil(sweep / max_sweep)
                self.assertEqual(len(figures), 7, rows[0])
                self.assertEqual(float(figures[3][0]), round(outer, 2))
                self.assertEqual(float(figures[4][0]), round(outer - slant, 2))
                self.assertEqual(figures[5], ("%.2f" % (sweep / parts), "°"))
        self.assertTrue(any(line.startswith("* Bent: cut into segments, each from the development "
                                            "in its row") for line in lines), text)

    def check_chords(self, curve, psi_of, true_point):
        worst = 0.0
        for p, q in zip(curve, curve[1:]):
            a, b = psi_of(p), psi_of(q)
            dx, dy = q[0] - p[0], q[1] - p[1]
            chord = math.hypot(dx, dy)
            for f in (0.125, 0.25, 0.375, 0.5, 0.625, 0.75, 0.875):
                x, y = true_point(a + (b - a) * f)
                worst = max(worst, abs((x - p[0]) * dy - (y - p[1]) * dx) / chord)
        self.assertLess(worst, CHORD)


if __name__ == "__main__":
    unittest.main()
