// SPDX-License-Identifier: GPL-3.0-or-later
#include "nest/nest_report.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "report/number_text.h"
#include "report/unit_json.h"

namespace {

std::string Fixed(double value, int decimals) {
  char buffer[64];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value,
                                          std::chars_format::fixed, decimals);
  return error == std::errc() ? std::string(buffer, end) : std::string("?");
}

std::string Length(double mm, LengthUnit unit) {
  return unit == LengthUnit::kInch ? Fixed(ToUnit(mm, unit), 3) + " in" : Fixed(mm, 1) + " mm";
}

// "1250 x 2500 mm", each side as it was given.
std::string Size(StockSize size) {
  std::string text;
  AppendNumberText(text, size.width);
  text += " x ";
  AppendNumberText(text, size.height);
  return text + " mm";
}

std::string SquareMetres(double area) { return Fixed(area / 1e6, 3) + " m2"; }

std::string Area(double area, LengthUnit unit) {
  return unit == LengthUnit::kInch ? Fixed(AreaToUnit(area, unit), 1) + " in2 (" +
                                         SquareMetres(area) + ")"
                                   : SquareMetres(area);
}

std::string Percent(double fraction) { return Fixed(fraction * 100.0, 1) + " %"; }

void Mass(JsonWriter& json, const char* key, double kg, bool known) {
  json.Key(key);
  json.Number(known ? kg : std::numeric_limits<double>::quiet_NaN());
}

}  // namespace

void WriteNestJson(JsonWriter& json, const StockNest& nest, LengthUnit unit) {
  UnitJson writer(json, unit);
  json.BeginObject();
  writer.Length("kerf", nest.options.kerf);
  writer.Plain("density", nest.options.density);
  writer.Length("sheetThickness", nest.sheetThickness);
  json.Key("stock");
  json.BeginArray();
  for (const StockUse& use : nest.uses) {
    json.BeginObject();
    writer.Length("width", use.size.width);
    writer.Length("height", use.size.height);
    writer.Plain("sheets", use.sheets);
    json.EndObject();
  }
  json.EndArray();
  json.Key("sheets");
  json.BeginArray();
  for (const NestedSheet& sheet : nest.sheets) {
    json.BeginObject();
    writer.Length("width", sheet.size.width);
    writer.Length("height", sheet.size.height);
    json.Key("pieces");
    json.BeginArray();
    for (const int piece : sheet.pieces) json.Number(piece);
    json.EndArray();
    writer.Area("pieceArea", sheet.pieceArea);
    writer.Plain("fill", sheet.pieceArea / (sheet.size.width * sheet.size.height));
    json.EndObject();
  }
  json.EndArray();
  json.Key("placements");
  json.BeginArray();
  for (const NestPlacement& placement : nest.placements) {
    json.BeginObject();
    writer.Plain("piece", placement.piece);
    writer.Plain("sheet", static_cast<double>(placement.sheet + 1));
    writer.Plain("turn", placement.turnDegrees);
    json.Key("mirrored");
    json.Bool(placement.mirrored);
    writer.Length("x", placement.x);
    writer.Length("y", placement.y);
    json.EndObject();
  }
  json.EndArray();
  writer.Area("pieceArea", nest.pieceArea);
  writer.Area("sheetArea", nest.sheetArea);
  writer.Area("offcut", nest.Offcut());
  writer.Plain("fill", nest.Fill());
  const bool weighed = nest.sheetThickness > 0.0;
  Mass(json, "pieceMass", nest.PieceMass(), weighed);
  Mass(json, "sheetMass", nest.SheetMass(), weighed);
  json.EndObject();
}

std::string NestTableText(const StockNest& nest, LengthUnit unit) {
  std::string text = "\nNested on stock sheets (kerf " + Length(nest.options.kerf, unit) + "):\n";
  for (const StockUse& use : nest.uses) {
    text += "  " + Size(use.size) + ": " +
            std::to_string(use.sheets) + (use.sheets == 1 ? " sheet\n" : " sheets\n");
  }
  text += "  Sheet bought: " + Area(nest.sheetArea, unit) + ", pieces " +
          Area(nest.pieceArea, unit) + ", fill " + Percent(nest.Fill()) + ", offcut " +
          Area(nest.Offcut(), unit) + "\n";
  if (nest.sheetThickness > 0.0) {
    text += "  Mass at " + Length(nest.sheetThickness, unit) + " and " +
            Fixed(nest.options.density, 2) + " g/cm3: pieces " + Fixed(nest.PieceMass(), 2) +
            " kg, sheets bought " + Fixed(nest.SheetMass(), 2) + " kg\n";
  } else {
    text += "  Mass: give --sheet-thickness to weigh the pieces and the sheets\n";
  }
  for (std::size_t i = 0; i < nest.sheets.size(); ++i) {
    const NestedSheet& sheet = nest.sheets[i];
    text += "  Sheet " + std::to_string(i + 1) + " (" + Size(sheet.size) + ", fill " +
            Percent(sheet.pieceArea / (sheet.size.width * sheet.size.height)) + "): pieces";
    for (std::size_t k = 0; k < sheet.pieces.size(); ++k) {
      text += (k > 0 ? ", " : " ") + std::to_string(sheet.pieces[k]);
    }
    text += "\n";
  }
  return text;
}
