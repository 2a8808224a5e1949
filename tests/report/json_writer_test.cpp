// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/json_writer.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "report/number_text.h"

namespace {

// Writes one string through a fresh writer and answers exactly what it appended.
std::string StringValue(std::string_view value) {
  std::string text;
  JsonWriter(text).String(value);
  return text;
}

TEST(JsonWriter, EscapesQuotesBackslashesAndControlCharacters) {
  EXPECT_EQ(StringValue("plain"), "\"plain\"");
  EXPECT_EQ(StringValue("say \"hi\""), "\"say \\\"hi\\\"\"");
  EXPECT_EQ(StringValue("C:\\dir"), "\"C:\\\\dir\"");
  EXPECT_EQ(StringValue(std::string("a\nb\r\t\0\x1f\x7f", 8)),
            "\"a\\u000ab\\u000d\\u0009\\u0000\\u001f\x7f\"");
  // UTF-8 passes through as it is.
  EXPECT_EQ(StringValue("D\xC3\xA9"), "\"D\xC3\xA9\"");
}

TEST(JsonWriter, KeysAreEscapedToo) {
  std::string text;
  JsonWriter json(text);
  json.BeginObject();
  json.Key("a\"b");
  json.Number(1.5);
  json.EndObject();
  // The expected layout is a two-space indent, ": " after a key, and a newline after the closing
  // brace.
  EXPECT_EQ(text, "{\n  \"a\\\"b\": 1.5\n}\n");
}

// JSON has no spelling for NaN or infinities.
TEST(JsonWriter, NonFiniteNumbersAreNull) {
  std::string text;
  JsonWriter json(text);
  json.BeginArray();
  json.Number(std::numeric_limits<double>::quiet_NaN());
  json.Number(-std::numeric_limits<double>::quiet_NaN());
  json.Number(std::numeric_limits<double>::infinity());
  json.Number(-std::numeric_limits<double>::infinity());
  json.Number(-0.0);
  json.EndArray();
  // Each non-finite value becomes null, whatever its sign, while negative zero is written as -0.
  EXPECT_EQ(text, "[\n  null,\n  null,\n  null,\n  null,\n  -0\n]\n");
}

// In CSV text, NaN loses its sign and prints nan, infinities print inf and -inf, and 0.1 prints in
// its short form.
TEST(NumberText, NonFiniteValuesInCsv) {
  std::string text;
  for (const double value :
       {-std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(), 0.1}) {
    AppendNumberText(text, value);
    text += ',';
  }
  EXPECT_EQ(text, "nan,inf,-inf,0.1,");
}

}  // namespace
