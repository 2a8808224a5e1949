// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/piece_json.h"

namespace {

class PieceWriter {
 public:
  PieceWriter(JsonWriter& json, LengthUnit unit) : json_(json), unit_(unit) {}

  void Length(std::string_view key, double millimetres) {
    json_.Key(key);
    json_.Number(ToUnit(millimetres, unit_));
  }
  void Area(std::string_view key, double squareMillimetres) {
    json_.Key(key);
    json_.Number(AreaToUnit(squareMillimetres, unit_));
  }
  void Plain(std::string_view key, double value) {
    json_.Key(key);
    json_.Number(value);
  }
  void Text(std::string_view key, std::string_view value) {
    json_.Key(key);
    json_.String(value);
  }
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
  void Arc(std::string_view which, const PieceArc& arc) {
    const std::string name(which);
    Length(name + "Radius", arc.radius);
    Length(name + "Chord", arc.chord);
    Length(name + "Rise", arc.rise);
    Plain(name + "CutDegrees", arc.cutDegrees);
    Length(name + "CutLength", arc.cutLength);
  }

  void Piece(const ChamberPiece& piece) {
    json_.BeginObject();
    Plain("number", piece.number);
    Text("name", piece.name);
    Text("id", piece.id);
    Plain("section", static_cast<double>(piece.section));
    Plain("part", piece.part);
    Plain("parts", piece.parts);
    const bool sector = piece.shape == PieceShape::kSector;
    Text("shape", sector ? "sector" : "rectangle");
    End("start", piece.start);
    End("end", piece.end);
    if (sector) {
      Length("slantLength", piece.slantLength);
      Plain("sweepDegrees", piece.sweepDegrees);
      Arc("outer", piece.outer);
      Arc("inner", piece.inner);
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

 private:
  JsonWriter& json_;
  LengthUnit unit_;
};

}  // namespace

void WritePiecesJson(JsonWriter& json, const ChamberPieces& pieces, LengthUnit unit) {
  PieceWriter writer(json, unit);
  json.BeginArray();
  for (const ChamberPiece& piece : pieces.pieces) writer.Piece(piece);
  json.EndArray();
}

void WriteMaterialJson(JsonWriter& json, const ChamberPieces& pieces, LengthUnit unit) {
  PieceWriter writer(json, unit);
  json.BeginObject();
  writer.Plain("pieces", static_cast<double>(pieces.pieces.size()));
  writer.Area("area", pieces.area);
  writer.Area("areaWithAllowances", pieces.areaWithAllowances);
  json.EndObject();
}
