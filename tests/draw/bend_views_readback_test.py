#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads a bent chamber's side and top views back from the SVG that
tubrix-draw writes, as XML, and checks them against the chamber worked out
here from tubrix-calc's diameters and lengths: the centreline walked with
rotation matrices, every joint's and end's curve found by intersecting the
segment's own cone with the joint plane (square to the bisector of the two
axes), sampled densely. The views' frame: u the starting axis, v the
outside of the first bend, w = v x u; the side view shows (u, v) with v
up, the top view (u, w) with w up, both to the scale their caption gives.

Needs TUBRIX_DRAW and TUBRIX_CALC (the programs' paths) in the environment."""

import json
import math
import os
import re
import subprocess
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

DRAW = os.environ.get("TUBRIX_DRAW", "tubrix-draw")
CALC = os.environ.get("TUBRIX_CALC", "tubrix-calc")

SVG = "{http://www.w3.org/2000/svg}"
THICKNESS = 1.0
SAMPLES = 720  # points on each true curve
EXACT = 1e-6  # mm on the drawing: the centreline's points
ON_CURVE = 2e-3  # mm on the drawing: a curve's corner off the dense samples' chords
CHORD = 0.01  # mm on the drawing: a polyline's extent short of its curve's
SAMPLED = 1e-3  # mm: how far the dense samples may fall short of a curve's extremes

# Each case: its bends (section, angle, segments, roll), the unit and how
# the segments are joined (--bend-method).
FOUR_BENDS = [("header", 40.0, 3, 30.0), ("diffuser-cone-3", 60.0, 5, 0.0),
              ("baffle-cone", 40.0, 3, 270.0), ("stinger", 90.0, 6, 10.0)]
CASES = [
    ("90/4 roll 0", [("diffuser-cone-1", 90.0, 4, 0.0)], "mm", "cut-and-turn"),
    ("90/4 roll 90", [("diffuser-cone-1", 90.0, 4, 90.0)], "mm", "cut-and-turn"),
    ("90/4 roll 90, exact axis", [("diffuser-cone-1", 90.0, 4, 90.0)], "mm", "exact-axis"),
    ("two right angles", [("diffuser-cone-1", 90.0, 4, 0.0), ("stinger", 90.0, 4, 90.0)], "mm",
     "cut-and-turn"),
    ("four bends, inches", FOUR_BENDS, "in", "cut-and-turn"),
    ("four bends, exact axis", FOUR_BENDS, "mm", "exact-axis"),
]


def add(a, b):
    return [a[i] + b[i] for i in range(3)]


def scale(a, f):
    return [x * f for x in a]


def dot(a, b):
    return sum(a[i] * b[i] for i in range(3))


def cross(a, b):
    return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]


def unit(a):
    return scale(a, 1.0 / math.sqrt(dot(a, a)))


def rotation(axis, degrees):
    """The rotation by `degrees` about the unit axis (Rodrigues' formula)."""
    c, s = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))
    t = 1.0 - c
    x, y, z = axis
    return [[t * x * x + c, t * x * y - s * z, t * x * z + s * y],
            [t * x * y + s * z, t * y * y + c, t * y * z - s * x],
            [t * x * z - s * y, t * y * z + s * x, t * z * z + c]]


def apply(matrix, v):
    return [dot(row, v) for row in matrix]


def sections(design):
    """(id, mid-surface radius at either end, length) in chamber order."""
    d = [design["D%d" % i] for i in range(8)]
    ids = ["header", "diffuser-cone-1", "diffuser-cone-2", "diffuser-cone-3", "belly",
           "baffle-cone", "stinger"]
    lengths = ["L01", "L12", "L23", "L34", "L45", "L56", "L67"]
    return [(ids[i], (d[i] + THICKNESS) / 2.0, (d[i + 1] + THICKNESS) / 2.0, design[lengths[i]])
            for i in range(7)]


class Segment:
    """A straight piece of the chamber: a cone from `start` along `direction`,
    radius r0 + k t at t along it, cut at either end by a plane through the
    axis point with the given normal."""

    def __init__(self, start, direction, inside, r0, k, length):
        self.start, self.direction, self.inside = start, direction, inside
        self.r0, self.k, self.length = r0, k, length
        self.end = add(start, scale(direction, length))
        self.first_normal = self.last_normal = direction

    def curve(self, point, normal):
        """SAMPLES points where the cone meets the plane through `point`."""
        side = cross(self.direction, self.inside)
        out = []
        for i in range(SAMPLES):
            psi = 2.0 * math.pi * i / SAMPLES
            radial = add(scale(self.inside, math.cos(psi)), scale(side, math.sin(psi)))
            # (start + t d + (r0 + k t) radial - point) . normal = 0
            offset = [self.start[j] - point[j] for j in range(3)]
            t = -(dot(offset, normal) + self.r0 * dot(radial, normal)) / (
                dot(self.direction, normal) + self.k * dot(radial, normal))
            out.append(add(add(self.start, scale(self.direction, t)),
                           scale(radial, self.r0 + self.k * t)))
        return out


def joint_step(r0, k, joint):
    """How far half-turned pieces' axes lie apart on the joint plane of a
    cone of slope k and radius r0 there, leaning half the joint: the plane
    meets the two generators in the plane of the axis at z0 sin(a) /
    sin(phi -+ a) from the axis (a the half-angle, z0 the apex's distance,
    phi the plane's angle to the axis); the step is their difference."""
    if k == 0.0:
        return 0.0
    a = math.atan(abs(k))
    z0 = r0 / abs(k)
    phi = math.pi / 2.0 - math.radians(joint / 2.0)
    return z0 * math.sin(a) * (1.0 / math.sin(phi - a) - 1.0 / math.sin(phi + a))


def walk(design, bends, method="cut-and-turn"):
    """The centreline's points and the segments, walked with rotation
    matrices: each bend's inside first rolled about the direction, then at
    each joint the direction and the inside turned about their normal. Cut
    and turned, the axis then moves along the joint plane by the step, away
    from the insides' bisector on a widening cone, towards it on a narrowing
    one."""
    point, direction, inside = [0.0, 0.0, 0.0], [1.0, 0.0, 0.0], [0.0, 0.0, -1.0]
    centreline, segments, first_inside = [point], [], None
    by_id = {b[0]: b for b in bends}
    for name, r1, r2, length in sections(design):
        k = (r2 - r1) / length
        if name not in by_id:
            segments.append(Segment(point, direction, unit(cross(direction, [0.3, 0.5, 0.7])),
                                    r1, k, length))
            point = segments[-1].end
            centreline.append(point)
            continue
        _, angle, count, roll = by_id[name]
        inside = apply(rotation(direction, roll), inside)
        if first_inside is None:
            first_inside = inside
        joint = angle / (count - 1)
        for j in range(count):
            segment = Segment(point, direction, inside, r1 + k * length * j / count, k,
                              length / count)
            segments.append(segment)
            point = segment.end
            centreline.append(point)
            if j + 1 == count:
                break
            turn = rotation(unit(cross(direction, inside)), joint)
            turned = apply(turn, direction)
            # The joint's plane bisects the two axes.
            segment.last_normal = unit(add(direction, turned))
            turned_inside = apply(turn, inside)
            if method == "cut-and-turn":
                step = joint_step(r1 + k * length * (j + 1) / count, k, joint)
                inward = unit(add(inside, turned_inside))
                point = add(point, scale(inward, -step if k > 0.0 else step))
                centreline.append(point)
            direction, inside = turned, turned_inside
        for before, after in zip(segments[-count:], segments[-count + 1:]):
            after.first_normal = before.last_normal
    return centreline, segments, first_inside


def path_points(element):
    """The corners of a <path> of straight lines, or a <line>'s two ends."""
    if element.tag == SVG + "line":
        return [(float(element.get(a)), float(element.get(b)))
                for a, b in (("x1", "y1"), ("x2", "y2"))]
    numbers = [float(x) for x in re.findall(r"-?[0-9.]+", element.get("d"))]
    assert re.fullmatch(r"M[ 0-9.\-L]*Z?", element.get("d")), element.get("d")
    return list(zip(numbers[0::2], numbers[1::2]))


def distance_to_polyline(p, points):
    """Distance from p to the closed polyline, looked for next to the
    nearest corner."""
    n = len(points)
    nearest = min(range(n), key=lambda i: math.dist(p, points[i]))
    best = math.dist(p, points[nearest])
    for a, b in ((points[nearest - 1], points[nearest]),
                 (points[nearest], points[(nearest + 1) % n])):
        dx, dy = b[0] - a[0], b[1] - a[1]
        f = max(0.0, min(1.0, ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / (dx * dx + dy * dy)))
        best = min(best, math.dist(p, (a[0] + f * dx, a[1] + f * dy)))
    return best


class BentChamberViewsReadBack(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        out = subprocess.run([CALC, "--format", "json"], check=True, capture_output=True,
                             text=True).stdout
        self.design = json.loads(out)

    def tearDown(self):
        self.folder.cleanup()

    def svg(self, args):
        path = os.path.join(self.folder.name, "chamber.svg")
        subprocess.run([DRAW, "-o", path, "--sheet-thickness", str(THICKNESS)] + args, check=True)
        return ElementTree.parse(path).getroot()

    def test_views_match_the_rotated_chamber(self):
        for name, bends, units, method in CASES:
            with self.subTest(name):
                args = ["--units", units, "--bend-method", method]
                for section, angle, count, roll in bends:
                    args += ["--bend", "%s=%g/%d@%g" % (section, angle, count, roll)]
                self.check(self.svg(args), bends, units, method)

    def test_a_straight_chamber_has_no_views(self):
        root = self.svg([])
        ids = [g.get("id") for g in root.iter(SVG + "g")]
        self.assertNotIn("side-view", ids)
        self.assertNotIn("top-view", ids)
        self.assertFalse(any("Box L" in (t.text or "") for t in root.iter(SVG + "text")))

    def layer(self, root, name):
        for group in root.iter(SVG + "g"):
            if group.get("id") == name:
                return group
        return None

    def check(self, root, bends, units, method):
        centreline, segments, first_inside = walk(self.design, bends, method)
        u = [1.0, 0.0, 0.0]
        v = scale(first_inside, -1.0)
        w = cross(v, u)
        # Every segment's two end curves bound its surface: the box.
        curves = [s.curve(s.start, s.first_normal) for s in segments] + \
                 [s.curve(s.end, s.last_normal) for s in segments]
        low = [min(dot(p, axis) for c in curves for p in c) for axis in (u, v, w)]
        high = [max(dot(p, axis) for c in curves for p in c) for axis in (u, v, w)]

        side = self.layer(root, "side-view")
        self.assertIsNotNone(side)
        texts = [t.text for t in side.iter(SVG + "text")]
        box = [t for t in texts if t.startswith("Box L")]
        self.assertEqual(len(box), 1, texts)
        figures = [float(x) for x in re.findall(r"[0-9]+\.[0-9]+", box[0])]
        per_unit = 25.4 if units == "in" else 1.0
        half_digit = 0.0005 if units == "in" else 0.005
        for k in range(3):
            self.assertAlmostEqual(figures[k], (high[k] - low[k]) / per_unit,
                                   delta=half_digit + SAMPLED, msg=box[0])
        self.assertTrue(box[0].endswith(" %s (mid-wall)" % units), box[0])

        rolled = any(b[3] != 0.0 for b in bends)
        top = self.layer(root, "top-view")
        self.assertEqual(top is not None, rolled)
        views = [(side, v)] + ([(top, w)] if rolled else [])
        for group, up in views:
            self.check_view(group, up, u, centreline, segments, low[0], high[0],
                            min(dot(p, up) for c in curves for p in c),
                            max(dot(p, up) for c in curves for p in c))

    def check_view(self, group, up, u, centreline, segments, u_low, u_high, up_low, up_high):
        caption = [t.text for t in group.iter(SVG + "text") if "view" in t.text][0]
        f = 1.0 / float(re.search(r"1:([0-9.]+)$", caption).group(1))

        def inks(ink):
            layer = [g for g in group if g.get("class") == ink]
            return [e for e in layer[0] if e.tag in (SVG + "path", SVG + "line")] if layer else []

        # The centreline: its first point is the chamber's start, the origin.
        guide = inks("guide")
        self.assertEqual(len(guide), 1)
        drawn = path_points(guide[0])
        self.assertEqual(len(drawn), len(centreline))
        origin = drawn[0]

        def onto(p):
            return (origin[0] + f * dot(p, u), origin[1] - f * dot(p, up))

        for p, q in zip(centreline, drawn):
            self.assertAlmostEqual(q[0], origin[0] + f * dot(p, u), delta=EXACT)
            self.assertAlmostEqual(q[1], origin[1] - f * dot(p, up), delta=EXACT)

        # Each segment's outline: its two generators square to its axis and
        # to the viewing direction, from its first cut to its last; none for
        # a segment seen end on.
        looking = cross(up, u)
        outline = inks("outline")
        expected = []
        for segment in segments:
            across = cross(looking, segment.direction)
            if math.sqrt(dot(across, across)) < 1e-9:
                continue
            for sign in (1.0, -1.0):
                g = scale(unit(across), sign)
                ends = []
                for point, normal in ((segment.start, segment.first_normal),
                                      (segment.end, segment.last_normal)):
                    offset = [segment.start[j] - point[j] for j in range(3)]
                    t = -(dot(offset, normal) + segment.r0 * dot(g, normal)) / (
                        dot(segment.direction, normal) + segment.k * dot(g, normal))
                    ends.append(onto(add(add(segment.start, scale(segment.direction, t)),
                                         scale(g, segment.r0 + segment.k * t))))
                expected.append(ends)
        self.assertEqual(len(outline), len(expected) + 2)
        for ends, line in zip(expected, outline):
            for want, got in zip(ends, path_points(line)):
                self.assertAlmostEqual(got[0], want[0], delta=EXACT)
                self.assertAlmostEqual(got[1], want[1], delta=EXACT)

        # Every joint and section end, in chamber order, on its true curve.
        marks = inks("mark")
        self.assertEqual(len(marks), len(segments) - 1)
        for segment, mark in zip(segments, marks):
            true = [onto(p) for p in segment.curve(segment.end, segment.last_normal)]
            corners = path_points(mark)
            for corner in corners:
                self.assertLess(distance_to_polyline(corner, true), ON_CURVE)
            # A closed polyline's chords, their middles (where a chord of an
            # ellipse lies farthest from it) within the tolerance.
            if mark.tag == SVG + "path":
                for a, b in zip(corners, corners[1:] + corners[:1]):
                    middle = ((a[0] + b[0]) / 2.0, (a[1] + b[1]) / 2.0)
                    self.assertLess(distance_to_polyline(middle, true), CHORD + ON_CURVE)
            for axis in (0, 1):
                self.assertAlmostEqual(min(c[axis] for c in corners),
                                       min(t[axis] for t in true), delta=CHORD)
                self.assertAlmostEqual(max(c[axis] for c in corners),
                                       max(t[axis] for t in true), delta=CHORD)

        # The outline and the marks stay within the box and reach out as
        # far as the curves drawn (each joint's upstream side: the other
        # side, in the box, lies up to the joint's gap apart).
        drawn_curves = [onto(p) for p in segments[0].curve(segments[0].start, segments[0].first_normal)]
        for segment in segments:
            drawn_curves += [onto(p) for p in segment.curve(segment.end, segment.last_normal)]
        everything = [p for e in inks("outline") + marks for p in path_points(e)]
        box = [(origin[0] + f * u_low, origin[1] - f * up_high),
               (origin[0] + f * u_high, origin[1] - f * up_low)]
        for axis in (0, 1):
            lowest = min(p[axis] for p in everything)
            highest = max(p[axis] for p in everything)
            self.assertGreaterEqual(lowest, box[0][axis] - SAMPLED)
            self.assertLessEqual(lowest, min(p[axis] for p in drawn_curves) + CHORD)
            self.assertLessEqual(highest, box[1][axis] + SAMPLED)
            self.assertGreaterEqual(highest, max(p[axis] for p in drawn_curves) - CHORD)


if __name__ == "__main__":
    unittest.main()
