// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

#include "calc/length_unit.h"
#include "report/json_writer.h"

// Writes keyed members of a JSON object whose lengths are given in mm and
// written in the chosen unit; the base of the pieces' and the bends' writers.
class UnitJson {
 public:
  UnitJson(JsonWriter& json, LengthUnit unit) : json_(json), unit_(unit) {}

  // A length in mm, written in the unit.
  void Length(std::string_view key, double millimetres) {
    json_.Key(key);
    json_.Number(ToUnit(millimetres, unit_));
  }
  // An area in mm^2, written in the unit's square.
  void Area(std::string_view key, double squareMillimetres) {
    json_.Key(key);
    json_.Number(AreaToUnit(squareMillimetres, unit_));
  }
  // A figure without a unit (degrees, counts, directions).
  void Plain(std::string_view key, double value) {
    json_.Key(key);
    json_.Number(value);
  }
  void Text(std::string_view key, std::string_view value) {
    json_.Key(key);
    json_.String(value);
  }

 protected:
  JsonWriter& json_;
  LengthUnit unit_;
};
