// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/output_dlg.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "calc/design_findings.h"
#include "report/format_value.h"
#include "res/resource_ids.h"
#include "ui/drawing_files.h"
#include "ui/field_text.h"
#include "ui/patterns_dlg.h"
#include "ui/sweep_dlg.h"

namespace {

// The dimensions in the order of the edits 1010..1024.
constexpr std::array<double COutputDlg::*, 15> kDimensions{
    &COutputDlg::D0,  &COutputDlg::D1,  &COutputDlg::D2,  &COutputDlg::D3,  &COutputDlg::D4,
    &COutputDlg::D5,  &COutputDlg::D6,  &COutputDlg::D7,  &COutputDlg::L01, &COutputDlg::L12,
    &COutputDlg::L23, &COutputDlg::L34, &COutputDlg::L45, &COutputDlg::L56, &COutputDlg::L67,
};

constexpr std::array<double ChamberDesign::*, 15> kRecordDimensions{
    &ChamberDesign::D0,  &ChamberDesign::D1,  &ChamberDesign::D2,  &ChamberDesign::D3,
    &ChamberDesign::D4,  &ChamberDesign::D5,  &ChamberDesign::D6,  &ChamberDesign::D7,
    &ChamberDesign::L01, &ChamberDesign::L12, &ChamberDesign::L23, &ChamberDesign::L34,
    &ChamberDesign::L45, &ChamberDesign::L56, &ChamberDesign::L67,
};

// The names of the sixteen figures, in the order of the edits.
constexpr std::array<const char16_t*, 16> kFigureNames{
    u"D0",  u"D1",  u"D2",  u"D3",  u"D4",  u"D5",  u"D6",  u"D7",
    u"L01", u"L12", u"L23", u"L34", u"L45", u"L56", u"L67", u"LT",
};

// The figures a finding concerns, as indices of kFigureNames.
std::vector<std::size_t> FiguresOf(const DesignFinding& finding) {
  // Each section's diameters at its two ends and its length.
  static constexpr std::pair<const char*, std::array<std::size_t, 3>> kSections[] = {
      {"header", {0, 1, 8}},          {"diffuser-cone-1", {1, 2, 9}},
      {"diffuser-cone-2", {2, 3, 10}}, {"diffuser-cone-3", {3, 4, 11}},
      {"belly", {4, 5, 12}},          {"baffle-cone", {5, 6, 13}},
      {"stinger", {6, 7, 14}},
  };
  const std::string& id = finding.id;
  if (id == "belly-ratio-outside-range") return {1, 4};
  for (const auto& [section, figures] : kSections) {
    const std::string prefix = std::string(section) + "-";
    if (id.rfind(prefix, 0) != 0) continue;
    if (id.find("-length-") != std::string::npos) return {figures[2], 15};
    return {figures[0], figures[1]};
  }
  return {};
}

}  // namespace

IMPLEMENT_DYNAMIC(COutputDlg, CDialog)

BEGIN_MESSAGE_MAP(COutputDlg, CDialog)
  ON_BN_CLICKED(IDC_PATTERNS, &COutputDlg::OnPatterns)
  ON_BN_CLICKED(IDC_SWEEP, &COutputDlg::OnSweep)
  ON_BN_CLICKED(IDC_WARNINGS, &COutputDlg::OnWarnings)
END_MESSAGE_MAP()

COutputDlg::COutputDlg(CWnd* parent) : CDialog(IDD_OUTPUT, parent) {}

void COutputDlg::CopyFigures(const ChamberDesign& design) {
  for (std::size_t i = 0; i < kDimensions.size(); ++i)
    this->*kDimensions[i] = design.*kRecordDimensions[i];
  tunedLength = design.tunedLength;
  exhaustInCylinder = design.exhaustInCylinder;
  record = design;
  findings = FindDesignProblems(design);
}

void COutputDlg::DoDataExchange(CDataExchange* pDX) {
  for (std::size_t i = 0; i < figureEdits.size(); ++i) {
    DDX_Control(pDX, IDC_D0 + static_cast<int>(i), figureEdits[i]);
  }
}

BOOL COutputDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Each figure without the blanks "%6.2lf" pads it with: the edits align
  // it on the right as the padding did, and a copy takes the number alone.
  for (std::size_t i = 0; i < kDimensions.size(); ++i) {
    figureEdits[i].SetWindowText(FigureText(this->*kDimensions[i]).c_str());
  }
  // The same figure as the report's "Total Length", in the same order of
  // operations, from this dialog's own copies.
  const double withoutStinger = tunedLength - exhaustInCylinder;
  const double totalLength = withoutStinger + L67;
  figureEdits.back().SetWindowText(FigureText(totalLength).c_str());
  for (std::size_t i = 0; i < figureEdits.size(); ++i) {
    SetAccessibleName(figureEdits[i].m_hWnd, (CString(kFigureNames[i]) + u" (mm)").c_str());
  }
  MarkFindings();
  return TRUE;
}

CString COutputDlg::FigureText(double value) {
  const std::string text = FormatValue(value);
  return WidenAscii(text.substr(std::min(text.find_first_not_of(' '), text.size())));
}

void COutputDlg::MarkFindings() {
  if (findings.empty()) return;
  // Which figures the findings cast doubt on, in the order of the edits.
  std::array<bool, 16> doubtful{};
  for (const DesignFinding& finding : findings) {
    for (const std::size_t figure : FiguresOf(finding)) doubtful[figure] = true;
  }
  CString marked;
  for (std::size_t i = 0; i < doubtful.size(); ++i) {
    if (doubtful[i]) marked += (marked.empty() ? u"" : u", ") + CString(kFigureNames[i]);
  }
  if (CWnd* mark = GetDlgItem(IDC_WARNING_MARK)) {
    mark->SetWindowText((u"! Check " + marked).c_str());
    mark->ShowWindow(SW_SHOW);
  }
  if (CWnd* button = GetDlgItem(IDC_WARNINGS)) button->ShowWindow(SW_SHOW);
}

CString COutputDlg::FindingsText() const {
  std::string text = "These dimensions lie outside the range the model was made for:\n";
  for (const DesignFinding& finding : findings) {
    text += "\nwarning: " + finding.text + " [" + finding.id + "]";
  }
  return WidenAscii(text);
}

void COutputDlg::OnWarnings() {
  if (!findings.empty()) AfxMessageBox(FindingsText().c_str(), MB_OK);
}

void COutputDlg::OnPatterns() {
  CPatternsDlg patterns(record);
  if (patterns.DoModal() != IDOK) return;
  const DrawingOptions options = patterns.Options();
  DrawingChoices& choices = RunChoices();
  const ChamberDesign& drawn = record;
  const auto draw = [&drawn, &options](DrawingKind kind) {
    return DrawChamber(drawn, options, kind);
  };
  const BOOL open = choices.openWhenSaved == BST_CHECKED ? TRUE : FALSE;
  // Cut outlines alone are for a cutter, never printed.
  if (options.cutOnly) {
    SaveDrawing({{DrawingKind::kDxf, u"DXF for laser and plasma cutters (*.dxf)|*.dxf|", u".dxf"},
                 {DrawingKind::kSvg, u"SVG (*.svg)|*.svg|", u".svg"}},
                choices.cutFileType, open, draw);
    return;
  }
  SaveDrawing({{DrawingKind::kPdf, u"PDF for printing at 1:1 (*.pdf)|*.pdf|", u".pdf"},
               {DrawingKind::kDxf, u"DXF for laser and plasma cutters (*.dxf)|*.dxf|", u".dxf"},
               {DrawingKind::kSvg, u"SVG (*.svg)|*.svg|", u".svg"}},
              choices.patternFileType, open, draw);
}

void COutputDlg::OnSweep() {
  CSweepDlg sweep(record);
  if (sweep.DoModal() != IDOK) return;
  const SweepRange range = sweep.Range();
  DrawingChoices& choices = RunChoices();
  const ChamberDesign& base = record;
  SaveDrawing({{DrawingKind::kPdf, u"PDF (*.pdf)|*.pdf|", u".pdf"},
               {DrawingKind::kSvg, u"SVG (*.svg)|*.svg|", u".svg"}},
              choices.sweepFileType, choices.openWhenSaved == BST_CHECKED ? TRUE : FALSE,
              [&base, &range](DrawingKind kind) { return DrawSweep(base, range, kind); });
}
