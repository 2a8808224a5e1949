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
(its only owners the layouts' block records).

Needs TUBRIX_DRAW in the environment and Debian's python3-ezdxf."""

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
        # After the first group, the comment that names the writer.
        self.assertEqual(groups(written, 330)[1:], groups(golden, 330)[1:])


if __name__ == "__main__":
    unittest.main()
