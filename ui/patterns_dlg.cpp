// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/patterns_dlg.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "calc/chamber_development.h"
#include "calc/chamber_pieces.h"
#include "report/bend_reading.h"
#include "options/option_rules.h"
#include "options/piece_option_reading.h"
#include "options/piece_options.h"
#include "res/resource_ids.h"
#include "ui/drawing_files.h"
#include "ui/field_text.h"

namespace {

// A default as tubrix-draw writes a number, shortest.
CString NumberText(double value) {
  char digits[32];
  const auto end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
  return WidenAscii(std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

DrawingChoices DefaultChoices() {
  const DrawingOptions defaults;
  DrawingChoices choices;
  choices.sheetThickness = NumberText(defaults.sheetThickness);
  choices.seamAllowance = NumberText(defaults.pieces.seamAllowance);
  choices.weldGap = NumberText(defaults.pieces.weldGap);
  choices.maxSweep = NumberText(defaults.pieces.maxSweep);
  choices.paperWidth = NumberText(defaults.paper.width);
  choices.paperHeight = NumberText(defaults.paper.height);
  // The engine's speed; its range (empty here) around the design's own
  // speed until one is taken.
  choices.sweepInput = 5;  // Engine RPM
  return choices;
}

// A list's item from tubrix-draw's name, as a person writes it ("A4",
// "Letter", "Inside").
CString ListItem(std::string_view name) {
  CString item = WidenAscii(name);
  if (!item.empty() && item[0] >= u'a' && item[0] <= u'z') {
    item[0] = static_cast<char16_t>(item[0] - u'a' + u'A');
  }
  return item;
}

constexpr char16_t kCustomPaper[] = u"Custom size";
constexpr LengthUnit kUnits[] = {LengthUnit::kMillimetre, LengthUnit::kInch};
constexpr SeamPlace kSeamPlaces[] = {SeamPlace::kInside, SeamPlace::kOutside, SeamPlace::kTop,
                                     SeamPlace::kBottom};
// tubrix-draw's --dxf-entities polylines and lines.
constexpr DxfEntities kDxfEntities[] = {DxfEntities::kPolylines, DxfEntities::kLinesAndArcs};
constexpr const char16_t* kDxfEntityItems[] = {u"Polylines", u"Lines and arcs"};

// A field's label, as the options' description gives it.
std::string Label(std::string_view option) { return FormLabel(*FindOptionRule(option)); }

// A field's unit and range as its tip begins, from the options'
// description: "mm, 0 to 10".
CString RangeTip(std::string_view option) {
  const OptionRule& rule = *FindOptionRule(option);
  return WidenAscii(rule.unit) + u", " + NumberText(rule.low) + u" to " + NumberText(rule.high);
}

template <class Value, std::size_t n>
Value ItemOf(const Value (&values)[n], int index) {
  return index >= 0 && static_cast<std::size_t>(index) < n ? values[index] : values[0];
}

// The bends as typed: each SECTION=ANGLE/SEGMENTS[@ROLL], apart by spaces
// or semicolons.
std::optional<std::string> ReadBends(std::string_view name, std::string_view text,
                                     std::vector<SectionBend>& bends) {
  constexpr std::string_view kApart = " \t;";
  std::size_t start = text.find_first_not_of(kApart);
  while (start != std::string_view::npos) {
    const std::size_t end = std::min(text.find_first_of(kApart, start), text.size());
    if (auto problem = AddBend(name, text.substr(start, end - start), bends)) return problem;
    start = text.find_first_not_of(kApart, end);
  }
  return std::nullopt;
}

}  // namespace

namespace {

// The pattern dialog's fields kept in the application's profile for the
// next run: the builder's sheet, seams, paper and cutter change less often
// than the design. Each list's choice is kept as its item's number, taken
// back only when the list has that item.
constexpr char16_t kPatternsSection[] = u"Patterns";

struct KeptText {
  const char16_t* entry;
  CString DrawingChoices::*field;
};
constexpr KeptText kKeptTexts[] = {
    {u"sheet-thickness", &DrawingChoices::sheetThickness},
    {u"seam-allowance", &DrawingChoices::seamAllowance},
    {u"weld-gap", &DrawingChoices::weldGap},
    {u"max-sweep", &DrawingChoices::maxSweep},
    {u"bends", &DrawingChoices::bends},
    {u"paper-width", &DrawingChoices::paperWidth},
    {u"paper-height", &DrawingChoices::paperHeight},
};

struct KeptItem {
  const char16_t* entry;
  int DrawingChoices::*field;
  std::size_t items;  // how many the list has
};
const KeptItem kKeptItems[] = {
    {u"seam-at", &DrawingChoices::seamAt, std::size(kSeamPlaces)},
    {u"paper", &DrawingChoices::paper, PaperNames().size() + 1},  // and a custom size
    {u"units", &DrawingChoices::unit, std::size(kUnits)},
    {u"dxf-entities", &DrawingChoices::dxfEntities, std::size(kDxfEntities)},
    {u"cut-only", &DrawingChoices::cutOnly, 2},
    {u"open-when-saved", &DrawingChoices::openWhenSaved, 2},
};

}  // namespace

void RestoreKeptChoices() {
  DrawingChoices& choices = RunChoices();
  CWinApp* app = AfxGetApp();
  if (app == nullptr) return;
  for (const KeptText& kept : kKeptTexts) {
    const CString text = app->GetProfileString(kPatternsSection, kept.entry);
    if (!text.empty()) choices.*kept.field = text;
  }
  for (const KeptItem& kept : kKeptItems) {
    const CString text = app->GetProfileString(kPatternsSection, kept.entry);
    if (text.size() == 1 && text[0] >= u'0' && static_cast<std::size_t>(text[0] - u'0') < kept.items) {
      choices.*kept.field = text[0] - u'0';
    }
  }
}

namespace {

void KeepChoices(const DrawingChoices& choices) {
  CWinApp* app = AfxGetApp();
  if (app == nullptr) return;
  for (const KeptText& kept : kKeptTexts) {
    app->WriteProfileString(kPatternsSection, kept.entry, (choices.*kept.field).c_str());
  }
  for (const KeptItem& kept : kKeptItems) {
    const CString item(1, static_cast<char16_t>(u'0' + choices.*kept.field));
    app->WriteProfileString(kPatternsSection, kept.entry, item.c_str());
  }
}

}  // namespace

DrawingChoices& RunChoices() {
  static DrawingChoices choices = DefaultChoices();
  return choices;
}

IMPLEMENT_DYNAMIC(CPatternsDlg, CDialog)

BEGIN_MESSAGE_MAP(CPatternsDlg, CDialog)
  ON_CBN_SELCHANGE(IDC_PAPER, &CPatternsDlg::OnPaperChange)
  ON_EN_CHANGE(IDC_BENDS, &CPatternsDlg::OnBendsChange)
END_MESSAGE_MAP()

CPatternsDlg::CPatternsDlg(const ChamberDesign& design, CWnd* parent)
    : CDialog(IDD_PATTERNS, parent), design_(design), fields_(RunChoices()) {}

void CPatternsDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, IDC_PAPER, paperList_);
  DDX_Control(pDX, IDC_UNITS, unitList_);
  DDX_Control(pDX, IDC_SEAM_AT, seamList_);
  DDX_Control(pDX, IDC_DXF_ENTITIES, dxfList_);
  DDX_Text(pDX, IDC_SHEET_THICKNESS, fields_.sheetThickness);
  DDX_Text(pDX, IDC_SEAM_ALLOWANCE, fields_.seamAllowance);
  DDX_Text(pDX, IDC_WELD_GAP, fields_.weldGap);
  DDX_Text(pDX, IDC_MAX_SWEEP, fields_.maxSweep);
  DDX_Text(pDX, IDC_BENDS, fields_.bends);
  DDX_CBIndex(pDX, IDC_SEAM_AT, fields_.seamAt);
  DDX_CBIndex(pDX, IDC_PAPER, fields_.paper);
  DDX_Text(pDX, IDC_PAPER_WIDTH, fields_.paperWidth);
  DDX_Text(pDX, IDC_PAPER_HEIGHT, fields_.paperHeight);
  DDX_CBIndex(pDX, IDC_UNITS, fields_.unit);
  DDX_CBIndex(pDX, IDC_DXF_ENTITIES, fields_.dxfEntities);
  DDX_Check(pDX, IDC_CUT_ONLY, fields_.cutOnly);
  DDX_Check(pDX, IDC_OPEN_WHEN_SAVED, fields_.openWhenSaved);
}

BOOL CPatternsDlg::OnInitDialog() {
  // The lists are filled before the exchange selects in them.
  for (std::string_view name : PaperNames()) {
    SendDlgItemMessage(IDC_PAPER, CB_ADDSTRING, 0,
                       reinterpret_cast<LPARAM>(ListItem(name).c_str()));
  }
  SendDlgItemMessage(IDC_PAPER, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kCustomPaper));
  for (LengthUnit unit : kUnits) {
    SendDlgItemMessage(IDC_UNITS, CB_ADDSTRING, 0,
                       reinterpret_cast<LPARAM>(WidenAscii(UnitSymbol(unit)).c_str()));
  }
  for (SeamPlace place : kSeamPlaces) {
    SendDlgItemMessage(IDC_SEAM_AT, CB_ADDSTRING, 0,
                       reinterpret_cast<LPARAM>(ListItem(SeamPlaceName(place)).c_str()));
  }
  for (const char16_t* item : kDxfEntityItems) {
    SendDlgItemMessage(IDC_DXF_ENTITIES, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  }
  CDialog::OnInitDialog();
  SetToolTips();
  EnableCustomSize();
  EnableSeamPlace();
  return TRUE;
}

void CPatternsDlg::SetToolTips() {
  SetToolTipText(GetDlgItem(IDC_SHEET_THICKNESS)->m_hWnd,
                 (RangeTip("sheet-thickness") +
                  u": the diameters are inner diameters and the patterns are developed on the "
                  u"sheet's mid-surface")
                     .c_str());
  SetToolTipText(GetDlgItem(IDC_SEAM_ALLOWANCE)->m_hWnd,
                 (RangeTip("seam-allowance") +
                  u": a strip along one straight edge of every piece; not with a weld gap")
                     .c_str());
  SetToolTipText(GetDlgItem(IDC_WELD_GAP)->m_hWnd,
                 (RangeTip("weld-gap") + u": the gap a butt seam leaves open; not with a seam "
                                         u"allowance")
                     .c_str());
  SetToolTipText(GetDlgItem(IDC_MAX_SWEEP)->m_hWnd,
                 (RangeTip("max-sweep") + u": a cone sweeping more is cut into equal pieces")
                     .c_str());
  SetToolTipText(GetDlgItem(IDC_PAPER)->m_hWnd, u"The paper a PDF is printed on");
  SetToolTipText(GetDlgItem(IDC_PAPER_WIDTH)->m_hWnd, u"mm, 150 to 5080");
  SetToolTipText(GetDlgItem(IDC_PAPER_HEIGHT)->m_hWnd, u"mm, 150 to 5080");
  SetToolTipText(GetDlgItem(IDC_UNITS)->m_hWnd,
                 u"The unit of the figures written on the drawing; it stays at true size");
  SetToolTipText(GetDlgItem(IDC_BENDS)->m_hWnd,
                 u"SECTION=ANGLE/SEGMENTS[@ROLL], several apart by spaces: SECTION header, "
                 u"diffuser-cone-1, -2 or -3, belly, baffle-cone or stinger; ANGLE degrees, "
                 u"more than 0 to 180; SEGMENTS 2 to 36; ROLL degrees about the axis against "
                 u"the bend before");
  SetToolTipText(GetDlgItem(IDC_SEAM_AT)->m_hWnd,
                 u"Where the seam lies on every bent segment");
  SetToolTipText(GetDlgItem(IDC_DXF_ENTITIES)->m_hWnd,
                 u"How a DXF holds each outline: one polyline with arcs, or separate lines "
                 u"and arcs for cutters that read no polylines");
}

void CPatternsDlg::OnPaperChange() { EnableCustomSize(); }

void CPatternsDlg::OnBendsChange() { EnableSeamPlace(); }

void CPatternsDlg::EnableSeamPlace() {
  CString bends;
  if (CWnd* edit = GetDlgItem(IDC_BENDS)) edit->GetWindowText(bends);
  const BOOL any = bends.find_first_not_of(u" \t;") != CString::npos ? TRUE : FALSE;
  if (CWnd* seams = GetDlgItem(IDC_SEAM_AT)) seams->EnableWindow(any);
}

void CPatternsDlg::EnableCustomSize() {
  const BOOL custom = paperList_.GetCurSel() == paperList_.GetCount() - 1 ? TRUE : FALSE;
  if (CWnd* width = GetDlgItem(IDC_PAPER_WIDTH)) width->EnableWindow(custom);
  if (CWnd* height = GetDlgItem(IDC_PAPER_HEIGHT)) height->EnableWindow(custom);
}

BOOL CPatternsDlg::Refuse(const std::string& problem, int id) {
  AfxMessageBox(FromUtf8(problem).c_str(), MB_OK);
  if (CWnd* field = GetDlgItem(id)) {
    field->SetFocus();
    field->SendMessage(EM_SETSEL, 0, -1);
  }
  return FALSE;
}

BOOL CPatternsDlg::ReadFields(DrawingOptions& options) {
  if (auto problem = ReadSheetThickness(Label("sheet-thickness"), ToUtf8(fields_.sheetThickness),
                                        options.sheetThickness)) {
    return Refuse(*problem, IDC_SHEET_THICKNESS);
  }
  if (auto problem = ReadSeamAllowance(Label("seam-allowance"), ToUtf8(fields_.seamAllowance),
                                       options.pieces.seamAllowance)) {
    return Refuse(*problem, IDC_SEAM_ALLOWANCE);
  }
  if (auto problem = ReadWeldGap(Label("weld-gap"), ToUtf8(fields_.weldGap),
                                 options.pieces.weldGap)) {
    return Refuse(*problem, IDC_WELD_GAP);
  }
  // The options that cannot go together are named before any file is asked for.
  if (auto problem = PiecePairingProblem(options.pieces, FormLabel)) {
    return Refuse(*problem, IDC_WELD_GAP);
  }
  if (auto problem =
          ReadMaxSweep(Label("max-sweep"), ToUtf8(fields_.maxSweep), options.pieces.maxSweep)) {
    return Refuse(*problem, IDC_MAX_SWEEP);
  }
  if (auto problem = ReadBends("Bends", ToUtf8(fields_.bends), options.bends.bends)) {
    return Refuse(*problem, IDC_BENDS);
  }
  options.bends.seam = ItemOf(kSeamPlaces, fields_.seamAt);
  if (!options.bends.bends.empty()) {
    // A bend this design cannot take is named while it can be mended.
    const ChamberDevelopment development = DevelopChamber(design_, options.sheetThickness);
    if (development.MissingPatterns().empty()) {
      const ChamberBends bent = BendChamber(development, options.bends);
      if (!bent.refusal.empty()) return Refuse(bent.refusal, IDC_BENDS);
    }
  }
  if (options.pieces.weldGap > 0.0) {
    // So is a gap this design's pieces cannot take.
    const ChamberDevelopment development = DevelopChamber(design_, options.sheetThickness);
    if (development.MissingPatterns().empty()) {
      if (const std::string problem = PieceOptionsProblem(development, options.pieces);
          !problem.empty()) {
        return Refuse(Label("weld-gap") + ": " + problem, IDC_WELD_GAP);
      }
    }
  }
  const std::vector<std::string_view> papers = PaperNames();
  if (fields_.paper >= 0 && static_cast<std::size_t>(fields_.paper) < papers.size()) {
    options.paper = *FindPaper(papers[static_cast<std::size_t>(fields_.paper)]);
  } else if (auto problem = ReadPaper(
                 "Paper", ToUtf8(fields_.paperWidth) + "x" + ToUtf8(fields_.paperHeight),
                 options.paper)) {
    return Refuse(*problem, IDC_PAPER_WIDTH);
  }
  options.unit = ItemOf(kUnits, fields_.unit);
  options.dxfEntities = ItemOf(kDxfEntities, fields_.dxfEntities);
  options.cutOnly = fields_.cutOnly == BST_CHECKED;
  return TRUE;
}

void CPatternsDlg::OnOK() {
  UpdateData(TRUE);
  DrawingOptions options;
  if (!ReadFields(options)) return;
  options_ = options;
  // Only this dialog's fields are kept; the sweep's stay as they were.
  DrawingChoices kept = RunChoices();
  kept.sheetThickness = fields_.sheetThickness;
  kept.seamAllowance = fields_.seamAllowance;
  kept.weldGap = fields_.weldGap;
  kept.maxSweep = fields_.maxSweep;
  kept.bends = fields_.bends;
  kept.seamAt = fields_.seamAt;
  kept.paper = fields_.paper;
  kept.paperWidth = fields_.paperWidth;
  kept.paperHeight = fields_.paperHeight;
  kept.unit = fields_.unit;
  kept.dxfEntities = fields_.dxfEntities;
  kept.cutOnly = fields_.cutOnly;
  kept.openWhenSaved = fields_.openWhenSaved;
  RunChoices() = kept;
  KeepChoices(kept);
  EndDialog(IDOK);
}
