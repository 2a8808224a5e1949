#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Has ezdxf audit every kind of DXF that tubrix-draw writes (a straight
chamber, a bent one, the cut outlines alone, lines and arcs instead of
polylines, the pieces nested on stock sheets): the audit must neither
mend anything (an owner handle, a table entry) nor find an error, so that
what a CAD program reads is the file as written. And the owners are all
that the writer's framing adds: without the owner groups (330) and the
first comment, the default design's cut outlines are the golden copy
golden/cut_only.dxf, the file as written before the owners were named
(its only owners the layouts' block records), but for the way round each
outline runs: every closed outline in layer CUT now runs
counter-clockwise, as CAM programs read a piece's outside, where the
golden copy's ran either way.

Needs TUBRIX_DRAW in the environment and Debian's python3-ezdxf."""

import math
import os
import subprocess
import tempfile
import unittest

import ezdxf

DRAW = os.environ.get("TUBRIX_DRAW", "tubrix-draw")
GOLDEN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "golden", "cut_only.dxf")

CASES = [
    ("straight", []),
    ("bent", ["--bend", "header=40/3", "--bend", "stinger=30/2@90"]),
    ("cut only", ["--cut-only"]),
    ("lines and arcs", ["--dxf-entities", "lines", "--bend", "diffuser-cone-1=30/3"]),
    ("thick sheet, allowance, inches", ["--sheet-thickness", "1.2", "--seam-allowance", "8",
                                        "--units", "in"]),
    ("nested on stock", ["--stock", "1250x2500"]),
]


def groups(dxf, leave_out=None):
    """The document's (code, value) groups, but those of code leave_out."""
    lines = dxf.split("\n")
    pairs = [(int(lines[i]), lines[i + 1]) for i in range(0, len(lines) - 1, 2)]
    return [pair for pair in pairs if pair[0] != leave_out]


def polylines(pairs):
    """Each LWPOLYLINE's groups, split into (other groups, vertices as
    [x, y, bulge]), and the groups between them as they are."""
    out, i = [], 0
    while i < len(pairs):
        if pairs[i] != (0, "LWPOLYLINE"):
            out.append(pairs[i])
            i += 1
            continue
        entity, vertices = [pairs[i]], []
        i += 1
        while i < len(pairs) and pairs[i][0] != 0:
            code, value = pairs[i]
            if code == 10:
                vertices.append([float(value), 0.0, 0.0])
            elif code == 20:
                vertices[-1][1] = float(value)
            elif code == 42:
                vertices[-1][2] = float(value)
            else:
                entity.append(pairs[i])
            i += 1
        out.append((entity, vertices))
    return out


def area(vertices):
    """The area a closed polyline encloses, positive counter-clockwise (y
    up), each bulge's circular segment included."""
    total = 0.0
    for k, (x1, y1, bulge) in enumerate(vertices):
        x2, y2, _ = vertices[(k + 1) % len(vertices)]
        total += (x1 * y2 - x2 * y1) / 2.0
        if bulge:
            theta = 4.0 * math.atan(bulge)
            radius = math.hypot(x2 - x1, y2 - y1) / (2.0 * math.sin(theta / 2.0))
            total += radius * radius / 2.0 * (theta - math.sin(theta))
    return total


def unoriented(vertices):
    """The outline the same whichever way it runs: counter-clockwise, from
    its least vertex."""
    if area(vertices) < 0:
        n = len(vertices)
        vertices = [[vertices[n - 1 - k][0], vertices[n - 1 - k][1], -vertices[(2 * n - 2 - k) % n][2]]
                    for k in range(n)]
    first = min(range(len(vertices)), key=lambda k: (round(vertices[k][0], 9), round(vertices[k][1], 9)))
    return vertices[first:] + vertices[:first]


class DxfAudit(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()

    def test_audit_mends_nothing_and_finds_no_error(self):
        for name, args in CASES:
            with self.subTest(name):
                path = os.path.join(self.folder, name.replace(" ", "_").replace(",", "") + ".dxf")
                subprocess.run([DRAW, "-o", path, *args], check=True, capture_output=True)
                doc = ezdxf.readfile(path)
                auditor = doc.audit()
                self.assertEqual([f.message for f in auditor.fixes], [])
                self.assertEqual([e.message for e in auditor.errors], [])
                # The document's structure as written: what the audit saw.
                self.assertGreater(len(doc.modelspace()), 0)
                self.assertIn("DASHED", doc.linetypes)
                self.assertIn("DejaVu Sans", doc.styles)

    def test_only_the_owners_and_the_comment_changed(self):
        path = os.path.join(self.folder, "cut.dxf")
        subprocess.run([DRAW, "-o", path, "--cut-only"], check=True, capture_output=True)
        with open(path, encoding="ascii") as dxf:
            written = dxf.read()
        with open(GOLDEN, encoding="ascii") as dxf:
            golden = dxf.read()
        owners = [len(groups(dxf)) - len(groups(dxf, 330)) for dxf in (written, golden)]
        self.assertGreater(owners[0], owners[1] + 30, "the owners named")
        # After the first group, the comment that names the writer; each
        # outline compared whichever way it runs.
        def comparable(dxf):
            return [(entity, unoriented(vertices)) if isinstance(entity, list) else entity
                    for entity, vertices in ((item if isinstance(item, tuple) and
                                              isinstance(item[0], list) else (item, None))
                                             for item in polylines(groups(dxf, 330)[1:]))]
        self.assertEqual(comparable(written), comparable(golden))

    def test_every_piece_runs_counter_clockwise(self):
        for name, args in CASES:
            if "--dxf-entities" in args:
                continue  # lines and arcs have no way round
            with self.subTest(name):
                path = os.path.join(self.folder, "way.dxf")
                subprocess.run([DRAW, "-o", path, *args], check=True, capture_output=True)
                with open(path, encoding="ascii") as dxf:
                    items = polylines(groups(dxf.read()))
                outlines = [vertices for item in items
                            if isinstance(item, tuple) and isinstance(item[0], list)
                            for entity, vertices in [item]
                            if (8, "CUT") in entity and (70, "1") in entity]
                self.assertGreater(len(outlines), 0)
                for vertices in outlines:
                    self.assertGreater(area(vertices), 0.0, vertices[:3])


if __name__ == "__main__":
    unittest.main()
