// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// The one face every drawing is measured and printed in: DejaVu Sans from
// Debian's fonts-dejavu-core. Its advance widths are a table generated from
// the font file when Tubrix is built, so a drawing's layout is the same on
// every machine whatever fonts it has installed; nothing here asks the
// system.

// The font file the table was made from, which the PDF prints with, and
// its family name.
std::string_view DrawingFontFile();
std::string_view DrawingFontFamily();

// The advance of one character in the font's units, of which an em holds
// DrawingFontUnitsPerEm(). A character the font has no glyph for takes the
// advance of the font's missing glyph (.notdef), which is what a renderer
// printing with this font shows for it.
int GlyphAdvanceUnits(char32_t codePoint);
int DrawingFontUnitsPerEm();

// How tall the font's capitals stand (the top of "H"), in ems: what a DXF
// text's height gives.
double CapHeightPerEm();

// Advance width in mm of the UTF-8 text at an em height of `size` mm: the
// sum of its characters' advances, without kerning (the PDF does not kern
// either). A byte that does not start or continue a well-formed UTF-8
// sequence is measured as U+FFFD.
double TextAdvance(std::string_view text, double size);

// The code points of the UTF-8 text, each malformed byte as U+FFFD.
std::u32string CodePoints(std::string_view text);

// Appends the code point to `out` in UTF-8.
void AppendUtf8(std::string& out, char32_t codePoint);
