// SPDX-License-Identifier: GPL-3.0-or-later
// Reading .res files: lookup by ordinal and by name, languages, and what a
// damaged file gives. The file read here is tests/platform/test_resources.rc,
// built into this test by tubrix_add_resources().

#include "platform/resource_module.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/embedded_resources.h"

namespace {

// Standard Win32 type ordinals: 5 is a dialog, 10 is raw data.
constexpr std::uint16_t kRtDialog = 5;
constexpr std::uint16_t kRtRcdata = 10;

// Copied into a vector so tests can overwrite header bytes.
std::vector<std::uint8_t> TestResFile() {
  const auto bytes = EmbeddedResourceFile();
  return {bytes.begin(), bytes.end()};
}

std::uint32_t ReadU32(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
  // Little-endian order. The top byte is widened first, because a byte of 0x80 or more shifted 24
  // places as int would overflow. For example, bytes 20 00 00 00 give 32.
  return bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 |
         static_cast<std::uint32_t>(bytes[offset + 3]) << 24;
}

void WriteU32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value) {
  // Little-endian order: 0x00100000 is written as 00 00 10 00.
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Offset of the entry after the one at `offset`: header, data, padding to 4.
std::size_t NextEntry(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
  // An entry header starts with DataSize, then HeaderSize, and the data follows the header.
  // Example: at offset 32, a header of 32 and data of 3 end at 67, which rounds up to 68.
  const std::size_t end = offset + ReadU32(bytes, offset + 4) + ReadU32(bytes, offset);
  return (end + 3) / 4 * 4;
}

std::vector<std::uint8_t> Data(std::optional<std::span<const std::uint8_t>> found) {
  // Nothing found gives an empty vector, which differs from every non-empty expectation.
  if (!found) return {};
  return {found->begin(), found->end()};
}

TEST(ResourceModule, ReadsEveryEntryButTheLeadingEmptyOne) {
  const auto module = ResourceModule::FromResFile(EmbeddedResourceFile());
  // A .res file starts with a 32-byte empty entry, which is not listed. The four entries keep
  // their order in the file.
  ASSERT_EQ(module.entries().size(), 4u);
  EXPECT_EQ(module.entries()[0].type, ResourceModule::Key{kRtRcdata});
  EXPECT_EQ(module.entries()[0].name, ResourceModule::Key{std::uint16_t{7}});
  EXPECT_EQ(module.entries()[1].name, ResourceModule::Key{u"GREETING"});
  EXPECT_EQ(module.entries()[2].type, ResourceModule::Key{u"CUSTOM"});
  EXPECT_EQ(module.entries()[3].type, ResourceModule::Key{kRtDialog});
}

TEST(ResourceModule, KeepsEachEntrysLanguage) {
  const auto module = ResourceModule::FromResFile(EmbeddedResourceFile());
  ASSERT_EQ(module.entries().size(), 4u);
  EXPECT_EQ(module.entries()[0].language, 0x0409);
  EXPECT_EQ(module.entries()[1].language, 0x0409);
  // 0x0409 and 0x040C are the standard identifiers for US English and French.
  EXPECT_EQ(module.entries()[2].language, 0x040C);
  EXPECT_EQ(module.entries()[3].language, 0x040C);
}

TEST(ResourceModule, FindsByOrdinalAndByNameWithoutRegardToCase) {
  const auto module = ResourceModule::FromResFile(EmbeddedResourceFile());
  EXPECT_EQ(Data(module.Find(kRtRcdata, std::uint16_t{7})),
            (std::vector<std::uint8_t>{'a', 'b', 'c'}));
  EXPECT_EQ(Data(module.Find(kRtRcdata, u"greeting")),
            (std::vector<std::uint8_t>{0x01, 0x02, 0x03, 0x04}));
  // The type name is also matched without regard to case.
  EXPECT_EQ(Data(module.Find(u"Custom", u"HeLLo")), (std::vector<std::uint8_t>{0x34, 0x12}));
}

TEST(ResourceModule, OrdinalAndNameOfTheSameDigitsDiffer) {
  const auto module = ResourceModule::FromResFile(EmbeddedResourceFile());
  // Ordinal 7 and the string "7" are different keys. Likewise the string "10" does not match type
  // ordinal 10.
  EXPECT_FALSE(module.Find(kRtRcdata, u"7"));
  EXPECT_FALSE(module.Find(u"10", std::uint16_t{7}));
  EXPECT_FALSE(module.Find(kRtRcdata, std::uint16_t{8}));
  // A prefix of a name does not match it.
  EXPECT_FALSE(module.Find(u"CUSTOM", u"HELL"));
}

TEST(ResourceModule, AddedEntriesAreFound) {
  ResourceModule module;
  module.Add(std::uint16_t{2}, std::uint16_t{134}, {1, 2, 3});
  EXPECT_EQ(Data(module.Find(std::uint16_t{2}, std::uint16_t{134})),
            (std::vector<std::uint8_t>{1, 2, 3}));
  // An entry added without a language gets 0x040C.
  EXPECT_EQ(module.entries()[0].language, 0x040C);
  EXPECT_FALSE(module.Find(std::uint16_t{2}, std::uint16_t{135}));
}

TEST(ResourceModule, EmptyInputHoldsNothing) {
  EXPECT_TRUE(ResourceModule::FromResFile({}).entries().empty());
  EXPECT_FALSE(ResourceModule().Find(kRtRcdata, std::uint16_t{7}));
}

// Every prefix of the file: no read past its end (the sanitizer build checks
// that), never more entries than a longer prefix, and each entry read is
// exactly the one of the whole file.
TEST(ResourceModule, TruncatedFileGivesAPrefixOfTheEntries) {
  const auto whole = TestResFile();
  const auto complete = ResourceModule::FromResFile(whole);
  std::size_t previous = 0;
  // Goes from the empty prefix up to and including the whole file.
  for (std::size_t length = 0; length <= whole.size(); ++length) {
    const std::vector<std::uint8_t> prefix(whole.begin(), whole.begin() + length);
    const auto module = ResourceModule::FromResFile(prefix);
    ASSERT_GE(module.entries().size(), previous) << "length " << length;
    ASSERT_LE(module.entries().size(), complete.entries().size()) << "length " << length;
    for (std::size_t i = 0; i < module.entries().size(); ++i) {
      // The i-th entry of a prefix must be byte-for-byte the i-th entry of the whole file.
      ASSERT_EQ(module.entries()[i].data, complete.entries()[i].data) << "length " << length;
    }
    previous = module.entries().size();
  }
  // Only the full length yields every entry.
  EXPECT_EQ(previous, complete.entries().size());
}

struct Corruption {
  const char* name;
  int entry;          // 0: the first entry after the empty one, 1: the next
  std::size_t field;  // offset in the entry header
  // Little-endian value written over that header field.
  std::uint32_t value;
  // Entries that must still be read afterwards.
  std::size_t entriesLeft;
};

void PrintTo(const Corruption& corruption, std::ostream* os) { *os << corruption.name; }

class CorruptedHeader : public testing::TestWithParam<Corruption> {};

TEST_P(CorruptedHeader, DropsThatEntryAndTheRest) {
  const Corruption& c = GetParam();
  auto bytes = TestResFile();
  // The leading empty entry is 32 bytes, so the first real entry starts here.
  std::size_t offset = 32;  // past the leading empty entry
  for (int i = 0; i < c.entry; ++i) offset = NextEntry(bytes, offset);
  WriteU32(bytes, offset + c.field, c.value);
  const auto module = ResourceModule::FromResFile(bytes);
  EXPECT_EQ(module.entries().size(), c.entriesLeft);
}

// Field 0 is DataSize and field 4 is HeaderSize. Damaging entry 0 leaves nothing; damaging entry 1
// keeps only the entry before it. A HeaderSize of 8 covers just the two size fields.
INSTANTIATE_TEST_SUITE_P(ResourceModule, CorruptedHeader,
                         testing::Values(Corruption{"DataSizeHuge", 0, 0, 0xFFFFFFFF, 0},
                                         Corruption{"DataSizePastEnd", 1, 0, 0x00100000, 1},
                                         Corruption{"HeaderSizeHuge", 0, 4, 0xFFFFFFF0, 0},
                                         Corruption{"HeaderSizeShorterThanItsFields", 1, 4, 8, 1},
                                         Corruption{"HeaderSizeZero", 0, 4, 0, 0}),
                         [](const testing::TestParamInfo<Corruption>& param) {
                           return param.param.name;
                         });

TEST(ResourceModule, NameWithoutTerminatorGivesNothing) {
  // An entry header whose type string runs to the end of the file.
  std::vector<std::uint8_t> bytes = {0x04, 0, 0, 0, 0x40, 0, 0, 0};
  for (int i = 0; i < 20; ++i) bytes.insert(bytes.end(), {'A', 0});
  EXPECT_TRUE(ResourceModule::FromResFile(bytes).entries().empty());
}

}  // namespace
