// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/design_json.h"

#include "calc/chamber_development.h"
#include "cli/design_field.h"
#include "cli/section_json.h"

// Every field of kDesignFields is written in table order, then the thickness, then the sections
// developed from this same design and thickness.
void WriteDesignJson(JsonWriter& json, const ChamberDesign& design, double sheetThickness) {
  json.BeginObject();
  for (const DesignField& field : kDesignFields) {
    json.Key(field.name);
    json.Number(field.Value(design));
  }
  json.Key("sheetThickness");
  json.Number(sheetThickness);
  json.Key("sections");
  WriteSectionsJson(json, DevelopChamber(design, sheetThickness));
  json.EndObject();
}
