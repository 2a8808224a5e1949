// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/section_json.h"

#include <limits>

namespace {

// JSON's null, as JsonWriter spells a figure that is not finite.
constexpr double kNull = std::numeric_limits<double>::quiet_NaN();

void WriteSection(JsonWriter& json, const SectionDevelopment& s, LengthUnit unit) {
  const bool cone = s.kind == SectionKind::kCone;
  const auto pattern = [&](double value) { return s.hasPattern ? value : kNull; };
  const auto Member = [&](std::string_view key, double value) {
    json.Key(key);
    json.Number(key == "sweepDegrees" || key == "includedAngle" ? value : ToUnit(value, unit));
  };
  json.BeginObject();
  json.Key("name");
  json.String(s.name);
  json.Key("id");
  json.String(s.id);
  json.Key("kind");
  json.String(cone ? "cone" : "pipe");
  Member("startDiameter", s.startDiameter);
  Member("endDiameter", s.endDiameter);
  Member("length", s.length);
  if (cone) {
    Member("slantLength", pattern(s.slantLength));
    Member("outerRadius", pattern(s.outerRadius));
    Member("innerRadius", pattern(s.innerRadius));
    Member("sweepDegrees", pattern(s.sweepDegrees));
    Member("includedAngle", pattern(s.includedAngle));
  } else {
    Member("circumference", pattern(s.circumference));
  }
  if (s.straightened) {
    json.Key("straightened");
    json.Bool(true);
    json.Key("note");
    json.String(s.note);
  }
  if (!s.hasPattern) {
    json.Key("reason");
    json.String(s.reason);
  }
  json.EndObject();
}

}  // namespace

void WriteSectionsJson(JsonWriter& json, const ChamberDevelopment& development, LengthUnit unit) {
  json.BeginArray();
  for (const SectionDevelopment& section : development.sections) WriteSection(json, section, unit);
  json.EndArray();
}
