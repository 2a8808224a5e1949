// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/design_json.h"

#include "calc/design_findings.h"
#include "report/design_field.h"
#include "report/bend_json.h"
#include "report/piece_json.h"
#include "report/section_json.h"

namespace {

// The eight inputs, bmep and waveSpeed come first in kDesignFields; every
// field after them is a length.
bool IsLengthResult(const DesignField& field) { return &field - kDesignFields.data() >= 10; }

}  // namespace

void WriteWarningsJson(JsonWriter& json, const std::vector<DesignFinding>& findings) {
  json.BeginArray();
  for (const DesignFinding& finding : findings) {
    json.BeginObject();
    json.Key("id");
    json.String(finding.id);
    json.Key("section");
    json.String(finding.section);
    json.Key("message");
    json.String(finding.text);
    json.EndObject();
  }
  json.EndArray();
}

void WriteDesignJson(JsonWriter& json, const ChamberDesign& design,
                     const ChamberDevelopment& development, const ChamberPieces& pieces,
                     LengthUnit unit, const ChamberBends* bends,
                     const std::function<void(JsonWriter&)>& more) {
  json.BeginObject();
  for (const DesignField& field : kDesignFields) {
    json.Key(field.name);
    json.Number(IsLengthResult(field) ? ToUnit(field.Value(design), unit) : field.Value(design));
  }
  json.Key("units");
  json.String(UnitSymbol(unit));
  json.Key("sheetThickness");
  json.Number(ToUnit(development.sheetThickness, unit));
  json.Key("seamAllowance");
  json.Number(ToUnit(pieces.options.seamAllowance, unit));
  json.Key("weldGap");
  json.Number(ToUnit(pieces.options.weldGap, unit));
  json.Key("maxSweep");
  json.Number(pieces.options.maxSweep);
  json.Key("sections");
  WriteSectionsJson(json, development, unit);
  json.Key("pieces");
  WritePiecesJson(json, pieces, unit);
  json.Key("material");
  WriteMaterialJson(json, pieces, unit);
  if (bends != nullptr && !bends->sections.empty()) {
    json.Key("bends");
    WriteBendsJson(json, *bends, unit);
  }
  if (more) more(json);
  json.Key("warnings");
  std::vector<DesignFinding> findings = FindDesignProblems(design);
  if (bends != nullptr) {
    for (DesignFinding& finding : FindBendProblems(*bends, development.sheetThickness)) {
      findings.push_back(std::move(finding));
    }
  }
  WriteWarningsJson(json, findings);
  json.EndObject();
}

void WriteDesignJson(JsonWriter& json, const ChamberDesign& design, double sheetThickness) {
  const ChamberDevelopment development = DevelopChamber(design, sheetThickness);
  WriteDesignJson(json, design, development, CutChamber(development), LengthUnit::kMillimetre);
}
