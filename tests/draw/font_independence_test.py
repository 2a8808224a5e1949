#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The same command writes the same bytes whatever fonts the machine has:
runs tubrix-draw for SVG, DXF and PDF (the sheet, the cut-only sheet, the
profile and the sweep chart) once as it is and once with FONTCONFIG_FILE
pointing at a configuration that knows only Liberation Sans and resolves
"DejaVu Sans" and sans-serif to it, and compares, PDFs too (they carry no
date); the PDF's embedded font must be DejaVu Sans either way.

Needs TUBRIX_DRAW (the program's path) in the environment, fontconfig's
fc-match, poppler's pdffonts and Debian's fonts-liberation."""

import os
import subprocess
import tempfile
import unittest

DRAW = os.environ.get("TUBRIX_DRAW", "tubrix-draw")
LIBERATION = "/usr/share/fonts/truetype/liberation"

COMMANDS = {
    "sheet.svg": [],
    "cut.svg": ["--cut-only"],
    "profile.svg": ["--profile-only"],
    "sheet.dxf": [],
    "sheet.pdf": ["--units", "in", "--seam-allowance", "6"],
    "sweep.svg": ["--sweep", "rpm=8000:13000:500"],
    "sweep.pdf": ["--sweep", "rpm=8000:13000:500"],
}

CONFIG = """<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>{liberation}</dir>
  <cachedir>{cache}</cachedir>
  <match target="pattern">
    <test qual="any" name="family"><string>DejaVu Sans</string></test>
    <edit name="family" mode="assign" binding="same"><string>Liberation Sans</string></edit>
  </match>
  <match target="pattern">
    <test qual="any" name="family"><string>sans-serif</string></test>
    <edit name="family" mode="assign" binding="same"><string>Liberation Sans</string></edit>
  </match>
</fontconfig>
"""


class SameBytesWhateverTheFonts(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory(prefix="tubrix-fonts-")
        config = os.path.join(cls.folder.name, "fonts.conf")
        with open(config, "w", encoding="utf-8") as out:
            out.write(CONFIG.format(liberation=LIBERATION,
                                    cache=os.path.join(cls.folder.name, "cache")))
        cls.other = dict(os.environ, FONTCONFIG_FILE=config)
        cls.usual = {k: v for k, v in os.environ.items() if k != "FONTCONFIG_FILE"}

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def draw(self, name, args, environment, tag):
        path = os.path.join(self.folder.name, tag + "-" + name)
        subprocess.run([DRAW, *args, "-o", path], env=environment, check=True,
                       capture_output=True)
        with open(path, "rb") as result:
            return result.read()

    def test_the_other_configuration_has_no_dejavu_sans(self):
        """Else the comparison would prove nothing: fontconfig knows no
        DejaVu font and gives Liberation for the family's name."""
        def fontconfig(*args):
            return subprocess.run(args, env=self.other, check=True, capture_output=True,
                                  text=True).stdout

        self.assertIn("Liberation Sans", fontconfig("fc-match", "-f", "%{family}", "DejaVu Sans"))
        self.assertIn("Liberation", fontconfig("fc-match", "-f", "%{family}", "sans-serif"))
        listed = fontconfig("fc-list")
        self.assertIn("Liberation", listed)
        self.assertNotIn("DejaVu", listed)

    def test_every_format_writes_the_same_bytes(self):
        for name, args in COMMANDS.items():
            with self.subTest(name):
                usual = self.draw(name, args, self.usual, "usual")
                other = self.draw(name, args, self.other, "other")
                self.assertTrue(usual == other, name + " differs with other fonts")

    def test_the_pdf_embeds_dejavu_sans_either_way(self):
        for environment, tag in ((self.usual, "usual"), (self.other, "other")):
            with self.subTest(tag):
                self.draw("fonts.pdf", [], environment, tag)
                fonts = subprocess.run(
                    ["pdffonts", os.path.join(self.folder.name, tag + "-fonts.pdf")],
                    check=True, capture_output=True, text=True).stdout
                names = [line.split()[0] for line in fonts.splitlines()[2:]]
                self.assertTrue(names, fonts)
                for font in names:
                    self.assertRegex(font, r"^[A-Z]{6}\+DejaVuSans$", fonts)


if __name__ == "__main__":
    unittest.main()
