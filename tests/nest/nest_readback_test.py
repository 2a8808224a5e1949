#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads the nests that tubrix-draw --stock writes back (the DXF through
ezdxf, the SVG as XML, the PDF's pages through pdfinfo) and checks them
with shapely, an independent polygon library: every piece lies on its
sheet at least the kerf from its edges, no two pieces come nearer than the
kerf, every piece of the design is there once with its number inside it and
its true area; and tubrix-calc --stock's figures (sheets, fill, offcut,
masses) against the same geometry and the formulas written out here. The
same command gives the same bytes twice.

Needs TUBRIX_DRAW and TUBRIX_CALC (the programs' paths) in the environment
and Debian's python3-ezdxf and python3-shapely."""

import json
import math
import os
import re
import subprocess
import tempfile
import unittest
import xml.etree.ElementTree as ET

import ezdxf
from ezdxf import path as dxfpath
from shapely.geometry import Point, Polygon

DRAW = os.environ.get("TUBRIX_DRAW", "tubrix-draw")
CALC = os.environ.get("TUBRIX_CALC", "tubrix-calc")

FLATTEN = 0.001  # mm: arcs read back as chords this close to them
SLACK = 0.005    # mm: what flattening and printed digits may take off a distance

# (name, options): the default on one sheet and on many, a seam allowance
# with two sizes offered and a wide kerf, two sizes both used, a bent
# chamber's segments, and a 20-piece design (cones cut into pieces of at
# most 9.2 degrees).
CASES = [
    ("default, one sheet", ["--stock", "1000x2000"]),
    ("default, small sheets", ["--stock", "600x400", "--kerf", "0", "--nest-seconds", "0.5"]),
    ("two sizes, allowance", ["--stock", "500x500", "--stock", "400x1000", "--kerf", "5",
                              "--seam-allowance", "8", "--sheet-thickness", "1.2"]),
    ("two sizes used", ["--stock", "600x400", "--stock", "350x300", "--nest-seconds", "0.5"]),
    ("bent", ["--stock", "1000x1000", "--bend", "diffuser-cone-1=90/4",
              "--sheet-thickness", "0.8"]),
    ("twenty pieces", ["--stock", "1250x2500", "--max-sweep", "9.2", "--kerf", "3"]),
    ("every degree, mirrored", ["--stock", "600x400", "--kerf", "1.5", "--max-sweep", "45",
                                "--nest-turns", "360", "--nest-mirror", "--nest-seconds", "0.5"]),
    ("quarter turns, bent", ["--stock", "600x400", "--kerf", "1.5", "--nest-turns", "4",
                             "--bend", "header=40/3", "--nest-seconds", "0.5"]),
]


def run(program, args, binary=False):
    result = subprocess.run([program] + args, capture_output=True, check=False)
    if result.returncode != 0:
        raise AssertionError("%s %s failed: %s" % (program, args, result.stderr.decode()))
    return result.stdout if binary else result.stdout.decode()


def kerf_of(options):
    return float(options[options.index("--kerf") + 1]) if "--kerf" in options else 2.0


def turns_of(options):
    return int(options[options.index("--nest-turns") + 1]) if "--nest-turns" in options else 8


def calc_json(options):
    return json.loads(run(CALC, ["--format", "json"] + options))


def polygon(points):
    return Polygon([(p[0], p[1]) for p in points])


def dxf_document(data):
    with tempfile.NamedTemporaryFile(suffix=".dxf") as file:
        file.write(data)
        file.flush()
        return ezdxf.readfile(file.name)


def read_dxf(data):
    """The sheets' frames, each piece's cut outline (flattened) and the
    numbers written, from the DXF's bytes."""
    document = dxf_document(data)
    frames, cuts, numbers = [], [], []
    for entity in document.modelspace():
        layer = entity.dxf.layer
        if entity.dxftype() == "LWPOLYLINE" and layer in ("CUT", "DIMENSION"):
            outline = polygon(list(dxfpath.make_path(entity).flattening(FLATTEN)))
            (cuts if layer == "CUT" else frames).append(outline)
        elif entity.dxftype() == "TEXT" and re.fullmatch(r"\d+", entity.dxf.text):
            at = entity.dxf.align_point if entity.dxf.halign else entity.dxf.insert
            numbers.append((int(entity.dxf.text), Point(at[0], at[1])))
    return frames, cuts, numbers


def svg_arc_points(start, rx, large, sweep, end):
    """Points along an SVG arc of radius rx (a circle) from start to end."""
    (x1, y1), (x2, y2) = start, end
    dx, dy = (x2 - x1) / 2.0, (y2 - y1) / 2.0
    half = math.hypot(dx, dy)
    r = max(rx, half)
    h = math.sqrt(max(r * r - half * half, 0.0))
    sign = -1.0 if large == sweep else 1.0
    # The centre, to the left or right of the chord's middle.
    cx = (x1 + x2) / 2.0 + sign * h * (-dy) / half
    cy = (y1 + y2) / 2.0 + sign * h * dx / half
    a1 = math.atan2(y1 - cy, x1 - cx)
    a2 = math.atan2(y2 - cy, x2 - cx)
    delta = a2 - a1
    if sweep and delta < 0:
        delta += 2 * math.pi
    if not sweep and delta > 0:
        delta -= 2 * math.pi
    steps = max(2, int(abs(delta) * r / 0.5))
    return [(cx + r * math.cos(a1 + delta * i / steps), cy + r * math.sin(a1 + delta * i / steps))
            for i in range(1, steps + 1)]


def svg_path_points(d):
    tokens = re.findall(r"[MLAZ]|-?[\d.]+(?:e[-+]?\d+)?", d)
    points, i, command = [], 0, None
    while i < len(tokens):
        if tokens[i] in "MLAZ":
            command = tokens[i]
            i += 1
            if command == "Z":
                continue
        if command in "ML":
            points.append((float(tokens[i]), float(tokens[i + 1])))
            i += 2
        elif command == "A":
            rx, _, _, large, sweep, x, y = tokens[i:i + 7]
            points += svg_arc_points(points[-1], float(rx), int(large), int(sweep),
                                     (float(x), float(y)))
            i += 7
    return points


def read_svg(data):
    """The frames and each piece's cut outline from the SVG's paths."""
    root = ET.fromstring(data)
    ns = "{http://www.w3.org/2000/svg}"
    frames, cuts = [], []
    for group in root.iter(ns + "g"):
        gid = group.get("id", "")
        for path in group.findall(ns + "path"):
            outline = polygon(svg_path_points(path.get("d")))
            if re.fullmatch(r"piece-\d+-cut", gid):
                cuts.append(outline)
            elif gid.endswith("-dimension"):
                frames.append(outline)
    return frames, cuts


class NestReadBack(unittest.TestCase):
    def check_layout(self, frames, cuts, options, design, name):
        """Every piece on one sheet, the kerf from its edges and from every
        other piece on it, with its true area."""
        pieces = {p["number"]: p for p in design["pieces"]}
        nest = design["nest"]
        kerf = kerf_of(options)
        self.assertEqual(len(frames), len(nest["sheets"]), name)
        self.assertEqual(len(cuts), len(pieces), name)
        # The frames in the order drawn, left to right.
        frames = sorted(frames, key=lambda f: f.bounds[0])
        for frame, sheet in zip(frames, nest["sheets"]):
            x0, y0, x1, y1 = frame.bounds
            self.assertAlmostEqual(x1 - x0, sheet["width"], delta=1e-6)
            self.assertAlmostEqual(y1 - y0, sheet["height"], delta=1e-6)
        on_sheet = [[] for _ in frames]
        for cut in cuts:
            holders = [k for k, f in enumerate(frames) if f.intersects(cut)]
            self.assertEqual(len(holders), 1, name)
            k = holders[0]
            inner = frames[k].buffer(-(kerf - SLACK), join_style=2)
            self.assertTrue(inner.contains(cut), "%s: a piece within %g mm of sheet %d's edge"
                            % (name, kerf, k + 1))
            on_sheet[k].append(cut)
        for k, sheet_cuts in enumerate(on_sheet):
            self.assertEqual(len(sheet_cuts), len(nest["sheets"][k]["pieces"]), name)
            for i in range(len(sheet_cuts)):
                for j in range(i + 1, len(sheet_cuts)):
                    gap = sheet_cuts[i].distance(sheet_cuts[j])
                    self.assertGreaterEqual(gap, kerf - SLACK, "%s: two pieces %g mm apart on "
                                            "sheet %d" % (name, gap, k + 1))
                    self.assertFalse(sheet_cuts[i].intersects(sheet_cuts[j]))
        # Every piece at a turn it may take, turned over only if allowed.
        step = 360.0 / turns_of(options)
        for placement in nest["placements"]:
            turn = placement["turn"]
            self.assertAlmostEqual(turn / step, round(turn / step), delta=1e-9, msg=name)
            self.assertTrue(0 <= turn < 360, name)
            if "--nest-mirror" not in options:
                self.assertFalse(placement["mirrored"], name)
        # The outlines' areas are the pieces' as cut, every one there once.
        areas = sorted(c.area for c in cuts)
        expected = sorted(p["area"] + p["allowanceArea"] for p in pieces.values())
        for got, want in zip(areas, expected):
            self.assertAlmostEqual(got, want, delta=want * 2e-4 + 0.5, msg=name)
        return on_sheet

    def test_dxf_nest(self):
        for name, options in CASES:
            with self.subTest(name):
                kerf = kerf_of(options)
                design = calc_json(options)
                data = run(DRAW, options + ["-o", "-", "--format", "dxf"], binary=True)
                frames, cuts, numbers = read_dxf(data)
                on_sheet = self.check_layout(frames, cuts, options, design, name)
                # Each piece's number once, inside its own outline, on the
                # sheet the nest says.
                self.assertEqual(sorted(n for n, _ in numbers),
                                 sorted(p["number"] for p in design["pieces"]))
                frames = sorted(frames, key=lambda f: f.bounds[0])
                for number, at in numbers:
                    inside = [c for c in cuts if c.contains(at)]
                    self.assertEqual(len(inside), 1, "%s: number %d" % (name, number))
                    sheet = next(k for k, f in enumerate(frames) if f.contains(at))
                    self.assertIn(number, design["nest"]["sheets"][sheet]["pieces"])
                    self.assertIn(inside[0], on_sheet[sheet])

    def test_svg_nest(self):
        for name, options in CASES[:3]:
            with self.subTest(name):
                design = calc_json(options)
                data = run(DRAW, options + ["-o", "-", "--format", "svg"], binary=True)
                frames, cuts = read_svg(data)
                self.check_layout(frames, cuts, options, design, name)

    def test_pdf_has_a_page_per_sheet(self):
        name, options = CASES[1]
        design = calc_json(options)
        with tempfile.TemporaryDirectory() as folder:
            pdf = os.path.join(folder, "nest.pdf")
            run(DRAW, options + ["-o", pdf])
            info = subprocess.run(["pdfinfo", "-l", "100", pdf], capture_output=True,
                                  text=True, check=True).stdout
        sizes = re.findall(r"Page\s+\d+ size:\s+([\d.]+) x ([\d.]+) pts", info)
        self.assertEqual(len(sizes), len(design["nest"]["sheets"]))
        for (w, h), sheet in zip(sizes, design["nest"]["sheets"]):
            # The sheet at 1:1, with a 20 mm margin and the title's band.
            self.assertAlmostEqual(float(w) * 25.4 / 72, sheet["width"] + 40, delta=0.05)
            self.assertAlmostEqual(float(h) * 25.4 / 72, sheet["height"] + 60, delta=0.05)

    def test_figures(self):
        """Sheets, fill, offcut and masses against the outlines read back
        and the sheets' sizes."""
        for name, options in CASES:
            with self.subTest(name):
                design = calc_json(options)
                nest = design["nest"]
                frames, cuts, _ = read_dxf(run(DRAW, options + ["-o", "-", "--format", "dxf"],
                                               binary=True))
                cut_area = sum(c.area for c in cuts)
                sheet_area = sum(f.area for f in frames)
                self.assertAlmostEqual(nest["pieceArea"], cut_area, delta=cut_area * 2e-4)
                self.assertAlmostEqual(nest["sheetArea"], sheet_area, delta=1e-3)
                self.assertAlmostEqual(nest["offcut"], sheet_area - cut_area,
                                       delta=cut_area * 2e-4)
                self.assertAlmostEqual(nest["fill"], cut_area / sheet_area, delta=2e-4)
                used = {}
                for sheet in nest["sheets"]:
                    key = (sheet["width"], sheet["height"])
                    used[key] = used.get(key, 0) + 1
                for stock in nest["stock"]:
                    self.assertEqual(stock["sheets"], used.get((stock["width"],
                                                                stock["height"]), 0))
                thickness = design["sheetThickness"]
                density = nest["density"]
                if thickness > 0:
                    # mm^2 x mm = mm^3; / 1000 cm^3; x g/cm^3 = g; / 1000 kg.
                    self.assertAlmostEqual(nest["pieceMass"], cut_area * thickness * density / 1e6,
                                           delta=nest["pieceMass"] * 2e-4)
                    self.assertAlmostEqual(nest["sheetMass"],
                                           sheet_area * thickness * density / 1e6, delta=1e-9)
                else:
                    self.assertIsNone(nest["pieceMass"])
                    self.assertIsNone(nest["sheetMass"])

    def test_one_sheet_of_each_steel_plate(self):
        """1 m x 2 m of 1 mm steel weighs 15.7 kg."""
        nest = calc_json(["--stock", "1000x2000", "--sheet-thickness", "1"])["nest"]
        self.assertEqual(len(nest["sheets"]), 1)
        self.assertAlmostEqual(nest["sheetMass"], 15.7, delta=1e-9)
        aluminium = calc_json(["--stock", "1000x2000", "--sheet-thickness", "1",
                               "--density", "2.7"])["nest"]
        self.assertAlmostEqual(aluminium["sheetMass"], 5.4, delta=1e-9)

    def test_findings_under_every_sheet(self):
        """A design outside the model's range carries its findings on every
        sheet: the warning box below the sheet's edge, in the DXF's WARNING
        layer, the sheets and pieces where they were."""
        options = ["--stock", "600x400", "--exhaust-duration", "220", "--nest-seconds", "0.5"]
        design = calc_json(options)
        messages = [w["message"] for w in design["warnings"]]
        self.assertTrue(messages, "the design has findings")
        sheets = len(design["nest"]["sheets"])
        data = run(DRAW, options + ["-o", "-", "--format", "svg"], binary=True)
        frames, cuts = read_svg(data)
        self.check_layout(frames, cuts, options, design, "findings")
        root = ET.fromstring(data)
        ns = "{http://www.w3.org/2000/svg}"
        texts = []
        for group in root.iter(ns + "g"):
            if group.get("id", "").endswith("-warning"):
                texts += [("".join(t.itertext()), float(t.get("y"))) for t in group.iter(ns + "text")]
        headings = [y for text, y in texts if text.startswith("WARNING")]
        self.assertEqual(len(headings), sheets)
        bottom = max(f.bounds[3] for f in frames)
        self.assertTrue(all(y > bottom for y in headings), "the box is under the sheet")
        for message in messages:
            self.assertEqual(sum(message in text for text, _ in texts), sheets, message)
        document = dxf_document(run(DRAW, options + ["-o", "-", "--format", "dxf"], binary=True))
        warned = [e.dxf.text for e in document.modelspace()
                  if e.dxftype() == "TEXT" and e.dxf.layer == "WARNING"]
        for message in messages:
            self.assertEqual(sum(message in text for text in warned), sheets, message)

    def test_same_bytes_every_run(self):
        name, options = CASES[-1]
        for kind in ("dxf", "svg", "pdf"):
            first = run(DRAW, options + ["-o", "-", "--format", kind], binary=True)
            second = run(DRAW, options + ["-o", "-", "--format", kind], binary=True)
            self.assertEqual(first, second, kind)
        self.assertEqual(run(CALC, ["--format", "json"] + options),
                         run(CALC, ["--format", "json"] + options))


    def test_refusals_name_the_option(self):
        """Bad values and combinations are refused with exit status 2 and a
        first line that names what is wrong."""
        cases = [
            (CALC, ["--format", "json", "--stock", "0x100"],
             'tubrix-calc: --stock: "0x100" is not WIDTHxHEIGHT in mm, each side above 0 and at '
             "most 100000"),
            (CALC, ["--format", "json", "--stock", "-5x100"], "tubrix-calc: --stock: "),
            (CALC, ["--format", "json", "--stock", "1000x1000", "--kerf", "-1"],
             'tubrix-calc: --kerf: "-1" is not a number from 0 to 50 (mm)'),
            (CALC, ["--format", "json", "--stock", "1000x1000", "--density", "0"],
             'tubrix-calc: --density: "0" is not a number above 0 and at most 25 (g/cm3)'),
            (CALC, ["--format", "json", "--kerf", "1"],
             "tubrix-calc: --kerf: the kerf spaces the pieces nested on stock sheets; give a "
             "--stock WIDTHxHEIGHT"),
            (CALC, ["--stock", "1000x1000"],
             "tubrix-calc: --stock, --kerf and --density nest the pieces of --format json or "
             "table"),
            (CALC, ["--format", "table", "--stock", "200x100", "--stock", "100x200"],
             "tubrix-calc: --stock: piece 2 (Diffuser cone 1, "),
            (DRAW, ["-o", "-", "--format", "dxf", "--stock", "200x200"],
             "tubrix-draw: --stock: piece 2 (Diffuser cone 1, "),
            (CALC, ["--format", "json", "--nest-turns", "4"],
             "tubrix-calc: --nest-turns: the nest's turns shape the nest on stock sheets; give a "
             "--stock WIDTHxHEIGHT"),
            (CALC, ["--format", "json", "--stock", "1000x1000", "--nest-turns", "0"],
             'tubrix-calc: --nest-turns: "0" is not a whole number from 1 to 360'),
            (CALC, ["--format", "json", "--stock", "1000x1000", "--nest-turns", "4.5"],
             'tubrix-calc: --nest-turns: "4.5" is not a whole number from 1 to 360'),
            (DRAW, ["-o", "-", "--format", "dxf", "--stock", "1000x1000", "--nest-seconds", "-1"],
             'tubrix-draw: --nest-seconds: "-1" is not a number from 0 to 3600 (s)'),
            (DRAW, ["-o", "-", "--format", "dxf", "--nest-mirror"],
             "tubrix-draw: --nest-mirror: the nest's mirroring shapes the nest on stock sheets; "
             "give a --stock WIDTHxHEIGHT"),
            (DRAW, ["-o", "-", "--format", "dxf", "--kerf", "1"],
             "tubrix-draw: --kerf: the kerf spaces the pieces nested on stock sheets; give a "
             "--stock WIDTHxHEIGHT"),
            (CALC, ["--format", "json", "--density", "2.7"],
             "tubrix-calc: --density: the density weighs the pieces nested on stock sheets; give "
             "a --stock WIDTHxHEIGHT"),
            (DRAW, ["-o", "nest.pdf", "--stock", "1000x1000", "--paper", "a3"],
             "tubrix-draw: --paper applies to the patterns' PDF; a nest's PDF has a page the "
             "size of each stock sheet"),
            (DRAW, ["-o", "nest.svg", "--stock", "1000x1000", "--cut-only"],
             "tubrix-draw: --stock draws the pieces nested on stock sheets; leave out --sweep, "
             "--profile-only and --cut-only"),
        ]
        for program, args, message in cases:
            with self.subTest(args=args):
                result = subprocess.run([program] + args, capture_output=True, text=True,
                                        check=False)
                self.assertEqual(result.returncode, 2, result.stderr)
                self.assertTrue(result.stderr.startswith(message), result.stderr)
                self.assertEqual(result.stdout, "")


if __name__ == "__main__":
    unittest.main()
