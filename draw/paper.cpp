// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/paper.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <utility>

#include "calc/char_conv.h"

namespace {

struct NamedPaper {
  std::string_view name;
  double width;
  double height;
};

// DefaultPaper takes the first entry, and PaperNames keeps this order.
constexpr std::array<NamedPaper, 5> kPapers = {{
    {"a4", 210.0, 297.0},
    {"a3", 297.0, 420.0},
    {"letter", 215.9, 279.4},
    {"legal", 215.9, 355.6},
    {"tabloid", 279.4, 431.8},
}};

// The whole text as a number of mm within the paper sides, or nothing.
std::optional<double> Side(std::string_view text) {
  double value = 0.0;
  // Plain decimals: no exponent.
  if (text.find_first_of("eE") != std::string_view::npos) return std::nullopt;
  const auto [end, error] = tubrix::FromChars(text.data(), text.data() + text.size(), value);
  // The number must take up the whole text, so "300mm" and an empty side are refused.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  // Written as a negated range test, so a NaN also fails.
  if (!(value >= kMinPaperSide && value <= kMaxPaperSide)) return std::nullopt;
  return value;
}

}  // namespace

std::optional<Paper> FindPaper(std::string_view name) {
  // Named in any case, as printers' dialogs and users write them ("A4").
  const auto same = [name](std::string_view known) {
    if (known.size() != name.size()) return false;
    for (std::size_t i = 0; i < known.size(); ++i) {
      // Only ASCII capitals are folded, to match the lower-case names in the table.
      const char c = name[i] >= 'A' && name[i] <= 'Z' ? static_cast<char>(name[i] - 'A' + 'a')
                                                       : name[i];
      if (c != known[i]) return false;
    }
    return true;
  };
  for (const NamedPaper& paper : kPapers) {
    if (same(paper.name)) return Paper{std::string(paper.name), paper.width, paper.height};
  }
  // Only a lower-case x separates the sides, at its first place: "300X400" is refused.
  const std::size_t cross = name.find('x');
  if (cross == std::string_view::npos) return std::nullopt;
  const std::optional<double> a = Side(name.substr(0, cross));
  const std::optional<double> b = Side(name.substr(cross + 1));
  if (!a || !b) return std::nullopt;
  // The name is kept as the user wrote it, even when the sides get swapped to make the page
  // portrait.
  return SizedPaper(std::string(name), *a, *b);
}

std::optional<Paper> SizedPaper(std::string name, double width, double height) {
  const auto fits = [](double side) { return side >= kMinPaperSide && side <= kMaxPaperSide; };
  if (!fits(width) || !fits(height)) return std::nullopt;
  // The shorter side becomes the width: 400 by 300 gives a 300 x 400 page.
  return Paper{std::move(name), std::min(width, height), std::max(width, height)};
}

std::vector<std::string_view> PaperNames() {
  std::vector<std::string_view> names;
  for (const NamedPaper& paper : kPapers) names.push_back(paper.name);
  return names;
}

// The dereference holds because the first table entry is always found by its own name.
Paper DefaultPaper() { return *FindPaper(kPapers.front().name); }
