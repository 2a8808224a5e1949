// SPDX-License-Identifier: GPL-3.0-or-later
// The widths every drawing is laid out with, against FreeType's own
// advances read from the same font file: the generated table must say what
// the font says, for the characters the drawings use and for those it
// lacks.

#include "draw/font_metrics.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_OUTLINE_H
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "draw/sketch.h"

namespace {

class FontFile : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(FT_Init_FreeType(&library_), 0);
    ASSERT_EQ(FT_New_Face(library_, std::string(DrawingFontFile()).c_str(), 0, &face_), 0)
        << DrawingFontFile();
  }
  void TearDown() override {
    if (face_ != nullptr) FT_Done_Face(face_);
    if (library_ != nullptr) FT_Done_FreeType(library_);
  }

  // The advance of the code point's glyph in font units, unscaled and
  // unhinted; glyph 0 (the missing glyph) where the font has none.
  long Advance(char32_t codePoint) const {
    FT_Fixed advance = 0;
    EXPECT_EQ(FT_Get_Advance(face_, FT_Get_Char_Index(face_, codePoint), FT_LOAD_NO_SCALE,
                             &advance),
              0);
    return advance;
  }

  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
};

TEST_F(FontFile, IsDejaVuSansAndGivesTheTablesUnitsAndCapitals) {
  EXPECT_STREQ(face_->family_name, "DejaVu Sans");
  EXPECT_EQ(DrawingFontFamily(), "DejaVu Sans");
  EXPECT_EQ(face_->units_per_EM, DrawingFontUnitsPerEm());
  ASSERT_EQ(FT_Load_Char(face_, 'H', FT_LOAD_NO_SCALE), 0);
  FT_BBox box;
  FT_Outline_Get_CBox(&face_->glyph->outline, &box);
  EXPECT_EQ(CapHeightPerEm(), static_cast<double>(box.yMax) / face_->units_per_EM);
}

struct WidthCase {
  const char* name;
  std::u32string text;  // what FreeType measures, one glyph per code point
  std::string utf8;     // what the drawing holds
};

// The texts' characters: figures, units, the Latin-1 letters of names,
// arrows and ellipses, and ones the font does not have.
const WidthCase kWidths[] = {
    {"Figures", U"283.51 mm", "283.51 mm"},
    {"Units", U"176805.18 mm\u00b2 (0.18 m\u00b2), 124.90 cm\u00b3",
     "176805.18 mm\u00b2 (0.18 m\u00b2), 124.90 cm\u00b3"},
    {"Signs", U"\u00d837.41 \u2192 exhaust port \u00d7 180.80\u00b0 \u2026",
     "\u00d837.41 \u2192 exhaust port \u00d7 180.80\u00b0 \u2026"},
    {"Latin1", U"\u00c4\u00d6\u00dc\u00e4\u00f6\u00fc\u00df \u00e9\u00e8\u00ea\u00e7 \u00bd\u00b1\u00b5",
     "\u00c4\u00d6\u00dc\u00e4\u00f6\u00fc\u00df \u00e9\u00e8\u00ea\u00e7 \u00bd\u00b1\u00b5"},
    {"Spaces", U"   slant   ", "   slant   "},
    // Not in DejaVu Sans: measured as the missing glyph, as it is printed.
    {"MissingGlyphs", U"\u4e2d\u6587 \U0001F600", "\u4e2d\u6587 \U0001F600"},
    // Malformed UTF-8 (a lone continuation byte, a truncated sequence, an
    // overlong form, a surrogate): each bad byte is a U+FFFD.
    {"MalformedUtf8", U"a\ufffdb\ufffd\ufffdc\ufffd\ufffdd\ufffd\ufffd\ufffd",
     "a\x80" "b\xC3" "\xC3" "c\xC0\xAF" "d\xED\xA0\x80"},
};

TEST_F(FontFile, TableWidthsAreTheFontsAdvances) {
  for (const WidthCase& c : kWidths) {
    long units = 0;
    for (const char32_t codePoint : c.text) units += Advance(codePoint);
    const double size = 4.0;
    EXPECT_EQ(TextAdvance(c.utf8, size), static_cast<double>(units) * size / face_->units_per_EM)
        << c.name;
    EXPECT_EQ(Sketch::TextWidth(c.utf8, size), TextAdvance(c.utf8, size)) << c.name;
    EXPECT_EQ(CodePoints(c.utf8), c.text) << c.name;
  }
}

// Every character the font maps, one by one, not only the texts' own.
TEST_F(FontFile, EveryMappedCharacterHasItsOwnAdvance) {
  FT_UInt glyph = 0;
  int checked = 0;
  for (FT_ULong code = FT_Get_First_Char(face_, &glyph); glyph != 0;
       code = FT_Get_Next_Char(face_, code, &glyph)) {
    FT_Fixed advance = 0;
    ASSERT_EQ(FT_Get_Advance(face_, glyph, FT_LOAD_NO_SCALE, &advance), 0);
    ASSERT_EQ(GlyphAdvanceUnits(static_cast<char32_t>(code)), advance) << std::hex << code;
    ++checked;
  }
  EXPECT_GT(checked, 3000);
  EXPECT_EQ(GlyphAdvanceUnits(0x4E2D), Advance(0));
}

TEST(TextAdvance, ScalesWithTheSizeAndIsZeroForNothing) {
  EXPECT_EQ(TextAdvance("", 4.0), 0.0);
  EXPECT_DOUBLE_EQ(TextAdvance("Header", 8.0), 2.0 * TextAdvance("Header", 4.0));
  // "1 of 7" at 4 mm: 6 glyphs of DejaVu Sans, 1303 + 651 + 1253 + 721 + 651 + 1303 units.
  EXPECT_DOUBLE_EQ(TextAdvance("1 of 7", 4.0), (1303 + 651 + 1253 + 721 + 651 + 1303) * 4.0 / 2048);
}

}  // namespace
