#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Has ezdxf audit every kind of DXF that tubrix-draw writes (a straight
chamber, a bent one, the cut outlines alone, lines and arcs instead of
polylines, the pieces nested on stock sheets): the audit must neither
mend anything (an owner handle, a table entry) nor find an error, so that
what a CAD program reads is the file as written.

Needs TUBRIX_DRAW in the environment and Debian's python3-ezdxf."""

import os
import subprocess
import tempfile
import unittest

import ezdxf

DRAW = os.environ.get("TUBRIX_DRAW", "tubrix-draw")

CASES = [
    ("straight", []),
    ("bent", ["--bend", "header=60/3", "--bend", "stinger=30/2@90"]),
    ("cut only", ["--cut-only"]),
    ("lines and arcs", ["--dxf-entities", "lines", "--bend", "diffuser-cone-1=30/3"]),
    ("thick sheet, allowance, inches", ["--sheet-thickness", "1.2", "--seam-allowance", "8",
                                        "--units", "in"]),
    ("nested on stock", ["--stock", "1250x2500"]),
]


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


if __name__ == "__main__":
    unittest.main()
