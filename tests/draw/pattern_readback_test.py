#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads the cut outlines back from what tubrix-draw writes: the SVG sheet
and the cut-only SVG as XML, the PDF's pattern pages from their content
streams (and their labels through poppler's pdftotext). Each cone's outline must stay inside its
annular sector with its corners at the sector's four corners, each pipe's
must be its rectangle, and the PDF's tiles must cover every pattern, line
up on their alignment crosses and each hold part of it. The PDF's overview
pages must hold their blocks apart (run the OverviewLayout class alone for
those).

Needs TUBRIX_DRAW and TUBRIX_CALC (the programs' paths) in the environment
and poppler-utils."""

import json
import math
import os
import re
import shutil
import subprocess
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree
import zlib

DRAW = os.environ.get("TUBRIX_DRAW", "tubrix-draw")
CALC = os.environ.get("TUBRIX_CALC", "tubrix-calc")

SVG = "{http://www.w3.org/2000/svg}"
MM_PER_PT = 25.4 / 72.0
# The PDF keeps coordinates to 0.001 mm; the SVG holds the drawing's own
# doubles.
LENGTH_TOLERANCE = 0.01  # mm
# Where the apex is found from two corners and a radius, the corners'
# rounding grows by up to R / s: still far below any drawing fault.
SECTOR_TOLERANCE = 0.05  # mm
TILE_OVERLAP = 10.0  # mm
# A 50 cc moped engine's chamber.
FIFTY_CC = ["--displacement", "49.9", "--exhaust-duration", "185", "--port-height", "16",
            "--port-width", "28", "--exhaust-in-cylinder", "40", "--power", "10",
            "--rpm", "12000"]


def run(*args, **kwargs):
    return subprocess.run(args, capture_output=True, text=True, check=True, **kwargs)


# --- reading SVG paths -------------------------------------------------------

def multiply(m, n):
    """The affine matrix (a, b, c, d, e, f) of m after n."""
    a, b, c, d, e, f = n
    return (m[0] * a + m[2] * b, m[1] * a + m[3] * b, m[0] * c + m[2] * d,
            m[1] * c + m[3] * d, m[0] * e + m[2] * f + m[4], m[1] * e + m[3] * f + m[5])


def matrix_of(element):
    transform = element.get("transform", "")
    found = re.match(r"matrix\(([^)]*)\)", transform)
    if found:
        return tuple(float(v) for v in re.split(r"[ ,]+", found.group(1).strip()))
    found = re.match(r"translate\(([^)]*)\)", transform)
    if found:
        values = [float(v) for v in re.split(r"[ ,]+", found.group(1).strip())]
        return (1.0, 0.0, 0.0, 1.0, values[0], values[1] if len(values) > 1 else 0.0)
    return (1.0, 0.0, 0.0, 1.0, 0.0, 0.0)


def apply(m, point):
    x, y = point
    return (m[0] * x + m[2] * y + m[4], m[1] * x + m[3] * y + m[5])


def arc_curves(p1, r, large, sweep, p2):
    """The SVG arc "A r r 0 large sweep p2" from p1 as cubic Bézier curves
    [(c1, c2, q)] of at most 5 degrees each (within 1e-6 mm of the circle
    for any radius up to kilometres), its centre found as SVG's
    implementation notes (F.6.5) say for a circle."""
    x1, y1 = (p1[0] - p2[0]) / 2, (p1[1] - p2[1]) / 2
    k = math.sqrt(max(0.0, (r * r - x1 * x1 - y1 * y1) / (x1 * x1 + y1 * y1)))
    k = k if large != sweep else -k
    centre = (k * y1 + (p1[0] + p2[0]) / 2, -k * x1 + (p1[1] + p2[1]) / 2)
    theta1 = math.atan2(p1[1] - centre[1], p1[0] - centre[0])
    delta = math.atan2(p2[1] - centre[1], p2[0] - centre[0]) - theta1
    if sweep and delta < 0:
        delta += 2 * math.pi
    if not sweep and delta > 0:
        delta -= 2 * math.pi
    pieces = max(1, math.ceil(abs(delta) / math.radians(5)))
    step = delta / pieces
    handle = 4 / 3 * math.tan(step / 4) * r
    curves = []
    for i in range(pieces):
        a, b = theta1 + i * step, theta1 + (i + 1) * step
        start = (centre[0] + r * math.cos(a), centre[1] + r * math.sin(a))
        end = (centre[0] + r * math.cos(b), centre[1] + r * math.sin(b))
        if i + 1 == pieces:
            end = p2
        curves.append(((start[0] - handle * math.sin(a), start[1] + handle * math.cos(a)),
                       (end[0] + handle * math.sin(b), end[1] - handle * math.cos(b)), end))
    return curves


def segments(d, m, scale):
    """The path's segments in page units times scale: ("L", p, q) for a line
    and ("C", p, c1, c2, q) for a cubic Bézier curve; an arc comes as
    curves."""
    tokens = re.findall(r"[MLCAZ]|-?[0-9.]+(?:e-?[0-9]+)?", d)
    result, at, start, i, command = [], None, None, 0, None
    while i < len(tokens):
        if tokens[i] in "MLCAZ":
            command = tokens[i]
            i += 1
            if command == "Z":
                if at is not None and start is not None and math.dist(at, start) > 1e-9:
                    result.append(("L", at, start))
                at = start
                continue
        count = {"C": 6, "A": 7}.get(command, 2)
        values = [float(v) for v in tokens[i:i + count]]
        i += count
        if command == "A":
            # The arc is found where the path's own numbers are, before the
            # element's transform.
            for c1, c2, q in arc_curves(local_at, values[0], values[3] != 0, values[4] != 0,
                                        (values[5], values[6])):
                points = [apply(m, p) for p in (c1, c2, q)]
                points = [(x * scale, y * scale) for x, y in points]
                result.append(("C", at, *points))
                at = points[-1]
            local_at = (values[5], values[6])
            continue
        local_at = (values[count - 2], values[count - 1])
        points = [apply(m, (values[k], values[k + 1])) for k in range(0, count, 2)]
        points = [(x * scale, y * scale) for x, y in points]
        if command == "M":
            at = start = points[0]
        elif command == "L":
            result.append(("L", at, points[0]))
            at = points[0]
        else:
            result.append(("C", at, *points))
            at = points[-1]
    return result


def stroked_paths(root, colour, scale=1.0):
    """[(segments, clip-path)] of every path stroked in the colour, where
    colour(r, g, b) in per cent says which, outside <defs>."""
    found = []

    def visit(element, m, clip):
        if element.tag == SVG + "defs":
            return
        m = multiply(m, matrix_of(element))
        clip = element.get("clip-path", clip)
        if element.tag == SVG + "path":
            stroke = re.search(r"stroke:rgb\(([0-9.]+)%,([0-9.]+)%,([0-9.]+)%\)",
                               element.get("style", ""))
            if stroke and colour(*(float(v) for v in stroke.groups())):
                found.append((segments(element.get("d"), m, scale), clip))
        for child in element:
            visit(child, m, clip)

    visit(root, (1.0, 0.0, 0.0, 1.0, 0.0, 0.0), None)
    return found


def is_cut(r, g, b):
    return r > 70.0 and g < 1.0 and b < 1.0


def is_frame(r, g, b):
    """A tile's frame: its printable area."""
    return all(abs(v - 25.0) < 0.1 for v in (r, g, b))


def box(points):
    """(left, top, right, bottom) round the points."""
    return (min(x for x, _ in points), min(y for _, y in points),
            max(x for x, _ in points), max(y for _, y in points))


def is_black(r, g, b):
    return r < 1.0 and g < 1.0 and b < 1.0


def bezier(p0, c1, c2, p1, t):
    u = 1.0 - t
    return tuple(u ** 3 * a + 3 * u * u * t * b + 3 * u * t * t * c + t ** 3 * d
                 for a, b, c, d in zip(p0, c1, c2, p1))


def samples(path):
    """Points along the whole path: every end point and, on curves, more."""
    points = []
    for segment in path:
        if segment[0] == "L":
            points += [segment[1], segment[2]]
        else:
            points += [bezier(*segment[1:], t / 8.0) for t in range(9)]
    return points


def dense_samples(path, spacing=0.5):
    """Points along the whole path no further apart than about `spacing`
    mm (curves by their control polygon's length)."""
    points = []
    for segment in path:
        if segment[0] == "L":
            count = max(1, math.ceil(math.dist(segment[1], segment[2]) / spacing))
            points += [(segment[1][0] + (segment[2][0] - segment[1][0]) * t / count,
                        segment[1][1] + (segment[2][1] - segment[1][1]) * t / count)
                       for t in range(count + 1)]
        else:
            length = sum(math.dist(a, b) for a, b in zip(segment[1:], segment[2:]))
            count = max(8, math.ceil(length / spacing))
            points += [bezier(*segment[1:], t / count) for t in range(count + 1)]
    return points


def encloses(polygon, point):
    """Whether the point lies inside the polygon through the points (the
    crossings of a ray towards +x)."""
    inside = False
    x, y = point
    for (x1, y1), (x2, y2) in zip(polygon, polygon[1:] + polygon[:1]):
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            inside = not inside
    return inside


# --- reading PDF pages --------------------------------------------------------
# poppler's pdftocairo -svg redraws paths at a slightly different scale, so
# the pages' content streams are read here, with only what the PDF holds:
# paths (m l c re h), strokes (S), the graphics state (q Q cm RG) and text
# objects, which are skipped (pdftotext reads the labels).

def pdf_pages(path):
    """[(page height in pt, content stream bytes)] in page order."""
    with open(path, "rb") as pdf:
        data = pdf.read()
    objects = {int(n): body for n, body in
               re.findall(rb"(?s)(\d+) 0 obj(.*?)endobj", data)}
    kids = re.search(rb"/Kids\s*\[([^\]]*)\]", data).group(1)
    pages = []
    for number in re.findall(rb"(\d+) 0 R", kids):
        page = objects[int(number)]
        height = float(re.search(rb"/MediaBox\s*\[\s*\S+\s+\S+\s+\S+\s+(\S+)", page).group(1))
        contents = objects[int(re.search(rb"/Contents\s+(\d+) 0 R", page).group(1))]
        stream = re.search(rb"(?s)stream\r?\n(.*)endstream", contents).group(1)
        if b"/FlateDecode" in contents:
            stream = zlib.decompressobj().decompress(stream)
        pages.append((height, stream))
    return pages


def first_pattern_page(path):
    """The first page that names a piece, row and column: the overview's
    pages come before it."""
    text = run("pdftotext", path, "-").stdout
    for number, page in enumerate(text.split("\f"), start=1):
        if re.search(r"\d+\. .+: row \d+ of \d+,\s+column", page):
            return number
    raise AssertionError("no pattern page in " + path)


def pdf_tokens(stream):
    at = 0
    while at < len(stream):
        c = stream[at:at + 1]
        if c.isspace():
            at += 1
        elif c == b"(":  # a string, with nesting and escapes: skipped
            depth, at = 1, at + 1
            while depth:
                c = stream[at:at + 1]
                at += 2 if c == b"\\" else 1
                depth += {b"(": 1, b")": -1}.get(c, 0)
            yield b"()"
        elif c in b"[]":
            at += 1
            yield c
        elif c == b"<":
            end = stream.index(b">", at)
            at = end + 1
            yield b"<>"
        else:
            end = at
            while end < len(stream) and not stream[end:end + 1].isspace() and \
                    stream[end:end + 1] not in (b"(", b"[", b"]", b"<"):
                end += 1
            yield stream[at:end]
            at = end


def pdf_strokes(height, stream, fills=None):
    """[(stroke colour (r, g, b), segments in mm, y downwards)] of a page;
    the filled paths' segments go into `fills` when it is given."""
    ctm, stack, colour, operands = (1.0, 0.0, 0.0, 1.0, 0.0, 0.0), [], (0.0, 0.0, 0.0), []
    path, at, start, strokes, in_text = [], None, None, [], False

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
            colour = tuple(values)
        elif op == b"m":
            at = start = point(*values)
        elif op == b"l":
            path.append(("L", at, point(*values)))
            at = path[-1][2]
        elif op == b"c":
            path.append(("C", at, point(*values[0:2]), point(*values[2:4]), point(*values[4:6])))
            at = path[-1][-1]
        elif op == b"re":
            x, y, w, h = values
            corners = [point(x, y), point(x + w, y), point(x + w, y + h), point(x, y + h)]
            path += [("L", corners[i], corners[(i + 1) % 4]) for i in range(4)]
            at = start = corners[0]
        elif op == b"h":
            if at is not None and math.dist(at, start) > 1e-9:
                path.append(("L", at, start))
            at = start
        elif op in (b"S", b"s"):
            strokes.append((colour, path))
            path = []
        elif op in (b"f", b"f*", b"n", b"B", b"b"):
            if fills is not None and op != b"n":
                fills.append(path)
            path = []
    return strokes


# --- the figures the outlines must have ---------------------------------------

def expected_sections(args):
    """The pieces tubrix-calc lists for the design, with the figures the
    outline checks read: a sector's radii and sweep, a rectangle's width
    (round the pipe) and height (along it)."""
    if "--paper" in args:  # the drawing's own option
        at = args.index("--paper")
        args = args[:at] + args[at + 2:]
    design = json.loads(run(CALC, "--format", "json", *args).stdout)
    result = []
    for piece in design["pieces"]:
        figures = {"name": piece["name"], "number": piece["number"]}
        if piece["shape"] == "sector":
            figures.update(kind="cone", outerRadius=piece["outerRadius"],
                           innerRadius=piece["innerRadius"], sweepDegrees=piece["sweepDegrees"])
        else:
            figures.update(kind="pipe", circumference=piece["width"], length=piece["height"])
        result.append(figures)
    return result


def turn(v):
    return math.atan2(v[1], v[0])


def angle_between(u, v):
    return abs(math.remainder(turn(u) - turn(v), 2.0 * math.pi))


class Outlines(unittest.TestCase):
    def check_cone(self, path, section):
        """Line p0-p1, outer arc p1-p2, line p2-p3, inner arc p3-p0."""
        name, outer, inner = section["name"], section["outerRadius"], section["innerRadius"]
        sweep = math.radians(section["sweepDegrees"])
        kinds = [s[0] for s in path]
        self.assertEqual(kinds[0], "L", name)
        lines = [i for i, k in enumerate(kinds) if k == "L"]
        self.assertEqual(len(lines), 2, (name, kinds))
        p0, p1 = path[lines[0]][1], path[lines[0]][2]
        p2, p3 = path[lines[1]][1], path[lines[1]][2]
        self.assertAlmostEqual(math.dist(p0, p1), outer - inner, delta=LENGTH_TOLERANCE)
        self.assertAlmostEqual(math.dist(p2, p3), outer - inner, delta=LENGTH_TOLERANCE)
        # The chords across the sector, from the formulas.
        self.assertAlmostEqual(math.dist(p1, p2), 2 * outer * math.sin(sweep / 2),
                               delta=LENGTH_TOLERANCE, msg=name)
        self.assertAlmostEqual(math.dist(p3, p0), 2 * inner * math.sin(sweep / 2),
                               delta=LENGTH_TOLERANCE, msg=name)
        # The curves join the corners: outer p1 to p2, inner p3 back to p0.
        self.assertTrue(all(s[0] == "C" for s in path[lines[0] + 1:lines[1]]), name)
        self.assertTrue(all(s[0] == "C" for s in path[lines[1] + 1:]), name)
        self.assertLess(math.dist(path[lines[1] - 1][-1], p2), 1e-9, name)
        self.assertLess(math.dist(path[-1][-1], p0), LENGTH_TOLERANCE, name)
        # The apex: back along each straight edge by the outer radius.
        apexes = []
        for a, b in ((p0, p1), (p3, p2)):
            length = math.dist(a, b)
            apexes.append((b[0] - (b[0] - a[0]) * outer / length,
                           b[1] - (b[1] - a[1]) * outer / length))
        self.assertLess(math.dist(*apexes), 2 * SECTOR_TOLERANCE, name)
        apex = ((apexes[0][0] + apexes[1][0]) / 2, (apexes[0][1] + apexes[1][1]) / 2)
        # The sector's middle: between the edges the short way round, or
        # the long way for a sweep past 180 degrees.
        u1 = [(p - a) / outer for p, a in zip(p1, apex)]
        u2 = [(p - a) / outer for p, a in zip(p2, apex)]
        middle = -1.0 if sweep > math.pi else 1.0
        axis = (middle * (u1[0] + u2[0]), middle * (u1[1] + u2[1]))
        for point in samples(path):
            v = (point[0] - apex[0], point[1] - apex[1])
            distance = math.hypot(*v)
            self.assertGreaterEqual(distance, inner - SECTOR_TOLERANCE, (name, point))
            self.assertLessEqual(distance, outer + SECTOR_TOLERANCE, (name, point))
            if distance > inner / 2:
                self.assertLessEqual(angle_between(v, axis) * distance,
                                     sweep / 2 * distance + SECTOR_TOLERANCE, (name, point))
        # The four corners: r and R from the apex on both edges of the sweep.
        for corner, radius in ((p0, inner), (p1, outer), (p2, outer), (p3, inner)):
            v = (corner[0] - apex[0], corner[1] - apex[1])
            self.assertAlmostEqual(math.hypot(*v), radius, delta=SECTOR_TOLERANCE, msg=name)
            self.assertAlmostEqual(angle_between(v, axis) * radius, sweep / 2 * radius,
                                   delta=SECTOR_TOLERANCE, msg=name)

    def check_pipe(self, path, section):
        """Four lines round a rectangle of the pipe's circumference by its
        length, whichever way it is turned on the page."""
        name = section["name"]
        self.assertEqual([s[0] for s in path], ["L"] * 4, name)
        sides = [(s[2][0] - s[1][0], s[2][1] - s[1][1]) for s in path]
        for k in range(4):
            self.assertLess(math.dist(path[k][2], path[(k + 1) % 4][1]), 1e-9, name)
            u, v = sides[k], sides[(k + 1) % 4]
            # Square corners, to the length tolerance along the side.
            self.assertLess(abs(u[0] * v[0] + u[1] * v[1]) / math.hypot(*u),
                            LENGTH_TOLERANCE, name)
        lengths = sorted(math.hypot(*side) for side in sides)
        small = min(section["circumference"], section["length"])
        large = max(section["circumference"], section["length"])
        for length, figure in zip(lengths, (small, small, large, large)):
            self.assertAlmostEqual(length, figure, delta=LENGTH_TOLERANCE, msg=name)

    def check(self, path, section):
        (self.check_cone if section["kind"] == "cone" else self.check_pipe)(path, section)


class SvgOutlines(Outlines):
    def test_each_section_has_one_true_outline(self):
        with tempfile.TemporaryDirectory() as folder:
            for args in ([], ["--sheet-thickness", "1.5", "--port-width", "200",
                              "--port-height", "100"]):
                for flags in ([], ["--cut-only"]):
                    with self.subTest(args=args, flags=flags):
                        svg = os.path.join(folder, "chamber.svg")
                        run(DRAW, *flags, "-o", svg, *args)
                        paths = stroked_paths(ElementTree.parse(svg).getroot(), is_cut)
                        sections = expected_sections(args)
                        self.assertEqual(len(paths), len(sections))
                        for (path, _), section in zip(paths, sections):
                            self.check(path, section)


class PdfTiles(Outlines):
    """Reads every pattern page, in mm from its top-left corner."""

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="tubrix-tiles-")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder)

    def tiles(self, args):
        """{section name: {(row, column): page}} with each page's outline,
        printable area (the outline's clip) and alignment crosses, in mm."""
        pdf = os.path.join(self.folder, "chamber.pdf")
        run(DRAW, "-o", pdf, *args)
        sections = {}
        first = first_pattern_page(pdf)
        for page, (height, stream) in enumerate(pdf_pages(pdf)[first - 1:], start=first):
            text = run("pdftotext", "-f", str(page), "-l", str(page), pdf, "-").stdout
            label = re.search(r"\d+\. (.+): row (\d+) of (\d+),\s+column\s+(\d+)\s+of\s+(\d+)",
                              text)
            self.assertIsNotNone(label, page)
            name, row, rows, column, columns = label.groups()
            strokes = pdf_strokes(height, stream)
            cuts = [path for colour, path in strokes if is_cut(*(100 * v for v in colour))]
            self.assertEqual(len(cuts), 1, page)
            frames = [path for colour, path in strokes if is_frame(*(100 * v for v in colour))]
            self.assertEqual(len(frames), 1, page)
            crosses = [self.centre(path) for colour, path in strokes
                       if is_black(*(100 * v for v in colour)) and
                       any(s[0] == "C" for s in path) and len(path) <= 8]
            sections.setdefault(name, {})[(int(row) - 1, int(column) - 1)] = {
                "outline": cuts[0], "area": box(samples(frames[0])), "crosses": sorted(crosses),
                "rows": int(rows), "columns": int(columns), "page": page}
        return sections

    @staticmethod
    def centre(path):
        xs = [p[0] for s in path for p in (s[1], s[-1])]
        ys = [p[1] for s in path for p in (s[1], s[-1])]
        return (round((min(xs) + max(xs)) / 2, 3), round((min(ys) + max(ys)) / 2, 3))

    def check_tiles(self, args, sizes):
        sections = self.tiles(args)
        expected = {s["name"]: s for s in expected_sections(args)}
        self.assertEqual(set(sections), set(expected))
        for name, tiles in sections.items():
            first = tiles[min(tiles)]
            rows, columns = first["rows"], first["columns"]
            if name in sizes:
                self.assertEqual((rows, columns, len(tiles)), sizes[name], name)
            grid = {(r, c) for r in range(rows) for c in range(columns)}
            self.assertLessEqual(set(tiles), grid, name)
            # Every tile shows the same outline, only moved.
            reference = first["outline"][0][1]
            shift = {}
            for place, tile in tiles.items():
                self.check(tile["outline"], expected[name])
                start = tile["outline"][0][1]
                shift[place] = (start[0] - reference[0], start[1] - reference[1])
                self.assertEqual(len(tile["crosses"]), 4, (name, place))
            # Neighbours overlap by 10 mm, and a point in the overlap sits
            # at the same place relative to the crosses they share: the
            # right-hand crosses of one tile are the left-hand ones of the
            # next, the bottom crosses of one the top ones of the next.
            for (row, column), tile in tiles.items():
                for neighbour, mine, theirs in (((row, column + 1), 2, 0), ((row + 1, column), 1, 0)):
                    if neighbour not in tiles:
                        continue
                    other = tiles[neighbour]
                    if mine == 2:  # side by side: right crosses meet left crosses
                        here = [c for c in tile["crosses"] if c[0] > tile["area"][2] - TILE_OVERLAP]
                        there = [c for c in other["crosses"] if c[0] < other["area"][0] + TILE_OVERLAP]
                    else:
                        here = [c for c in tile["crosses"] if c[1] > tile["area"][3] - TILE_OVERLAP]
                        there = [c for c in other["crosses"] if c[1] < other["area"][1] + TILE_OVERLAP]
                    self.assertEqual(len(here), 2)
                    self.assertEqual(len(there), 2)
                    for a, b in zip(sorted(here), sorted(there)):
                        point_here = (shift[(row, column)][0] - a[0], shift[(row, column)][1] - a[1])
                        point_there = (shift[neighbour][0] - b[0], shift[neighbour][1] - b[1])
                        self.assertLess(math.dist(point_here, point_there), 0.01,
                                        (name, (row, column), neighbour))
            # Neighbours overlap by exactly 10 mm: the outline moves by the
            # tile less the overlap from one to the next.
            width = first["area"][2] - first["area"][0]
            height = first["area"][3] - first["area"][1]
            for (row, column) in tiles:
                if (row, column + 1) in tiles:
                    self.assertAlmostEqual(width - (shift[(row, column)][0] -
                                                    shift[(row, column + 1)][0]),
                                           TILE_OVERLAP, delta=0.002)
                if (row + 1, column) in tiles:
                    self.assertAlmostEqual(height - (shift[(row, column)][1] -
                                                     shift[(row + 1, column)][1]),
                                           TILE_OVERLAP, delta=0.002)
            # Every point of the outline lies on some printed tile's area.
            outline = dense_samples(first["outline"])
            for point in outline:
                covered = False
                for place, tile in tiles.items():
                    x = point[0] + shift[place][0]
                    y = point[1] + shift[place][1]
                    left, top, right, bottom = tile["area"]
                    covered = covered or (left - 1e-3 <= x <= right + 1e-3 and
                                          top - 1e-3 <= y <= bottom + 1e-3)
                self.assertTrue(covered, (name, point))
            # No printed tile is empty: its area holds part of the outline
            # or lies inside it; and no tile inside the outline is left out.
            # A tile k columns on shows the outline moved k steps (its width
            # less the overlap) to the left.
            left, top, right, bottom = first["area"]
            step = (right - left - TILE_OVERLAP, bottom - top - TILE_OVERLAP)
            origin = min(tiles)
            for place in grid:
                dx = shift[origin][0] - (place[1] - origin[1]) * step[0]
                dy = shift[origin][1] - (place[0] - origin[0]) * step[1]
                holds = any(left <= x + dx <= right and top <= y + dy <= bottom
                            for x, y in outline)
                inside = encloses(outline, ((left + right) / 2 - dx, (top + bottom) / 2 - dy))
                if place in tiles:
                    self.assertTrue(holds or inside, (name, place, "printed but empty"))
                else:
                    self.assertFalse(inside, (name, place, "inside the outline but not printed"))

    def test_cut_lines_stay_clear_of_the_outer_frames(self):
        """Where a tile has no neighbour, the cut line keeps 5 mm from its
        frame: once a baffle cone's arc ran 0.08 mm from it."""
        for args in ([], ["--rpm", "11500"], ["--rpm", "8000"],
                     ["--power", "60", "--paper", "letter"]):
            for name, tiles in self.tiles(args).items():
                for (row, column), tile in tiles.items():
                    left, top, right, bottom = tile["area"]
                    for x, y in samples(tile["outline"]):
                        if not (left <= x <= right and top <= y <= bottom):
                            continue
                        if row == 0:
                            self.assertGreater(y - top, 4.9, (args, name, row, column))
                        if row == tile["rows"] - 1:
                            self.assertGreater(bottom - y, 4.9, (args, name, row, column))
                        if column == 0:
                            self.assertGreater(x - left, 4.9, (args, name, row, column))
                        if column == tile["columns"] - 1:
                            self.assertGreater(right - x, 4.9, (args, name, row, column))

    def test_each_pieces_figures_lie_whole_on_one_tile(self):
        """The figures beneath a pattern, from its "N of M" line down to its
        "area" line, lie whole on some tile's printable area (they were once
        split between two pages, half on each)."""
        for args in ([], ["--rpm", "11500"], ["--rpm", "8000"], ["--displacement", "250"],
                     ["--power", "60", "--paper", "letter"]):
            pdf = os.path.join(self.folder, "lines.pdf")
            run(DRAW, "-o", pdf, *args)
            pages = pdf_pages(pdf)
            first = first_pattern_page(pdf)
            html = run("pdftotext", "-bbox-layout", "-f", str(first), "-l", str(len(pages)), pdf,
                       "-").stdout
            count = len(expected_sections(args))
            whole = {}  # piece number: pages on which its figures lie whole
            for page, text in enumerate(re.split(r"<page ", html)[1:], start=first):
                height, stream = pages[page - 1]
                frame = [path for colour, path in pdf_strokes(height, stream)
                         if is_frame(*(100 * v for v in colour))][0]
                left, top, right, bottom = box(samples(frame))
                inside = []
                for line in re.findall(r'<line xMin="([^"]*)" yMin="([^"]*)" xMax="([^"]*)" '
                                       r'yMax="([^"]*)">(.*?)</line>', text, re.S):
                    x0, y0, x1, y1 = (float(v) * MM_PER_PT for v in line[:4])
                    words = " ".join(re.findall(r">([^<]*)</word>", line[4]))
                    if left <= x0 and x1 <= right and top <= y0 and y1 <= bottom:
                        inside.append(words)
                head = [int(t.split()[0]) for t in inside
                        if re.match(r"\d+ of %d " % count, t)]
                if head and any(t.startswith("area ") for t in inside):
                    whole.setdefault(head[0], []).append(page)
            self.assertEqual(sorted(whole), list(range(1, count + 1)), (args, whole))

    # (rows, columns, tiles printed) of a piece's grid.
    def test_patterns_that_fit_a_page_take_one(self):
        """Diffuser cone 2 is turned onto one page (it once left a sliver
        on a second), the stinger's figures go beside it."""
        self.check_tiles([], {"Header": (1, 1, 1), "Diffuser cone 1": (2, 1, 2),
                              "Diffuser cone 2": (1, 1, 1), "Diffuser cone 3": (1, 2, 2),
                              "Belly": (1, 2, 2), "Baffle cone": (1, 2, 2),
                              "Stinger": (1, 1, 1)})

    def test_patterns_of_three_rows_and_columns_and_more(self):
        """The baffle cone's corner tile, with nothing of it, is left out."""
        self.check_tiles(["--rpm", "5000"], {"Diffuser cone 2, piece 1 of 2": (3, 4, 12),
                                              "Diffuser cone 3, piece 1 of 2": (2, 5, 10),
                                              "Baffle cone": (3, 4, 11)})

    def test_a_fifty_cc_design_on_letter_paper(self):
        self.check_tiles(FIFTY_CC + ["--paper", "letter", "--sheet-thickness", "0.8"], {})


# --- the overview pages --------------------------------------------------------

FIVE_HUNDRED_CC = ["--displacement", "499", "--exhaust-duration", "190", "--port-height", "38",
                   "--port-width", "62", "--exhaust-in-cylinder", "60", "--power", "85",
                   "--rpm", "7500"]
PAPERS = ["a4", "a3", "letter", "legal", "tabloid", "150x150"]


def is_profile(r, g, b):
    return r < 1.0 and abs(g - 20.0) < 0.5 and abs(b - 60.0) < 0.5


def is_warning(r, g, b):
    return abs(r - 85.0) < 0.5 and abs(g - 20.0) < 0.5 and b < 1.0


def overlap(a, b):
    """How far two boxes (left, top, right, bottom) overlap, in mm: the
    smaller of the two extents of their common part, 0 when apart."""
    return max(0.0, min(min(a[2], b[2]) - max(a[0], b[0]), min(a[3], b[3]) - max(a[1], b[1])))


def union(boxes):
    return (min(b[0] for b in boxes), min(b[1] for b in boxes),
            max(b[2] for b in boxes), max(b[3] for b in boxes))


class OverviewLayout(unittest.TestCase):
    """The overview pages' blocks, read back from the PDF: the title, the
    findings' box, the profile (its labels and outline), the table of
    sections, the notes on joining pages and the scale bar with its label.
    Each text line is given to a block by what it says, or (a wrapped line,
    a table row) to the block of the line above it."""

    MARKERS = [(r"^Tubrix expansion chamber", "title"), (r"^WARNING", "findings"),
               (r"^Section\b", "table"), (r"^The profile (and the views )?(is|are) reduced", "notes"),
               (r"^Print at 100 %", "bar"), (r"^page \d+ of \d+$", "page number")]

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="tubrix-overview-")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder)

    def blocks(self, pdf, page, height, stream):
        """{block: box in mm} on one overview page."""
        html = run("pdftotext", "-bbox-layout", "-f", str(page), "-l", str(page), pdf,
                   "-").stdout
        lines = []
        for line in re.findall(r'<line xMin="([^"]*)" yMin="([^"]*)" xMax="([^"]*)" '
                               r'yMax="([^"]*)">(.*?)</line>', html, re.S):
            x0, y0, x1, y1 = (float(v) * MM_PER_PT for v in line[:4])
            lines.append(((x0, y0, x1, y1), " ".join(re.findall(r">([^<]*)</word>", line[4]))))
        found, current = {}, None
        for area, text in sorted(lines, key=lambda line: (line[0][1], line[0][0])):
            kind = None
            # The profile's diameters read upwards; the table's ends do not.
            upright = area[3] - area[1] > area[2] - area[0]
            if re.match(r"^(L\d\d|LT) [0-9.]+$", text) or \
                    (re.match(r"^D\d [0-9.]+$", text) and upright):
                kind = "profile"
            elif re.match(r"^(0|100 mm|4 in)$", text) and current in ("bar", "page number"):
                kind = "bar"
            else:
                for pattern, block in self.MARKERS:
                    if re.match(pattern, text):
                        current = kind = block
                if kind is None:
                    kind = current
            self.assertIsNotNone(kind, (page, text))
            found.setdefault(kind, []).append(area)
            if kind == "profile":
                self.labels.append((text.split()[0], area))
        for colour, path in pdf_strokes(height, stream):
            colour = tuple(100 * v for v in colour)
            kind = "profile" if is_profile(*colour) else "findings" if is_warning(*colour) else None
            if kind:
                found.setdefault(kind, []).append(box(samples(path)))
        return {kind: union(boxes) for kind, boxes in found.items()}

    def check(self, args):
        pdf = os.path.join(self.folder, "overview.pdf")
        run(DRAW, "-o", pdf, *args)
        pages = pdf_pages(pdf)
        seen = set()
        self.labels = []
        for page in range(1, first_pattern_page(pdf)):
            height, stream = pages[page - 1]
            width = float(re.search(rb"/MediaBox\s*\[\s*\S+\s+\S+\s+(\S+)",
                                    open(pdf, "rb").read()).group(1)) * MM_PER_PT
            blocks = self.blocks(pdf, page, height, stream)
            # The scale bar is on every page.
            self.assertIn("bar", blocks, (args, page))
            names = sorted(blocks)
            for i, a in enumerate(names):
                left, top, right, bottom = blocks[a]
                # Within the page's 10 mm margins (the profile's axis runs
                # 3 mm past its ends, the bar's "0" is centred on its end).
                spare = {"profile": 3.1, "bar": 1.0}.get(a, 0.1)
                self.assertGreaterEqual(left, 10.0 - spare, (args, a))
                self.assertGreaterEqual(top, 10.0 - 0.5, (args, a))
                self.assertLessEqual(right, width - 10.0 + spare, (args, a))
                self.assertLessEqual(bottom, height * MM_PER_PT - 10.0 + 0.5, (args, a))
                for b in names[i + 1:]:
                    self.assertEqual(overlap(blocks[a], blocks[b]), 0.0, (args, page, a, b))
            seen.update(blocks)
        self.assertLessEqual({"title", "profile", "table", "notes", "bar"}, seen, args)
        # Every label of the profile, once, none over another, and the
        # diameters' in one row, not piled up.
        for i, (name, area) in enumerate(self.labels):
            for other, there in self.labels[i + 1:]:
                self.assertEqual(overlap(area, there), 0.0, (args, name, other))
        rows = {round(area[3]) for name, area in self.labels if name.startswith("D")}
        self.assertLessEqual(max(rows) - min(rows), 1, (args, rows))
        self.assertEqual(sorted(name for name, _ in self.labels),
                         sorted(["D%d" % i for i in range(8)] +
                                ["L01", "L12", "L23", "L34", "L45", "L56", "L67", "LT"]), args)
        return first_pattern_page(pdf) - 1

    def test_the_scale_bars_measure_100_millimetres(self):
        """The bar on the overview and on a pattern page, read from the
        filled rectangle in the PDF."""
        pdf = os.path.join(self.folder, "bar.pdf")
        run(DRAW, "-o", pdf, "--power", "60")
        pages = pdf_pages(pdf)
        for page in (1, first_pattern_page(pdf), len(pages)):
            fills = []
            pdf_strokes(*pages[page - 1], fills=fills)
            bars = [box(samples(path)) for path in fills if len(path) == 4]
            bars = [b for b in bars if abs(b[3] - b[1] - 3.0) < 0.01]
            self.assertEqual(len(bars), 1, page)
            self.assertAlmostEqual(bars[0][2] - bars[0][0], 100.0, delta=0.002, msg=page)

    def test_large_designs_on_every_paper(self):
        """With --power 60 the scale bar and its label once printed over the
        table, the notes were lost and the profile's labels piled up."""
        for paper in PAPERS:
            for design in (["--power", "60"], FIVE_HUNDRED_CC):
                with self.subTest(paper=paper, design=design):
                    self.check(design + ["--paper", paper])

    def test_the_default_design_keeps_one_overview_page(self):
        for args in ([], ["--units", "in"], ["--paper", "letter"]):
            with self.subTest(args=args):
                self.assertEqual(self.check(args), 1)


if __name__ == "__main__":
    unittest.main()
