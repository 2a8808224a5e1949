// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <vector>

#include "calc/chamber_design.h"
#include "calc/design_findings.h"
#include "platform/framework.h"

// The results dialog: D0..D7, L01..L67 and the total length LT of the last
// computation, in mm, each in a read-only edit. It works on copies taken
// before its modal run and has no link back to the record.
class COutputDlg : public CDialog {
  DECLARE_DYNAMIC(COutputDlg)

 public:
  explicit COutputDlg(CWnd* parent = nullptr);

  // Takes copies of the fifteen dimensions, tunedLength and
  // exhaustInCylinder of `design`.
  void CopyFigures(const ChamberDesign& design);

  // Copies of the record's figures, mm.
  double D0 = 0.0, D1 = 0.0, D2 = 0.0, D3 = 0.0, D4 = 0.0, D5 = 0.0, D6 = 0.0, D7 = 0.0;
  double L01 = 0.0, L12 = 0.0, L23 = 0.0, L34 = 0.0, L45 = 0.0, L56 = 0.0, L67 = 0.0;
  double tunedLength = 0.0;
  double exhaustInCylinder = 0.0;
  // The whole record, computed: what Patterns... and Sweep... draw.
  ChamberDesign record;
  // Where the record lies outside the range the model was made for.
  std::vector<DesignFinding> findings;

  // A figure as FormatValue writes it, without its leading blanks.
  static CString FigureText(double value);
  // The findings as W&arnings... lists them: a heading, then per finding
  // "warning: TEXT [ID]", in tubrix-calc's words and ids.
  CString FindingsText() const;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  // Fills the sixteen edits with FigureText; LT is worked out from the
  // copies as (tunedLength - exhaustInCylinder) + L67. Names each edit for
  // screen readers ("D0 (mm)") and marks the findings, when there are any.
  BOOL OnInitDialog() override;

  // Asks for the pattern options, then a file, and writes the patterns as
  // tubrix-draw would for them.
  void OnPatterns();
  // Asks for a range of one input, then a file, and writes its chart as
  // tubrix-draw --sweep would.
  void OnSweep();
  // Lists the findings.
  void OnWarnings();

 private:
  // Shows the findings' mark, naming the figures to doubt, and the button
  // that lists them.
  void MarkFindings();

  // Wrappers of the edits 1010..1025: D0..D7, L01..L67, LT.
  std::array<CEdit, 16> figureEdits;

  DECLARE_MESSAGE_MAP()
};
