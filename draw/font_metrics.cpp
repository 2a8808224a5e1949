// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/font_metrics.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>

#include "draw/font_table.h"

namespace {

// Stands for each ill-formed sequence in the text.
constexpr char32_t kReplacement = 0xFFFD;

// The length of the well-formed UTF-8 sequence at the start of `text`
// (RFC 3629: no overlong forms, no surrogates, nothing above U+10FFFF),
// its code point in `codePoint`; 0 when it is not one.
std::size_t Sequence(std::string_view text, char32_t& codePoint) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) {
    codePoint = lead;
    return 1;
  }
  std::size_t length = 0;
  char32_t least = 0;
  // C0 and C1 are refused because they could only start overlong two-byte forms, and F5 and above
  // because they would reach beyond U+10FFFF.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, least = 0x80, codePoint = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, least = 0x800, codePoint = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, least = 0x10000, codePoint = lead & 0x07u;
  } else {
    return 0;
  }
  // A sequence cut short by the end of the text is ill-formed.
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0u) != 0x80u) return 0;
    codePoint = (codePoint << 6) | (byte(i) & 0x3Fu);
  }
  // E0 80 80 passes the lead and continuation tests but gives 0, below 0x800, so it is refused as
  // overlong; ED A0 80 gives 0xD800, a surrogate, and is refused too.
  if (codePoint < least || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
    return 0;
  }
  return length;
}

}  // namespace

std::string_view DrawingFontFile() { return font_table::kFile; }

std::string_view DrawingFontFamily() { return font_table::kFamily; }

int DrawingFontUnitsPerEm() { return font_table::kUnitsPerEm; }

double CapHeightPerEm() {
  return static_cast<double>(font_table::kCapHeightUnits) / font_table::kUnitsPerEm;
}

int GlyphAdvanceUnits(char32_t codePoint) {
  const auto* end = std::end(font_table::kAdvances);
  // lower_bound needs kAdvances sorted by ascending code point; a code point with no entry gets
  // kMissingUnits.
  const auto* found = std::lower_bound(
      std::begin(font_table::kAdvances), end, codePoint,
      [](const font_table::Advance& entry, char32_t wanted) { return entry.codePoint < wanted; });
  if (found == end || found->codePoint != codePoint) return font_table::kMissingUnits;
  return found->units;
}

std::u32string CodePoints(std::string_view text) {
  std::u32string codePoints;
  while (!text.empty()) {
    char32_t codePoint = 0;
    const std::size_t length = Sequence(text, codePoint);
    // An ill-formed sequence becomes one U+FFFD, and only its first byte is dropped, so the next
    // byte is tried afresh: a lone E2 before 'a' gives U+FFFD then 'a'.
    codePoints += length == 0 ? kReplacement : codePoint;
    text.remove_prefix(std::max<std::size_t>(length, 1));
  }
  return codePoints;
}

double TextAdvance(std::string_view text, double size) {
  // Whole font units summed first: the width is then one division, the
  // same whatever the order of the characters.
  std::int64_t units = 0;
  for (const char32_t codePoint : CodePoints(text)) units += GlyphAdvanceUnits(codePoint);
  return static_cast<double>(units) * size / font_table::kUnitsPerEm;
}

// No check is made here: the caller must pass a code point of at most U+10FFFF that is not a
// surrogate for the output to be well-formed. For example, U+00E9 becomes C3 A9.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    // The four-byte form starts at U+10000.
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}
