// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/echo_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// name only labels the row; text is the input and echoed is the expected output.
struct EchoCase {
  const char* name;
  std::string text;
  std::string echoed;
};

// gtest prints the row's name instead of its raw bytes, which may hold control characters.
void PrintTo(const EchoCase& c, std::ostream* out) { *out << c.name; }

class Echo : public testing::TestWithParam<EchoCase> {};

TEST_P(Echo, IsQuotedSafeAndShort) { EXPECT_EQ(EchoText(GetParam().text), GetParam().echoed); }

// The output is always quoted. \r, \n and \t get backslash escapes, and other control bytes become
// lowercase \xHH; valid UTF-8 is kept, while a C1 control or broken UTF-8 is escaped byte by byte.
// Past 40 characters the text is cut and an ellipsis added. In the last row, 39 x plus two é make
// 41 characters, so 39 x and one é are kept.
INSTANTIATE_TEST_SUITE_P(
    Texts, Echo,
    testing::Values(EchoCase{"Plain", "9800", "\"9800\""}, EchoCase{"Empty", "", "\"\""},
                    EchoCase{"LineBreaksAndTab", "a\r\nb\tc", "\"a\\r\\nb\\tc\""},
                    EchoCase{"Nul", std::string("9\0008", 3), "\"9\\x008\""},
                    EchoCase{"Escape", "\x1b[2J\x7f", "\"\\x1b[2J\\x7f\""},
                    EchoCase{"Utf8Kept", "r\xC3\xA9gime \xE2\x82\xAC",
                             "\"r\xC3\xA9gime \xE2\x82\xAC\""},
                    EchoCase{"C1ControlEscaped",
                             "a\xC2\x9B"
                             "b",
                             "\"a\\xc2\\x9bb\""},
                    EchoCase{"BrokenUtf8Escaped", "\xC3(\xFF\xE2\x82", "\"\\xc3(\\xff\\xe2\\x82\""},
                    EchoCase{"FortyKept", std::string(40, 'x'), "\"" + std::string(40, 'x') + "\""},
                    EchoCase{"FortyOneCut", std::string(41, 'x'),
                             "\"" + std::string(40, 'x') + "\xE2\x80\xA6\""},
                    // Characters, not bytes, are counted: no sequence is cut.
                    EchoCase{"CutBetweenCharacters", std::string(39, 'x') + "\xC3\xA9\xC3\xA9",
                             "\"" + std::string(39, 'x') + "\xC3\xA9\xE2\x80\xA6\""}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
