// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A printer paper size, portrait, in mm.
struct Paper {
  std::string name;  // "a4", or "300x400" for a size given in mm
  double width = 0.0;
  double height = 0.0;
};

// The smallest and largest side in mm of a paper Tubrix prints on: room for
// the margins, labels and scale bar round a tile, and the largest page a
// PDF can hold (200 in).
inline constexpr double kMinPaperSide = 150.0;
inline constexpr double kMaxPaperSide = 5080.0;

// Finds "a4" (210 x 297 mm), "a3" (297 x 420), "letter" (215.9 x 279.4),
// "legal" (215.9 x 355.6) or "tabloid" (279.4 x 431.8), or reads
// "WIDTHxHEIGHT" in mm ("300x450"; either side first, a portrait page is
// made of it) with both sides from kMinPaperSide to kMaxPaperSide. Nothing
// for any other text.
// Names are read in any case ("A4").
std::optional<Paper> FindPaper(std::string_view name);

// A paper of the given sides in mm, either first (a portrait page is made
// of them), named `name`; nothing unless both are from kMinPaperSide to
// kMaxPaperSide.
std::optional<Paper> SizedPaper(std::string name, double width, double height);

// The names FindPaper knows, in the order --help gives them ("a4" first).
std::vector<std::string_view> PaperNames();

// The paper a PDF is printed on when none is chosen: a4.
Paper DefaultPaper();
