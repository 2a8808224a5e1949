// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/piece_json.h"

#include "calc/segment_pieces.h"
#include "report/unit_json.h"

namespace {

// Adds helpers for a piece's nested structures on top of UnitJson's writer json_ and its Length,
// Area, Plain and Text members. Every helper writes into whatever object is open at the time.
class PieceWriter : public UnitJson {
 public:
  using UnitJson::UnitJson;

  // Writes one end of a piece as a nested object under key: its "label", "diameter" and
  // "neighbour".
  void End(std::string_view key, const PieceEnd& end) {
    json_.Key(key);
    json_.BeginObject();
    Text("label", end.label);
    Length("diameter", end.diameter);
    Text("neighbour", end.neighbour);
    json_.EndObject();
  }
  void Box(std::string_view key, const PieceBox& box) {
    json_.Key(key);
    json_.BeginObject();
    Length("width", box.width);
    Length("height", box.height);
    json_.EndObject();
  }
  // Writes the arc flat into the open object rather than as a nested one, its five keys prefixed:
  // "outer" gives "outerRadius", "outerChord", "outerRise", "outerCutDegrees" and
  // "outerCutLength".
  void Arc(std::string_view which, const PieceArc& arc) {
    const std::string name(which);
    Length(name + "Radius", arc.radius);
    Length(name + "Chord", arc.chord);
    Length(name + "Rise", arc.rise);
    Plain(name + "CutDegrees", arc.cutDegrees);
    Length(name + "CutLength", arc.cutLength);
  }

  // Writes the common fields, then one shape's fields, then the areas and boxes that every shape
  // has. Any shape that is neither sector nor segment is written as "rectangle".
  void Piece(const ChamberPiece& piece) {
    json_.BeginObject();
    Plain("number", piece.number);
    Text("name", piece.name);
    Text("id", piece.id);
    Plain("section", static_cast<double>(piece.section));
    Plain("part", piece.part);
    Plain("parts", piece.parts);
    const bool sector = piece.shape == PieceShape::kSector;
    const bool segment = piece.shape == PieceShape::kSegment;
    Text("shape", sector ? "sector" : segment ? "segment" : "rectangle");
    End("start", piece.start);
    End("end", piece.end);
    // A segment piece needs piece.segment set, because it is dereferenced here.
    if (segment) {
      const SegmentOutline& s = *piece.segment;
      Plain("segment", s.segment);
      Plain("segments", s.segments);
      Length("axisLength", s.axisLength);
      Plain("startJoint", s.startJoint);
      Plain("endJoint", s.endJoint);
      Length("shortestGenerator", s.shortestGenerator);
      Length("longestGenerator", s.longestGenerator);
      // "sweepDegrees" appears only for a cone segment; otherwise the key is left out, not written
      // as null.
      if (s.cone) Plain("sweepDegrees", s.sweepDegrees);
      Text("seamAt", s.seam);
      Length("startCurveLength", s.startCurveLength);
      Length("endCurveLength", s.endCurveLength);
      Length("startCurveCutLength", s.startCurveCutLength);
      Length("endCurveCutLength", s.endCurveCutLength);
    } else if (sector) {
      Length("slantLength", piece.slantLength);
      Plain("sweepDegrees", piece.sweepDegrees);
      Arc("outer", piece.outer);
      Arc("inner", piece.inner);
      // The bool goes straight through json_, using Key then Bool.
      json_.Key("longArcs");
      json_.Bool(piece.longArcs);
    } else {
      Length("width", piece.width);
      Length("height", piece.height);
      Length("cutWidth", piece.cutWidth);
    }
    Area("area", piece.area);
    Area("allowanceArea", piece.allowanceArea);
    Area("gapArea", piece.gapArea);
    Box("box", piece.box);
    Box("boxWithAllowance", piece.boxWithAllowance);
    json_.EndObject();
  }

};

}  // namespace

// Writes one object per piece, in the order of pieces.pieces; no pieces gives "[]".
void WritePiecesJson(JsonWriter& json, const ChamberPieces& pieces, LengthUnit unit) {
  PieceWriter writer(json, unit);
  json.BeginArray();
  for (const ChamberPiece& piece : pieces.pieces) writer.Piece(piece);
  json.EndArray();
}

// "pieces" is the piece count, written as a number through Plain.
void WriteMaterialJson(JsonWriter& json, const ChamberPieces& pieces, LengthUnit unit) {
  PieceWriter writer(json, unit);
  json.BeginObject();
  writer.Plain("pieces", static_cast<double>(pieces.pieces.size()));
  writer.Area("area", pieces.area);
  writer.Area("areaWithAllowances", pieces.areaWithAllowances);
  json.EndObject();
}
