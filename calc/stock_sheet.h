// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The stock a shop buys the pieces' sheet in, and the limits of the options
// that describe it (nest/stock_nest.h nests the pieces on it).

// A stock sheet's size, mm.
struct StockSize {
  double width = 0.0;
  double height = 0.0;
};

inline constexpr double kDefaultKerf = 2.0;        // mm
inline constexpr double kMaxKerf = 50.0;           // mm, beyond any cutter's
inline constexpr double kDefaultDensity = 7.85;    // g/cm^3, steel
inline constexpr double kMaxDensity = 25.0;        // g/cm^3, beyond osmium's 22.6
inline constexpr double kMaxStockSide = 100000.0;  // mm, 100 m: a coil's length

// The nest's turns (--nest-turns: a piece turns in steps of 360 / turns
// degrees) and the search's budget (--nest-seconds, on the reference
// machine).
inline constexpr int kDefaultNestTurns = 8;         // 45 degree steps
inline constexpr int kMaxNestTurns = 360;           // every degree
inline constexpr double kDefaultNestSeconds = 2.0;  // s
inline constexpr double kMaxNestSeconds = 3600.0;   // s
