#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads the DXF that tubrix-draw writes back with ezdxf, an independent
reader, and checks every cut outline against the flat-pattern formulas
worked out here from tubrix-calc's diameters and lengths; then has
LibreCAD, a real CAD program, open the file and print it.

Needs TUBRIX_DRAW and TUBRIX_CALC (the programs' paths) in the environment
and Debian's python3-ezdxf and librecad."""

import itertools
import json
import math
import os
import re
import shutil
import subprocess
import tempfile
import unittest

import ezdxf

DRAW = os.environ.get("TUBRIX_DRAW", "tubrix-draw")
CALC = os.environ.get("TUBRIX_CALC", "tubrix-calc")

TOLERANCE = 1e-6  # mm
FONT_FILE = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
GAP = 15.0  # mm between patterns

# (name, design inputs): ordinary chambers, a thick sheet, cones whose
# sweep passes 180 degrees, and cones opened out almost to a full disc.
# The default design lies within the range the model was made for; the
# others lie outside it and carry the warning box.
DESIGNS = [
    ("default", []),
    ("thick sheet", ["--sheet-thickness", "1.5", "--rpm", "12500", "--power", "40",
                     "--displacement", "250"]),
    ("wide sweeps", ["--port-width", "200", "--port-height", "100"]),
    ("nearly flat cones", ["--displacement", "50", "--port-width", "200",
                           "--port-height", "150"]),
]


def sections(design, thickness, max_sweep=180.0):
    """Each piece's pattern from the chamber's inner diameters and lengths:
    developed on the sheet's mid-surface, so every diameter grows by the
    thickness. Pipes: circumference by length; cones: R, r and sweep, a
    cone sweeping more than max_sweep cut into the fewest equal pieces
    within it, and one whose ends differ by under 0.05 mm or whose R would
    pass 100 m rolled as a pipe of the mean diameter."""
    d = [design["D%d" % i] for i in range(8)]
    parts = [("Header", d[0], d[0], design["L01"]),
             ("Diffuser cone 1", d[1], d[2], design["L12"]),
             ("Diffuser cone 2", d[2], d[3], design["L23"]),
             ("Diffuser cone 3", d[3], d[4], design["L34"]),
             ("Belly", d[4], d[4], design["L45"]),
             ("Baffle cone", d[5], d[6], design["L56"]),
             ("Stinger", d[6], d[6], design["L67"])]
    result = []
    for name, start, end, length in parts:
        small, large = min(start, end) + thickness, max(start, end) + thickness
        slant = math.hypot(length, (large - small) / 2.0)
        outer = slant * large / (large - small) if large > small else math.inf
        if large - small < 0.05 or outer > 100000.0:
            mean = (start + end) / 2.0 + thickness
            result.append({"name": name, "pipe": True, "width": math.pi * mean,
                           "height": length})
            continue
        sweep = 180.0 * large / outer
        count = 1
        while sweep / count > max_sweep:
            count += 1
        for part in range(1, count + 1):
            piece = name if count == 1 else "%s, piece %d of %d" % (name, part, count)
            result.append({"name": piece, "pipe": False, "R": outer, "r": outer - slant,
                           "sweep": sweep / count, "slant": slant, "whole": sweep})
    return result


# Cones cut in three pieces: the middle one has a different piece at each
# seam.
SPLIT_IN_THREE = ["--power", "60", "--max-sweep", "120"]

# The sections in chamber order, with the diameters at their two ends.
CHAMBER = [("Header", "D0", "D1"), ("Diffuser cone 1", "D1", "D2"),
           ("Diffuser cone 2", "D2", "D3"), ("Diffuser cone 3", "D3", "D4"),
           ("Belly", "D4", "D5"), ("Baffle cone", "D5", "D6"), ("Stinger", "D6", "D7")]


def end_texts(design, piece):
    """What a piece says at its two ends: the inner diameter there and the
    part it joins; "small end" and "large end" on a cone, the header's end
    first on a pipe."""
    section = piece.split(",")[0]
    names = [n for n, _, _ in CHAMBER]
    index = names.index(section)
    start = names[index - 1].lower() if index > 0 else "exhaust port"
    end = names[index + 1].lower() if index + 1 < len(names) else "outlet"
    _, first, last = CHAMBER[index]
    texts = [(design[first], "\u00d8%.2f \u2192 %s" % (design[first], start)),
             (design[last], "\u00d8%.2f \u2192 %s" % (design[last], end))]
    if section in ("Header", "Belly", "Stinger"):
        return [t for _, t in texts]
    texts.sort()
    return ["small end " + texts[0][1], "large end " + texts[1][1]]


def readable(text):
    """DXF 2000 spells characters beyond ASCII \\U+XXXX."""
    return re.sub(r"\\U\+([0-9A-Fa-f]{4})", lambda m: chr(int(m.group(1), 16)), text)


def text_point(entity):
    """Where a TEXT is anchored: its alignment point when it is not
    left-aligned."""
    if entity.dxf.get("halign", 0) or entity.dxf.get("valign", 0):
        point = entity.dxf.get("align_point", entity.dxf.insert)
    else:
        point = entity.dxf.insert
    return (point[0], point[1])


def run(program, *args):
    return subprocess.run([program, *args], capture_output=True, text=True, check=True)


def ends(entity):
    """The two end points of a LINE or an ARC, as (x, y)."""
    if entity.dxftype() == "LINE":
        return [(entity.dxf.start.x, entity.dxf.start.y), (entity.dxf.end.x, entity.dxf.end.y)]
    centre, radius = entity.dxf.center, entity.dxf.radius
    return [(centre.x + radius * math.cos(math.radians(a)),
             centre.y + radius * math.sin(math.radians(a)))
            for a in (entity.dxf.start_angle, entity.dxf.end_angle)]


def cut_entities(msp):
    """The cut outlines as LINEs and ARCs: each closed LWPOLYLINE taken
    apart by ezdxf itself, its bulges made ARCs."""
    found = []
    for e in msp:
        if e.dxf.layer != "CUT":
            continue
        found.extend(e.virtual_entities() if e.dxftype() == "LWPOLYLINE" else [e])
    return found


def layers(doc):
    """The layers the file lists; ezdxf adds "Defpoints" of its own."""
    return {layer.dxf.name for layer in doc.layers} - {"Defpoints"}


def box(piece):
    """(left, bottom, right, top) round LINEs and ARCs: an arc reaches past
    its end points where it crosses an axis direction."""
    points = [p for e in piece for p in ends(e)]
    for arc in (e for e in piece if e.dxftype() == "ARC"):
        start = arc.dxf.start_angle % 360.0
        sweep = (arc.dxf.end_angle - start) % 360.0
        for axis in (0.0, 90.0, 180.0, 270.0, 360.0, 450.0, 540.0, 630.0):
            if start < axis < start + sweep:
                points.append((arc.dxf.center.x + arc.dxf.radius * math.cos(math.radians(axis)),
                               arc.dxf.center.y + arc.dxf.radius * math.sin(math.radians(axis))))
    xs, ys = [x for x, _ in points], [y for _, y in points]
    return min(xs), min(ys), max(xs), max(ys)


def close(p, q, tolerance=TOLERANCE):
    return math.dist(p, q) <= tolerance


def pieces(entities):
    """The CUT entities grouped into outlines: entities that share an end
    point belong to one piece."""
    groups = []
    for entity in entities:
        joined = [g for g in groups
                  if any(close(p, q) for e in g for p in ends(e) for q in ends(entity))]
        merged = [entity]
        for g in joined:
            merged += g
            groups.remove(g)
        groups.append(merged)
    return groups


def angle_difference(a, b):
    """a - b in degrees, brought into (-180, 180]."""
    difference = math.fmod(a - b, 360.0)
    if difference > 180.0:
        difference -= 360.0
    if difference <= -180.0:
        difference += 360.0
    return difference


class DxfReadBack(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="tubrix-dxf-")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder)

    def draw(self, name, args, *flags):
        path = os.path.join(self.folder, name.replace(" ", "-") + "-".join(flags) + ".dxf")
        run(DRAW, *flags, "-o", path, *args)
        return path

    def expected(self, args):
        design = json.loads(run(CALC, "--format", "json", *args).stdout)
        thickness = 0.0
        if "--sheet-thickness" in args:
            thickness = float(args[args.index("--sheet-thickness") + 1])
        max_sweep = 180.0
        if "--max-sweep" in args:
            max_sweep = float(args[args.index("--max-sweep") + 1])
        return sections(design, thickness, max_sweep)

    def check_cone(self, piece, section):
        arcs = [e for e in piece if e.dxftype() == "ARC"]
        lines = [e for e in piece if e.dxftype() == "LINE"]
        self.assertEqual((len(arcs), len(lines)), (2, 2))
        outer, inner = sorted(arcs, key=lambda a: -a.dxf.radius)
        apex = (outer.dxf.center.x, outer.dxf.center.y)
        self.assertTrue(close(apex, (inner.dxf.center.x, inner.dxf.center.y)))
        self.assertAlmostEqual(outer.dxf.radius, section["R"], delta=TOLERANCE)
        self.assertAlmostEqual(inner.dxf.radius, section["r"], delta=TOLERANCE)
        # Counter-clockwise from 90 - sweep / 2 to 90 + sweep / 2: the
        # sector stands symmetric about straight up, the short way round.
        start, end = 90.0 - section["sweep"] / 2.0, 90.0 + section["sweep"] / 2.0
        for arc in arcs:
            for got, want in ((arc.dxf.start_angle, start), (arc.dxf.end_angle, end)):
                self.assertLessEqual(abs(math.radians(angle_difference(got, want))) * arc.dxf.radius,
                                     TOLERANCE, (section["name"], got, want))
        # The straight edges run from corner to corner along the radii.
        corners = [[(apex[0] + radius * math.cos(math.radians(a)),
                     apex[1] + radius * math.sin(math.radians(a))) for radius in
                    (section["r"], section["R"])] for a in (start, end)]
        for edge in corners:
            self.assertTrue(any(all(any(close(p, q) for q in ends(line)) for p in edge)
                                for line in lines), (section["name"], edge))

    def check_pipe(self, piece, section):
        self.assertEqual([e.dxftype() for e in piece], ["LINE"] * 4)
        points = [p for line in piece for p in ends(line)]
        left, right = min(x for x, _ in points), max(x for x, _ in points)
        bottom, top = min(y for _, y in points), max(y for _, y in points)
        self.assertAlmostEqual(right - left, section["width"], delta=TOLERANCE)
        self.assertAlmostEqual(top - bottom, section["height"], delta=TOLERANCE)
        corners = {(left, bottom), (right, bottom), (right, top), (left, top)}
        for line in piece:
            a, b = ends(line)
            self.assertTrue(any(close(a, c) for c in corners) and any(close(b, c) for c in corners))
            self.assertTrue(close((a[0], b[1]), a) or close((b[0], a[1]), a), "not axis-parallel")

    def match(self, piece, expected, taken=(), allowance=0.0):
        """The first piece not yet taken whose figures the outline has (a
        pipe's outline being wider by the seam allowance)."""
        arcs = [e for e in piece if e.dxftype() == "ARC"]
        for section in expected:
            if section["name"] in taken:
                continue
            if section["pipe"] and not arcs:
                points = [p for e in piece for p in ends(e)]
                width = max(x for x, _ in points) - min(x for x, _ in points)
                if abs(width - allowance - section["width"]) <= TOLERANCE:
                    return section
            if not section["pipe"] and arcs:
                if any(abs(a.dxf.radius - section["R"]) <= TOLERANCE for a in arcs):
                    return section
        self.fail("a piece matches no section")

    def test_every_outline_is_true_arcs_and_lines_at_the_pattern_figures(self):
        for name, args in DESIGNS:
            with self.subTest(name):
                doc = ezdxf.readfile(self.draw(name, args))
                warnings = json.loads(run(CALC, "--format", "json", *args).stdout)["warnings"]
                self.assertEqual(layers(doc), {"0", "CUT", "MARK", "TEXT"} |
                                 ({"WARNING"} if warnings else set()))
                auditor = doc.audit()
                self.assertEqual(auditor.fixes, [])
                self.assertEqual(auditor.errors, [])
                self.assertEqual(doc.header.get("$INSUNITS"), 4)
                expected = self.expected(args)
                msp = doc.modelspace()
                cut = cut_entities(msp)
                self.assertEqual({e.dxftype() for e in cut}, {"LINE", "ARC"})
                found = []
                for piece in pieces(cut):
                    section = self.match(piece, expected, found)
                    found.append(section["name"])
                    (self.check_pipe if section["pipe"] else self.check_cone)(piece, section)
                self.assertCountEqual(found, [s["name"] for s in expected])
                # Rolling lines and marks on MARK; each piece's number, name
                # and figures as text, with the material in the title block.
                marks = [e for e in msp if e.dxf.layer == "MARK"]
                self.assertGreaterEqual(len(marks), len(expected))
                self.assertLessEqual({e.dxftype() for e in marks}, {"LINE", "CIRCLE"})
                texts = [e for e in msp if e.dxf.layer == "TEXT"]
                self.assertEqual({e.dxftype() for e in texts}, {"TEXT"})
                for number, section in enumerate(expected, start=1):
                    head = "%d of %d  %s: " % (number, len(expected), section["name"])
                    self.assertTrue(any(t.dxf.text.startswith(head) for t in texts), head)
                self.assertTrue(any(t.dxf.text.startswith("Material: %d pieces, " % len(expected))
                                    for t in texts))
                # A design outside the model's range: a box on WARNING, its
                # frames and a text for each finding, under the title.
                box = [e for e in msp if e.dxf.layer == "WARNING"]
                box_texts = [e.dxf.text for e in box if e.dxftype() == "TEXT"]
                if warnings:
                    self.assertIn("WARNING: These dimensions lie outside the range the model "
                                  "was made for:", box_texts)
                    for warning in warnings:
                        self.assertIn("\\U+2022 " + warning["message"], box_texts)
                    self.assertEqual(len(box_texts), len(warnings) + 2)
                    self.assertEqual({e.dxftype() for e in box}, {"TEXT", "LWPOLYLINE"})
                self.assertEqual(len(pieces(cut)) + len(texts) + len(marks) + len(box), len(msp))

    def test_patterns_lie_side_by_side_with_a_clear_gap(self):
        for name, args in DESIGNS:
            with self.subTest(name):
                doc = ezdxf.readfile(self.draw(name, args))
                cut = cut_entities(doc.modelspace())
                boxes = [box(piece) for piece in pieces(cut)]
                self.assertEqual(len(boxes), len(self.expected(args)))
                for a, b in itertools.combinations(boxes, 2):
                    apart = max(b[0] - a[2], a[0] - b[2], b[1] - a[3], a[1] - b[3])
                    self.assertGreaterEqual(apart, GAP - TOLERANCE)
                # In the first quadrant, where the header says the drawing is.
                limit = (doc.header.get("$EXTMAX")[0], doc.header.get("$EXTMAX")[1])
                for b in boxes:
                    self.assertGreaterEqual(min(b[0], b[1]), -TOLERANCE)
                    self.assertLessEqual(b[2], limit[0] + TOLERANCE)
                    self.assertLessEqual(b[3], limit[1] + TOLERANCE)

    def test_seam_allowance_is_a_strip_of_its_width_along_the_fold_line(self):
        """Each outline runs out round a strip 6 mm wide beyond one straight
        edge, and that edge, the fold or weld line, is drawn on MARK."""
        for name, args in DESIGNS[:3]:
            with self.subTest(name):
                doc = ezdxf.readfile(self.draw(name, args + ["--seam-allowance", "6"]))
                msp = doc.modelspace()
                expected = self.expected(args)
                cut = cut_entities(msp)
                folds = [e for e in msp if e.dxf.layer == "MARK" and e.dxftype() == "LINE"]
                outlines = pieces(cut)
                self.assertEqual(len(outlines), len(expected))
                for piece in outlines:
                    lines = [e for e in piece if e.dxftype() == "LINE"]
                    arcs = [e for e in piece if e.dxftype() == "ARC"]
                    self.assertEqual((len(lines), len(arcs)), (2, 2) if arcs else (4, 0))
                    if not arcs:
                        # The pipe's rectangle is 6 mm wider than the pattern,
                        # its fold line 6 mm in from the left, top to bottom.
                        left, bottom, right, top = box(piece)
                        widths = [s["width"] for s in expected if s["pipe"]]
                        self.assertTrue(any(abs(right - left - 6.0 - w) <= TOLERANCE
                                            for w in widths), right - left)
                        self.assertTrue(any(close(ends(f)[0], (left + 6.0, ends(f)[0][1])) and
                                            close(ends(f)[1], (left + 6.0, ends(f)[1][1])) and
                                            {round(ends(f)[0][1], 6), round(ends(f)[1][1], 6)} ==
                                            {round(bottom, 6), round(top, 6)} for f in folds))
                        continue
                    # The fold line: the MARK line along the left edge's
                    # radius, from the inner arc's circle to the outer's.
                    outer, inner = sorted(arcs, key=lambda e: -e.dxf.radius)
                    apex = (outer.dxf.center.x, outer.dxf.center.y)
                    R, r = outer.dxf.radius, inner.dxf.radius
                    section = self.match(piece, expected)
                    left_edge = 90.0 + section["sweep"] / 2.0
                    edge = [(apex[0] + rho * math.cos(math.radians(left_edge)),
                             apex[1] + rho * math.sin(math.radians(left_edge))) for rho in (r, R)]
                    fold = [f for f in folds
                            if all(any(close(p, q) for q in ends(f)) for p in edge)]
                    self.assertEqual(len(fold), 1)
                    a, b = edge
                    ux, uy = (b[0] - a[0]) / math.dist(a, b), (b[1] - a[1]) / math.dist(a, b)
                    # The strip's far side: a cut line parallel to the fold
                    # line, 6 mm out from it (on the side away from the
                    # pattern), its ends on the circles of the two arcs.
                    far = [line for line in lines
                           if all(abs((p[0] - a[0]) * uy - (p[1] - a[1]) * ux + 6.0) <= TOLERANCE
                                  for p in ends(line))]
                    self.assertEqual(len(far), 1, section["name"])
                    self.assertEqual(sorted(round(math.dist(p, apex), 6) for p in ends(far[0])),
                                     [round(r, 6), round(R, 6)])
                    # Each arc runs on round its circle to the far side.
                    for arc in arcs:
                        self.assertTrue(any(close(p, q) for p in ends(arc) for q in ends(far[0])),
                                        section["name"])

    def test_weld_gap_moves_one_edge_in_by_the_gap(self):
        """With --weld-gap 1 each cone's outline is its two arcs, the right
        edge along its radius and a left edge parallel to the true one, 1 mm
        inside it, from circle to circle; each pipe is 1 mm narrower."""
        gap = 1.0
        for name, args in DESIGNS[:3]:
            with self.subTest(name):
                doc = ezdxf.readfile(self.draw(name, args + ["--weld-gap", str(gap)]))
                expected = self.expected(args)
                cut = cut_entities(doc.modelspace())
                outlines = pieces(cut)
                self.assertEqual(len(outlines), len(expected))
                for piece in outlines:
                    arcs = [e for e in piece if e.dxftype() == "ARC"]
                    lines = [e for e in piece if e.dxftype() == "LINE"]
                    if not arcs:
                        left, _, right, _ = box(piece)
                        self.assertTrue(any(abs(right - left - (s["width"] - gap)) <= TOLERANCE
                                            for s in expected if s["pipe"]), right - left)
                        continue
                    self.assertEqual(len(lines), 2)
                    outer, inner = sorted(arcs, key=lambda e: -e.dxf.radius)
                    apex = (outer.dxf.center.x, outer.dxf.center.y)
                    R, r = outer.dxf.radius, inner.dxf.radius
                    section = next(s for s in expected
                                   if not s["pipe"] and abs(s["R"] - R) <= TOLERANCE)
                    for line, angle, offset in (
                            (None, 90.0 - section["sweep"] / 2.0, 0.0),
                            (None, 90.0 + section["sweep"] / 2.0, -gap)):
                        ux, uy = math.cos(math.radians(angle)), math.sin(math.radians(angle))
                        # Signed distance from the edge's radius, positive
                        # outwards (anticlockwise) of the left edge.
                        found = [e for e in lines
                                 if all(abs(-(p[0] - apex[0]) * uy + (p[1] - apex[1]) * ux -
                                            offset) <= TOLERANCE for p in ends(e))]
                        self.assertEqual(len(found), 1, (name, section["name"], angle))
                        self.assertEqual(sorted(round(math.dist(p, apex), 6)
                                                for p in ends(found[0])),
                                         [round(r, 6), round(R, 6)])

    def test_seam_allowance_lies_outside_the_piece(self):
        """The strip runs beyond the fold line, away from the piece, which
        keeps its whole sector or rectangle, its ends on the arcs' circles:
        the cut outline's box is the
        box with the allowance that tubrix-calc gives for the piece."""
        for name, args in DESIGNS[:3] + [("three-piece cones", SPLIT_IN_THREE)]:
            with self.subTest(name):
                args = args + ["--seam-allowance", "6"]
                doc = ezdxf.readfile(self.draw(name, args))
                expected = self.expected(args)
                listed = json.loads(run(CALC, "--format", "json", *args).stdout)["pieces"]
                self.assertEqual([p["name"] for p in listed], [s["name"] for s in expected])
                boxes = {s["name"]: p["boxWithAllowance"] for s, p in zip(expected, listed)}
                found = []
                for piece in pieces(cut_entities(doc.modelspace())):
                    section = self.match(piece, expected, found, 6.0)
                    found.append(section["name"])
                    left, bottom, right, top = box(piece)
                    want = boxes[section["name"]]
                    self.assertAlmostEqual(right - left, want["width"], delta=TOLERANCE,
                                           msg=section["name"])
                    self.assertAlmostEqual(top - bottom, want["height"], delta=TOLERANCE,
                                           msg=section["name"])
                    lines = [e for e in piece if e.dxftype() == "LINE"]
                    if section["pipe"]:
                        # The pattern's full width right of the strip.
                        self.assertAlmostEqual(right - left, section["width"] + 6.0,
                                               delta=TOLERANCE)
                        continue
                    arcs = [e for e in piece if e.dxftype() == "ARC"]
                    apex = (arcs[0].dxf.center.x, arcs[0].dxf.center.y)
                    # Both arcs whole, and on round their circles to the
                    # strip's far side, 6 mm beyond the edge.
                    for arc in arcs:
                        self.assertAlmostEqual((arc.dxf.end_angle - arc.dxf.start_angle) % 360.0,
                                               section["sweep"] +
                                               math.degrees(math.asin(6.0 / arc.dxf.radius)),
                                               delta=1e-6)
                    # Every corner of the strip lies outside the sector's
                    # angle, on the left of it, 6 mm beyond the edge.
                    half = section["sweep"] / 2.0
                    edge = math.radians(90.0 + half)
                    for line in lines:
                        for x, y in ends(line):
                            angle = math.degrees(math.atan2(y - apex[1], x - apex[0]))
                            if abs(angle_difference(angle, 90.0)) <= half + 1e-6:
                                continue
                            self.assertGreater(angle_difference(angle, 90.0), half,
                                               (section["name"], x, y))
                            beyond = -((x - apex[0]) * math.sin(edge) -
                                       (y - apex[1]) * math.cos(edge))
                            self.assertAlmostEqual(beyond, 6.0, delta=TOLERANCE)
                self.assertCountEqual(found, [s["name"] for s in expected])

    def test_every_piece_carries_its_texts(self):
        """Inside each outline: the piece's name and number, the part each
        end joins (small end by the inner arc, large end by the outer; a
        pipe's start at its top), and a seam text along each straight edge,
        the fold line's on the left when there is an allowance, naming the
        next piece of a cone cut in pieces."""
        # Pieces large enough for every text (a header 11 mm long has no
        # room for them).
        designs = [d for d in DESIGNS if d[0] != "thick sheet"] + [
                   ("thick sheet", ["--sheet-thickness", "1.5", "--seam-allowance", "6"]),
                   ("split in two", ["--power", "60", "--seam-allowance", "6"]),
                             ("three-piece cones", SPLIT_IN_THREE),
                             ("three-piece cones with allowance",
                              SPLIT_IN_THREE + ["--seam-allowance", "6"])]
        for name, args in designs:
            with self.subTest(name):
                doc = ezdxf.readfile(self.draw(name, args))
                design = json.loads(run(CALC, "--format", "json", *args).stdout)
                expected = self.expected(args)
                allowance = "--seam-allowance" in args
                msp = doc.modelspace()
                texts = [(readable(t.dxf.text), text_point(t))
                         for t in msp if t.dxf.layer == "TEXT"]
                found = []
                for piece in pieces(cut_entities(msp)):
                    section = self.match(piece, expected, found, 6.0 if allowance else 0.0)
                    found.append(section["name"])
                    number = [s["name"] for s in expected].index(section["name"]) + 1
                    inside = self.texts_inside(piece, section, texts, allowance)
                    # The clocking marks' labels are read back on their own.
                    labels = [t for t, _ in inside if not re.fullmatch("[0-9]+\u00b0", t)]
                    ends = end_texts(design, section["name"])
                    fold = "seam: fold / weld line" if allowance else "seam"
                    split = re.search(r", piece (\d+) of (\d+)$", section["name"])
                    left, right = fold, "seam"
                    if split:
                        part, parts = int(split.group(1)), int(split.group(2))
                        left += " \u2192 piece %d" % (parts if part == 1 else part - 1)
                        right += " \u2192 piece %d" % (1 if part == parts else part + 1)
                    self.assertCountEqual(
                        labels, [section["name"], "%d of %d" % (number, len(expected)),
                                 *ends, left, right], section["name"])
                    # The seams' texts, left to right.
                    seams = sorted((p[0], t) for t, p in inside if t.startswith("seam"))
                    self.assertEqual([t for _, t in seams], [left, right], section["name"])
                    at = dict(inside)
                    if section["pipe"]:
                        self.assertGreater(at[ends[0]][1], at[ends[1]][1], "start on top")
                        continue
                    arcs = [e for e in piece if e.dxftype() == "ARC"]
                    apex = (arcs[0].dxf.center.x, arcs[0].dxf.center.y)
                    middle = (section["R"] + section["r"]) / 2.0
                    self.assertLess(math.dist(at[ends[0]], apex), middle, ends[0])
                    self.assertGreater(math.dist(at[ends[1]], apex), middle, ends[1])
                    self.assertLess(seams[0][0], apex[0], left)
                    self.assertGreater(seams[1][0], apex[0], right)
                self.assertCountEqual(found, [s["name"] for s in expected])

    @staticmethod
    def texts_inside(piece, section, texts, allowance):
        """The texts whose anchor lies within the piece's outline."""
        strip = 6.0 if allowance else 0.0
        if section["pipe"]:
            left, bottom, right, top = box(piece)
            return [(t, p) for t, p in texts
                    if left <= p[0] <= right and bottom <= p[1] <= top]
        arcs = [e for e in piece if e.dxftype() == "ARC"]
        apex = (arcs[0].dxf.center.x, arcs[0].dxf.center.y)
        half = section["sweep"] / 2.0
        inside = []
        for t, p in texts:
            distance = math.dist(p, apex)
            angle = math.degrees(math.atan2(p[1] - apex[1], p[0] - apex[0]))
            if section["r"] <= distance <= section["R"] and \
                    abs(angle_difference(angle, 90.0)) * math.pi / 180.0 * distance <= \
                    half * math.pi / 180.0 * distance + strip:
                inside.append((t, p))
        return inside

    def test_split_pieces_sweep_the_whole_cone(self):
        args = ["--power", "60"]
        doc = ezdxf.readfile(self.draw("power 60", args))
        expected = self.expected(args)
        self.assertEqual([s["name"] for s in expected if ", piece" in s["name"]],
                         ["Diffuser cone 2, piece 1 of 2", "Diffuser cone 2, piece 2 of 2",
                          "Diffuser cone 3, piece 1 of 2", "Diffuser cone 3, piece 2 of 2",
                          "Baffle cone, piece 1 of 2", "Baffle cone, piece 2 of 2"])
        sweeps = {}
        cut = cut_entities(doc.modelspace())
        for piece in pieces(cut):
            outer = max((e for e in piece if e.dxftype() == "ARC"), key=lambda a: a.dxf.radius,
                        default=None)
            if outer is None:
                continue
            self.assertLessEqual((outer.dxf.end_angle - outer.dxf.start_angle) % 360.0, 180.0)
            key = round(outer.dxf.radius, 6)
            sweeps[key] = sweeps.get(key, 0.0) + (outer.dxf.end_angle - outer.dxf.start_angle) % 360.0
        for section in expected:
            if not section["pipe"]:
                self.assertAlmostEqual(sweeps[round(section["R"], 6)], section["whole"],
                                       delta=1e-6)

    def test_rolling_lines_and_clock_marks_on_every_piece(self):
        """Dashed rolling lines run from the inner to the outer arc every 15
        degrees round the cone (its whole sweep / 24 on the flat, from the
        seam), at least four a piece; 5 mm clocking ticks stand on both arcs
        at 0, 90, 180 and 270 degrees round it, 0 facing the seam, each
        labelled; the small and the large end name the part they join."""
        for name, args in (DESIGNS[0], ("power 60", ["--power", "60"]), DESIGNS[3]):
            with self.subTest(name):
                self.check_marks(name, args)

    def check_marks(self, name, args):
        doc = ezdxf.readfile(self.draw(name, args))
        msp = doc.modelspace()
        expected = self.expected(args)
        cut = cut_entities(msp)
        marks = [e for e in msp if e.dxf.layer == "MARK" and e.dxftype() == "LINE"]
        # DXF 2000 spells characters beyond ASCII \\U+XXXX.
        texts = [(e.dxf.text.replace("\\U+00B0", "\u00b0"), (e.dxf.insert.x, e.dxf.insert.y))
                 for e in msp if e.dxf.layer == "TEXT"]

        def clock_marks(part, count):
            """{clock degrees: [fractions across the piece from its left edge]}:
            piece part of count spans 180 + (part - 1 + f) 360 / count."""
            span, found = 360.0 / count, {}
            for degrees in (0, 90, 180, 270):
                for turn in (0.0, 360.0, 720.0):
                    f = (degrees + turn - 180.0 - (part - 1) * span) / span
                    if -1e-9 <= f <= 1.0 + 1e-9:
                        found.setdefault(degrees, []).append(f)
            return found

        def rolling(section):
            step = section["whole"] / 24.0 if not section["pipe"] else None
            lines = []
            j = 1
            while j * step < section["sweep"] - 1e-9:
                lines.append(j * step / section["sweep"])
                j += 1
            return lines if len(lines) >= 4 else [0.2, 0.4, 0.6, 0.8]

        def labelled(point, degrees):
            return any(text == "%d\u00b0" % degrees and math.dist(at, point) < 12.0
                       for text, at in texts)

        cones = 0
        for piece in pieces(cut):
            arcs = sorted((e for e in piece if e.dxftype() == "ARC"), key=lambda a: a.dxf.radius)
            if not arcs:
                left, bottom, right, top = box(piece)
                width = right - left
                for degrees, fractions in clock_marks(1, 1).items():
                    for f in fractions:
                        x = left + f * width
                        for y, inward in ((top, -5.0), (bottom, 5.0)):
                            self.assertTrue(any(close(ends(m)[0], (x, y)) and
                                                close(ends(m)[1], (x, y + inward))
                                                for m in marks), (name, degrees, f))
                            self.assertTrue(labelled((x, y + inward / 2.0), degrees))
                got = sorted(round(ends(m)[0][0], 6) for m in marks
                             if {round(ends(m)[0][1], 6), round(ends(m)[1][1], 6)} ==
                             {round(top, 6), round(bottom, 6)})
                self.assertEqual(got, [round(left + f * width, 6) for f in
                                       [j / 24.0 for j in range(1, 24)]], name)
                continue
            cones += 1
            inner, outer = arcs
            apex = (outer.dxf.center.x, outer.dxf.center.y)
            section = self.match(piece, expected)
            count = round(section["whole"] / section["sweep"])
            left_edge = 90.0 + section["sweep"] / 2.0

            def flat(f):
                return left_edge - f * section["sweep"]

            def at(radius, degrees):
                return (apex[0] + radius * math.cos(math.radians(degrees)),
                        apex[1] + radius * math.sin(math.radians(degrees)))

            got = sorted(round(math.degrees(math.atan2(ends(m)[1][1] - apex[1],
                                                       ends(m)[1][0] - apex[0])), 6)
                         for m in marks
                         if abs(math.dist(ends(m)[0], apex) - inner.dxf.radius) <= TOLERANCE and
                         abs(math.dist(ends(m)[1], apex) - outer.dxf.radius) <= TOLERANCE)
            self.assertEqual(got, sorted(round(flat(f), 6) for f in rolling(section)),
                             (name, section["name"]))
            # The ticks match the marks of one of the section's pieces.
            parts = []
            for part in range(1, count + 1):
                want = clock_marks(part, count)
                if all(any(close(ends(m)[0], at(outer.dxf.radius, flat(f))) and
                           close(ends(m)[1], at(outer.dxf.radius - 5.0, flat(f)))
                           for m in marks) and
                       any(close(ends(m)[0], at(inner.dxf.radius, flat(f))) and
                           close(ends(m)[1], at(inner.dxf.radius + 5.0, flat(f)))
                           for m in marks) and
                       labelled(at(outer.dxf.radius - 2.5, flat(f)), degrees) and
                       labelled(at(inner.dxf.radius + 2.5, flat(f)), degrees)
                       for degrees, fractions in want.items() for f in fractions):
                    parts.append(part)
            self.assertTrue(parts, (name, section["name"]))
        self.assertEqual(cones, sum(1 for s in expected if not s["pipe"]))
        if name == "default":
            names = [t for t, _ in texts]
            for end in ("small end \\U+00D837.41 \\U+2192 header",
                        "large end \\U+00D850.12 \\U+2192 diffuser cone 2",
                        "small end \\U+00D821.06 \\U+2192 stinger",
                        "large end \\U+00D894.58 \\U+2192 belly"):
                self.assertIn(end, names)

    def test_each_outline_is_one_closed_polyline_with_true_arcs(self):
        """By default each piece's outline is one closed LWPOLYLINE whose
        bulges ezdxf reads back as the same arcs, centres and radii to 1e-6
        mm, as the LINE/ARC file of --dxf-entities lines holds; rolling and
        fold lines are drawn in a DASHED linetype the file defines, and the
        text style names its font."""
        for name, args in DESIGNS[:3]:
            with self.subTest(name):
                doc = ezdxf.readfile(self.draw(name, args))
                lines = ezdxf.readfile(self.draw(name, args, "--dxf-entities", "lines"))
                auditor = doc.audit()
                self.assertEqual(auditor.fixes, [])
                self.assertEqual(auditor.errors, [])
                polylines = [e for e in doc.modelspace() if e.dxf.layer == "CUT"]
                self.assertEqual({e.dxftype() for e in polylines}, {"LWPOLYLINE"})
                self.assertTrue(all(e.closed for e in polylines))
                self.assertEqual(len(polylines), len(self.expected(args)))
                loose = [e for e in lines.modelspace() if e.dxf.layer == "CUT"]
                self.assertEqual({e.dxftype() for e in loose}, {"LINE", "ARC"})

                def arcs(entities):
                    return sorted(((e.dxf.center.x, e.dxf.center.y, e.dxf.radius)
                                   for e in entities if e.dxftype() == "ARC"),
                                  key=lambda a: tuple(round(v, 3) for v in a))

                got, want = arcs(cut_entities(doc.modelspace())), arcs(loose)
                self.assertEqual(len(got), len(want))
                for g, w in zip(got, want):
                    self.assertLessEqual(max(abs(a - b) for a, b in zip(g, w)), TOLERANCE)
                self.assertEqual(len(cut_entities(doc.modelspace())), len(loose))
                dashed = doc.linetypes.get("DASHED")
                self.assertIsNotNone(dashed)
                self.assertEqual([t.value for t in dashed.pattern_tags.tags if t.code == 49],
                                 [6.0, -3.0])
                rolling = [e for e in doc.modelspace()
                           if e.dxf.layer == "MARK" and e.dxf.linetype == "DASHED"]
                self.assertGreater(len(rolling), 23)
                styles = {e.dxf.style for e in doc.modelspace() if e.dxftype() == "TEXT"}
                self.assertEqual([doc.styles.get(s).dxf.font for s in styles],
                                 ["DejaVuSans.ttf"])

    def test_inch_figures_say_the_drawing_is_in_millimetres(self):
        """With --units in the geometry stays at true size in millimetres
        ($INSUNITS 4, the same radii as without it) and the title says so;
        the figures are in inches, a radius over 1 m named in inches."""
        args = ["--horn-coefficient", "20"]
        inch = ezdxf.readfile(self.draw("horn 20 inches", args + ["--units", "in"]))
        mm = ezdxf.readfile(self.draw("horn 20", args))
        self.assertEqual(inch.header.get("$INSUNITS"), 4)

        def radii(doc):
            return sorted(round(e.dxf.radius, 6) for e in cut_entities(doc.modelspace())
                          if e.dxftype() == "ARC")

        self.assertEqual(radii(inch), radii(mm))
        texts = [e.dxf.text for e in inch.modelspace() if e.dxftype() == "TEXT"]
        self.assertIn("Drawing units: millimetres, 1 unit = 1 mm at true size; the figures "
                      "written on it are in inches.", texts)
        self.assertTrue(any(t.startswith("Lengths and diameters in inches;") for t in texts))
        self.assertIn("R over 39.370 in, lay the arcs out by chord and rise:", texts)
        mm_texts = [e.dxf.text for e in mm.modelspace() if e.dxftype() == "TEXT"]
        self.assertIn("R over 1 m, lay the arcs out by chord and rise:", mm_texts)
        self.assertFalse(any(t.startswith("Drawing units") for t in mm_texts))

    def test_cut_only_keeps_exactly_the_cut_layer(self):
        for name, args in DESIGNS[:2]:
            with self.subTest(name):
                full = ezdxf.readfile(self.draw(name, args))
                only = ezdxf.readfile(self.draw(name, args, "--cut-only"))
                self.assertEqual(only.audit().errors, [])
                self.assertEqual(layers(only), {"0", "CUT"})
                self.assertEqual({e.dxf.layer for e in only.modelspace()}, {"CUT"})

                def outline(doc):
                    return sorted((e.dxftype(), *[round(c, 9) for p in ends(e) for c in p])
                                  for e in cut_entities(doc.modelspace()))

                self.assertEqual(outline(only), outline(full))

    def test_texts_are_set_in_dejavu_sans_by_its_font_file(self):
        """Every text uses a style naming DejaVu Sans's font file, and its
        height is the font's cap height (read here with fontTools from the
        file) times an em of a round size, as the drawing measured it."""
        from fontTools.ttLib import TTFont
        font = TTFont(FONT_FILE)
        cap = font["glyf"][font.getBestCmap()[ord("H")]].yMax / font["head"].unitsPerEm
        doc = ezdxf.readfile(self.draw("default", []))
        style = doc.styles.get("DejaVu Sans")
        self.assertEqual(style.dxf.font, "DejaVuSans.ttf")
        texts = [e for e in doc.modelspace() if e.dxftype() == "TEXT"]
        self.assertGreater(len(texts), 50)
        for text in texts:
            self.assertEqual(text.dxf.style, "DejaVu Sans", text.dxf.text)
            em = text.dxf.height / cap
            self.assertAlmostEqual(em * 20, round(em * 20), delta=1e-9, msg=(text.dxf.text, em))

    def test_librecad_opens_and_prints_it(self):
        librecad = shutil.which("librecad")
        self.assertIsNotNone(librecad, "Debian's librecad is needed to open the DXF")
        path = self.draw("default", [])
        environment = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        runtime = tempfile.mkdtemp(prefix="tubrix-runtime-")
        os.chmod(runtime, 0o700)
        environment["XDG_RUNTIME_DIR"] = runtime
        pdf = path[:-4] + ".pdf"
        try:
            subprocess.run([librecad, "dxf2pdf", "-s", "0.2", "-c", path], cwd=self.folder,
                           env=environment, capture_output=True, timeout=300, check=True)
        finally:
            shutil.rmtree(runtime)
        self.assertTrue(os.path.exists(pdf))
        # The outlines come out in the CUT layer's red.
        image = subprocess.run(["pdftoppm", "-r", "50", "-singlefile", pdf], check=True,
                               capture_output=True).stdout
        header, pixels = parse_ppm(image)
        red = sum(1 for i in range(0, len(pixels), 3)
                  if pixels[i] > 180 and pixels[i + 1] < 90 and pixels[i + 2] < 90)
        self.assertGreater(red, 200, header)


def parse_ppm(data):
    """The header and the RGB bytes of a binary (P6) PPM image."""
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        start = at
        while not data[at:at + 1].isspace():
            at += 1
        fields.append(data[start:at])
    return fields, data[at + 1:]


if __name__ == "__main__":
    unittest.main()
