// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/json_writer.h"

#include <cmath>

#include "report/number_text.h"

// Calls BeforeValue first so that the comma and line break go before the brace. It then pushes
// true, so the first member gets no comma, and End closes an object with no members right after
// its brace, as "{}".
void JsonWriter::BeginObject() {
  BeforeValue();
  out_ += '{';
  empty_.push_back(true);
}

void JsonWriter::EndObject() { End('}'); }

void JsonWriter::BeginArray() {
  BeforeValue();
  out_ += '[';
  empty_.push_back(true);
}

void JsonWriter::EndArray() { End(']'); }

void JsonWriter::Key(std::string_view name) {
  BeforeValue();
  AppendQuoted(name);
  out_ += ": ";
  afterKey_ = true;
}

void JsonWriter::Number(double value) {
  BeforeValue();
  if (std::isfinite(value)) {
    AppendNumberText(out_, value);
  } else {
    out_ += "null";
  }
}

void JsonWriter::String(std::string_view value) {
  BeforeValue();
  AppendQuoted(value);
}

void JsonWriter::Bool(bool value) {
  BeforeValue();
  out_ += value ? "true" : "false";
}

// Separates a value (or a key) from the one before and starts its line.
void JsonWriter::BeforeValue() {
  // A Key has already written its separator and line break, so the value that follows stays on the
  // key's line, as "\"D0\": 37.41".
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  // With no open container, this is the document's top value, so no comma or line break is written
  // before it.
  if (empty_.empty()) return;  // the document's own value
  if (!empty_.back()) out_ += ',';
  empty_.back() = false;
  // The depth is the number of open containers, so a member of the top object is indented 2 spaces
  // and a member of an array inside it 4.
  NewLine(empty_.size());
}

void JsonWriter::NewLine(std::size_t depth) {
  out_ += '\n';
  out_.append(2 * depth, ' ');
}

// Needs a matching Begin call. A container with members gets its bracket on a new line at the
// outer depth. An empty one closes right after its opener. Closing the outermost container ends
// the document with a newline.
void JsonWriter::End(char bracket) {
  const bool wasEmpty = empty_.back();
  empty_.pop_back();
  if (!wasEmpty) NewLine(empty_.size());
  out_ += bracket;
  if (empty_.empty()) out_ += '\n';
}

void JsonWriter::AppendQuoted(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out_ += '"';
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out_ += '\\';
      out_ += c;
    } else if (byte < 0x20) {
      out_ += "\\u00";
      out_ += kHex[byte >> 4];
      out_ += kHex[byte & 0xF];
    } else {
      out_ += c;
    }
  }
  out_ += '"';
}
