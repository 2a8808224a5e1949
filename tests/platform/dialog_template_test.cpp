// SPDX-License-Identifier: GPL-3.0-or-later
// Reading plain dialog templates: the fields that the compiled resource
// script does not exercise (no font, a class given by name, creation data,
// an ordinal title) and what a damaged template gives.

#include "platform/dialog_template.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/embedded_resources.h"
#include "platform/resource_module.h"
#include "tests/support/template_bytes.h"

namespace {

using Key = ResourceModule::Key;

// The module is built once, as a function-local static, so the returned span points into storage
// that lasts until the program exits. Type 5 is the standard dialog resource type, and 5 is the
// template's id. Find's result is dereferenced directly, so the template has to be present.
std::span<const std::uint8_t> ProbeDialog() {
  static const auto module = ResourceModule::FromResFile(EmbeddedResourceFile());
  return *module.Find(std::uint16_t{5}, std::uint16_t{5});
}

TEST(ParseDialogTemplate, ReadsATemplateWithoutFont) {
  const auto dialog = ParseDialogTemplate(ProbeDialog());
  ASSERT_TRUE(dialog);
  // Bit 0x40 is DS_SETFONT. While it is clear, the template carries no point size or face name,
  // and these come out as 0 and empty.
  EXPECT_EQ(dialog->style & 0x40u, 0u);
  EXPECT_EQ(dialog->title, u"Probe");
  EXPECT_EQ(dialog->pointSize, 0);
  EXPECT_EQ(dialog->faceName, u"");
  EXPECT_EQ(dialog->x, 1);
  EXPECT_EQ(dialog->y, 2);
  EXPECT_EQ(dialog->cx, 60);
  EXPECT_EQ(dialog->cy, 40);
  ASSERT_EQ(dialog->items.size(), 1u);
}

TEST(ParseDialogTemplate, KeepsAControlClassGivenByName) {
  const auto dialog = ParseDialogTemplate(ProbeDialog());
  ASSERT_TRUE(dialog);
  ASSERT_EQ(dialog->items.size(), 1u);
  const DialogItemTemplate& item = dialog->items[0];
  // A class given by name rather than by a predefined ordinal is kept as a string key.
  EXPECT_EQ(item.windowClass, Key{u"MyTrackBar"});
  EXPECT_EQ(item.text, Key{u"Track"});
  EXPECT_EQ(item.id, 300);
  // 0x50000000 is WS_CHILD together with WS_VISIBLE.
  EXPECT_EQ(item.style, 0x50000000u);
}

TEST(ParseDialogTemplate, ReadsCreationDataCountedFromItsSizeField) {
  TemplateBytes t;
  // The header has style WS_POPUP and two items, then a zero for no menu, a zero for no class, and
  // the title. Bit 0x40 is clear, so no font fields follow.
  t.FixedHeader(0x80000000, 2).U16(0).U16(0).Text(u"T");
  t.Item(1).Ordinal(0x0080).Text(u"A").U16(5).U16(0xABCD).U16(0);  // 3 bytes after the size
  // 0x0082 is the predefined Static class. The text is ordinal 134, and a zero size means no
  // creation data.
  t.Item(2).Ordinal(0x0082).Ordinal(134).U16(0);
  const auto dialog = ParseDialogTemplate(t.bytes());
  ASSERT_TRUE(dialog);
  ASSERT_EQ(dialog->items.size(), 2u);
  // The size 5 counts its own two bytes, which leaves three: CD AB from the little-endian word
  // 0xABCD, then 00 from the next word.
  EXPECT_EQ(dialog->items[0].creationData, (std::vector<std::uint8_t>{0xCD, 0xAB, 0x00}));
  EXPECT_EQ(dialog->items[1].id, 2);
  EXPECT_EQ(dialog->items[1].text, Key{std::uint16_t{134}});
  EXPECT_TRUE(dialog->items[1].creationData.empty());
}

TEST(ParseDialogTemplate, ReadsMenuAndClassOrdinalsAndAnOrdinalTitle) {
  TemplateBytes t;
  // Bit 0x40 is set here, so point size 9 and face "Face" follow the title. A title given as
  // ordinal 3 parses as an empty string.
  t.FixedHeader(0x80000040, 0).Ordinal(7).Text(u"Cls").Ordinal(3).U16(9).Text(u"Face");
  const auto dialog = ParseDialogTemplate(t.bytes());
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->menu, Key{std::uint16_t{7}});
  EXPECT_EQ(dialog->windowClass, Key{u"Cls"});
  EXPECT_EQ(dialog->title, u"");
  EXPECT_EQ(dialog->pointSize, 9);
  EXPECT_EQ(dialog->faceName, u"Face");
}

TEST(ParseDialogTemplate, NegativeCoordinatesStaySigned) {
  TemplateBytes t;
  t.FixedHeader(0, 1).U16(0).U16(0).U16(0);
  // After the alignment come the style, the extended style, x 0xFFFE and y 0x8000 (read signed as
  // -2 and -32768), cx and cy of 1, id 0xFFFF (kept unsigned), the Static class, an empty title
  // and a zero creation size.
  t.Align()
      .U32(0)
      .U32(0)
      .U16(0xFFFE)
      .U16(0x8000)
      .U16(1)
      .U16(1)
      .U16(0xFFFF)
      .Ordinal(0x0082)
      .U16(0)
      .U16(0);
  const auto dialog = ParseDialogTemplate(t.bytes());
  ASSERT_TRUE(dialog);
  ASSERT_EQ(dialog->items.size(), 1u);
  EXPECT_EQ(dialog->items[0].x, -2);
  EXPECT_EQ(dialog->items[0].y, -32768);
  EXPECT_EQ(dialog->items[0].id, 0xFFFF);
}

TEST(ParseDialogTemplate, MoreItemsCountedThanPresentGivesNothing) {
  TemplateBytes t;
  t.FixedHeader(0, 3).U16(0).U16(0).U16(0);
  t.Item(1).Ordinal(0x0080).U16(0).U16(0);
  // The header counts three items but only one is built, so the parse fails rather than return a
  // partial list.
  EXPECT_FALSE(ParseDialogTemplate(t.bytes()));
}

TEST(ParseDialogTemplate, CreationDataPastTheEndGivesNothing) {
  TemplateBytes t;
  t.FixedHeader(0, 1).U16(0).U16(0).U16(0);
  t.Item(1).Ordinal(0x0080).U16(0).U16(40).U16(1);
  // A creation size of 40 claims more bytes than remain after it.
  EXPECT_FALSE(ParseDialogTemplate(t.bytes()));
}

TEST(ParseDialogTemplate, UnterminatedTitleGivesNothing) {
  TemplateBytes t;
  t.FixedHeader(0, 0).U16(0).U16(0).U16('A').U16('B');
  // The title 'A','B' runs to the end of the bytes without a terminating zero.
  EXPECT_FALSE(ParseDialogTemplate(t.bytes()));
}

// Every length short of the whole template gives nothing; the sanitizer
// build checks that no byte past the end is read.
TEST(ParseDialogTemplate, EveryTruncationGivesNothing) {
  TemplateBytes built;
  // The built template covers the font fields and creation data, while ProbeDialog covers the
  // compiled resource.
  built.FixedHeader(0x80000040, 1).U16(0).U16(0).Text(u"T").U16(8).Text(u"F");
  built.Item(1).Ordinal(0x0080).Text(u"A").U16(4).U16(0x1234);
  for (const auto& whole :
       {std::vector<std::uint8_t>(ProbeDialog().begin(), ProbeDialog().end()), built.bytes()}) {
    ASSERT_TRUE(ParseDialogTemplate(whole));
    for (std::size_t length = 0; length < whole.size(); ++length) {
      const std::vector<std::uint8_t> prefix(whole.begin(), whole.begin() + length);
      EXPECT_FALSE(ParseDialogTemplate(prefix)) << "length " << length << " of " << whole.size();
    }
  }
}

}  // namespace
