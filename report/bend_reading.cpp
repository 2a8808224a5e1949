// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/bend_reading.h"

#include <cmath>

#include "calc/chamber_design.h"
#include "calc/chamber_development.h"
#include "report/echo_text.h"
#include "report/number_reading.h"

namespace {

constexpr std::string_view kForm = "SECTION=ANGLE/SEGMENTS[@ROLL]";

struct SeamName {
  SeamPlace place;
  std::string_view name;
};
constexpr SeamName kSeamNames[] = {{SeamPlace::kInside, "inside"},
                                   {SeamPlace::kOutside, "outside"},
                                   {SeamPlace::kTop, "top"},
                                   {SeamPlace::kBottom, "bottom"}};

std::string Ids() {
  std::string list;
  for (const std::string& id : SectionIds()) list += (list.empty() ? "" : ", ") + id;
  return list;
}

BendReading Problem(std::string_view name, std::string text) {
  return {std::nullopt, std::string(name) + ": " + std::move(text)};
}

}  // namespace

const std::vector<std::string>& SectionIds() {
  static const std::vector<std::string> ids = [] {
    std::vector<std::string> list;
    for (const SectionDevelopment& section : DevelopChamber(ChamberDesign{}).sections) {
      list.push_back(section.id);
    }
    return list;
  }();
  return ids;
}

BendReading ReadBend(std::string_view name, std::string_view text) {
  const std::size_t equals = text.find('=');
  const std::size_t slash = text.find('/', equals == std::string_view::npos ? 0 : equals);
  if (equals == std::string_view::npos || slash == std::string_view::npos) {
    return Problem(name, EchoText(text) + " is not " + std::string(kForm));
  }
  const std::size_t at = text.find('@', slash);
  const std::string_view id = text.substr(0, equals);
  const std::string_view angleText = text.substr(equals + 1, slash - equals - 1);
  const std::string_view segmentsText =
      text.substr(slash + 1, at == std::string_view::npos ? std::string_view::npos : at - slash - 1);
  SectionBend bend;
  bend.section = std::string(id);
  bool known = false;
  for (const std::string& section : SectionIds()) known = known || section == id;
  if (!known) return Problem(name, EchoText(id) + " is not a section; name one of " + Ids());

  const NumberReading angle = ReadNumber(angleText);
  if (angle.status != NumberReading::kNumber || !(angle.value > 0.0) ||
      angle.value > kMaxBendAngle) {
    return Problem(name, "the angle " + EchoText(angleText) +
                             " is not a number above 0 and at most 180 (degrees)");
  }
  bend.angle = angle.value;
  const NumberReading segments = ReadNumber(segmentsText);
  if (segments.status != NumberReading::kNumber || segments.value != std::floor(segments.value) ||
      segments.value < kMinBendSegments || segments.value > kMaxBendSegments) {
    return Problem(name, "the segments " + EchoText(segmentsText) +
                             " are not a whole number from 2 to 36");
  }
  bend.segments = static_cast<int>(segments.value);
  if (at != std::string_view::npos) {
    const std::string_view rollText = text.substr(at + 1);
    const NumberReading roll = ReadNumber(rollText);
    if (roll.status != NumberReading::kNumber || !std::isfinite(roll.value)) {
      return Problem(name, "the roll " + EchoText(rollText) + " is not a finite number (degrees)");
    }
    bend.roll = roll.value;
  }
  return {bend, {}};
}

std::optional<std::string> AddBend(std::string_view name, std::string_view text,
                                   std::vector<SectionBend>& bends) {
  BendReading reading = ReadBend(name, text);
  if (!reading.bend) return reading.problem;
  for (const SectionBend& bend : bends) {
    if (bend.section == reading.bend->section) {
      return std::string(name) + ": " + bend.section +
             " is bent twice; give one bend for each section";
    }
  }
  bends.push_back(std::move(*reading.bend));
  return std::nullopt;
}

std::optional<SeamPlace> FindSeamPlace(std::string_view text) {
  for (const SeamName& seam : kSeamNames) {
    if (seam.name == text) return seam.place;
  }
  return std::nullopt;
}

std::string_view SeamPlaceName(SeamPlace place) {
  for (const SeamName& seam : kSeamNames) {
    if (seam.place == place) return seam.name;
  }
  return {};
}
