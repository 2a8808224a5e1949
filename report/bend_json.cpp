// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/bend_json.h"

#include <string_view>

#include "report/bend_reading.h"
#include "report/unit_json.h"

namespace {

class BendWriter : public UnitJson {
 public:
  using UnitJson::UnitJson;

  void Point(std::string_view key, Vector3 point) {
    json_.Key(key);
    json_.BeginObject();
    Length("x", point.x);
    Length("y", point.y);
    Length("z", point.z);
    json_.EndObject();
  }
  void Direction(std::string_view key, Vector3 direction) {
    json_.Key(key);
    json_.BeginObject();
    Plain("x", direction.x);
    Plain("y", direction.y);
    Plain("z", direction.z);
    json_.EndObject();
  }
  void Flat(std::string_view key, FlatPoint point) {
    json_.Key(key);
    json_.BeginObject();
    Length("x", point.x);
    Length("y", point.y);
    json_.EndObject();
  }
  void Curve(std::string_view key, FlatPoint first, FlatPoint last) {
    json_.Key(key);
    json_.BeginObject();
    Flat("first", first);
    Flat("last", last);
    json_.EndObject();
  }

  void Segment(const BentSegment& segment) {
    json_.BeginObject();
    Plain("number", segment.number);
    Length("axisLength", segment.axisLength);
    Plain("startJoint", segment.startJoint);
    Plain("endJoint", segment.endJoint);
    Plain("seamAzimuth", segment.seamAzimuth);
    Length("shortestGenerator", segment.shortestGenerator);
    Length("longestGenerator", segment.longestGenerator);
    Curve("startCurve", segment.startCurveFirst, segment.startCurveLast);
    Curve("endCurve", segment.endCurveFirst, segment.endCurveLast);
    Point("startPoint", segment.startPoint);
    Point("endPoint", segment.endPoint);
    Direction("direction", segment.direction);
    json_.EndObject();
  }

  void Section(const BentSection& section) {
    json_.BeginObject();
    Plain("section", static_cast<double>(section.section));
    Text("id", section.id);
    Text("name", section.name);
    Plain("angle", section.bend.angle);
    Plain("segmentCount", section.bend.segments);
    Plain("roll", section.bend.roll);
    Plain("jointAngle", section.jointAngle);
    json_.Key("jointGaps");
    json_.BeginArray();
    for (const double gap : section.jointGaps) json_.Number(ToUnit(gap, unit_));
    json_.EndArray();
    json_.Key("jointOffsets");
    json_.BeginArray();
    for (const double offset : section.jointOffsets) json_.Number(ToUnit(offset, unit_));
    json_.EndArray();
    Point("startPoint", section.startPoint);
    Direction("startDirection", section.startDirection);
    Point("endPoint", section.endPoint);
    Direction("endDirection", section.endDirection);
    json_.Key("segments");
    json_.BeginArray();
    for (const BentSegment& segment : section.segments) Segment(segment);
    json_.EndArray();
    json_.EndObject();
  }

};

}  // namespace

void WriteBendsJson(JsonWriter& json, const ChamberBends& bends, LengthUnit unit) {
  BendWriter writer(json, unit);
  json.BeginObject();
  writer.Text("seamAt", SeamPlaceName(bends.seam));
  writer.Text("method", BendMethodName(bends.method));
  json.Key("sections");
  json.BeginArray();
  for (const BentSection& section : bends.sections) writer.Section(section);
  json.EndArray();
  writer.Point("endPoint", bends.endPoint);
  writer.Direction("endDirection", bends.endDirection);
  json.EndObject();
}
