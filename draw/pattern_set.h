// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "calc/chamber_design.h"
#include "calc/chamber_development.h"
#include "calc/design_findings.h"
#include "calc/chamber_pieces.h"
#include "calc/segment_pieces.h"
#include "calc/length_unit.h"

// What the pattern drawings are made from: the sections' developments, the
// pieces cut from them and the unit every figure is written in (the
// geometry itself is always in mm, at true size).
struct PatternSet {
  // The pieces as PieceOptions cuts them by default, figures in mm: how a
  // development is drawn when nothing else is asked for.
  PatternSet(const ChamberDevelopment& sections)  // NOLINT: a development is a pattern set
      : PatternSet(sections, PieceOptions{}, LengthUnit::kMillimetre) {}
  PatternSet(const ChamberDevelopment& sections, const PieceOptions& options, LengthUnit figures)
      : development(sections), pieces(CutChamber(sections, options)), unit(figures) {}
  // With bent sections cut into their segments (bends without a refusal).
  PatternSet(const ChamberDevelopment& sections, const PieceOptions& options, LengthUnit figures,
             const ChamberBends& bent)
      : development(sections),
        pieces(CutBentChamber(sections, bent, options)),
        unit(figures),
        bends(bent) {}

  const SectionDevelopment& SectionOf(const ChamberPiece& piece) const {
    return development.sections[piece.section];
  }

  ChamberDevelopment development;
  ChamberPieces pieces;
  LengthUnit unit = LengthUnit::kMillimetre;
  ChamberBends bends;  // none for a straight chamber
};

// What the drawings of the set say in their findings' box: the design's
// findings (FindDesignProblems), then the bends' (FindBendProblems).
std::vector<DesignFinding> DrawingFindings(const ChamberDesign& design, const PatternSet& set);

// A length in mm written in the set's unit, without the unit: two decimals
// for mm, three for inches ("283.51", "11.162").
std::string Length(double millimetres, LengthUnit unit);
// The same with the unit after it ("283.51 mm").
std::string LengthWithUnit(double millimetres, LengthUnit unit);
// An area in mm^2 in the unit's square, with it ("4528.79 mm\u00b2").
std::string AreaWithUnit(double squareMillimetres, LengthUnit unit);

// The R, r and sweep a section's row of the PDF's section table gives: a
// cone's flat development, bent or not (a bent cone's segments are cut from
// that same development), with the sweep of each of its pieces; blank for a
// pipe, "straightened" in the sweep for a cone rolled as a pipe.
struct SectionConeCells {
  std::string outerRadius;
  std::string innerRadius;
  std::string sweep;
};
SectionConeCells ConeCells(const PatternSet& set, std::size_t section);

// The section's name in that table, marked " *" when it is bent.
std::string SectionRowName(const PatternSet& set, std::size_t section);
// The note under the table that says what the mark means, or "" when no
// section is bent.
std::string BentSectionsNote(const PatternSet& set);

// One line on the sheet the pieces take altogether: "Material: 7 pieces,
// 176805.18 mm² of sheet (0.18 m²); 187554.16 mm² with seam allowances".
std::string MaterialLine(const PatternSet& set);
