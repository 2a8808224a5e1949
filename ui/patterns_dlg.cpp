// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/patterns_dlg.h"

#include <charconv>
#include <iterator>
#include <string>

#include "report/piece_option_reading.h"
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
  choices.maxSweep = NumberText(defaults.pieces.maxSweep);
  choices.paperWidth = NumberText(defaults.paper.width);
  choices.paperHeight = NumberText(defaults.paper.height);
  // tubrix-draw --help's example of a sweep.
  choices.sweepInput = 5;  // Engine RPM
  choices.sweepFrom = u"8000";
  choices.sweepTo = u"13000";
  choices.sweepStep = u"250";
  return choices;
}

// The paper list: tubrix-draw's names, as a person writes them ("A4",
// "Letter"), then a custom size.
CString PaperItem(std::string_view name) {
  CString item = WidenAscii(name);
  if (!item.empty() && item[0] >= u'a' && item[0] <= u'z') {
    item[0] = static_cast<char16_t>(item[0] - u'a' + u'A');
  }
  return item;
}

constexpr char16_t kCustomPaper[] = u"Custom size";
constexpr LengthUnit kUnits[] = {LengthUnit::kMillimetre, LengthUnit::kInch};

}  // namespace

DrawingChoices& RunChoices() {
  static DrawingChoices choices = DefaultChoices();
  return choices;
}

IMPLEMENT_DYNAMIC(CPatternsDlg, CDialog)

BEGIN_MESSAGE_MAP(CPatternsDlg, CDialog)
  ON_CBN_SELCHANGE(IDC_PAPER, &CPatternsDlg::OnPaperChange)
END_MESSAGE_MAP()

CPatternsDlg::CPatternsDlg(CWnd* parent) : CDialog(IDD_PATTERNS, parent), fields_(RunChoices()) {}

void CPatternsDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, IDC_PAPER, paperList_);
  DDX_Control(pDX, IDC_UNITS, unitList_);
  DDX_Text(pDX, IDC_SHEET_THICKNESS, fields_.sheetThickness);
  DDX_Text(pDX, IDC_SEAM_ALLOWANCE, fields_.seamAllowance);
  DDX_Text(pDX, IDC_MAX_SWEEP, fields_.maxSweep);
  DDX_CBIndex(pDX, IDC_PAPER, fields_.paper);
  DDX_Text(pDX, IDC_PAPER_WIDTH, fields_.paperWidth);
  DDX_Text(pDX, IDC_PAPER_HEIGHT, fields_.paperHeight);
  DDX_CBIndex(pDX, IDC_UNITS, fields_.unit);
  DDX_Check(pDX, IDC_CUT_ONLY, fields_.cutOnly);
  DDX_Check(pDX, IDC_OPEN_WHEN_SAVED, fields_.openWhenSaved);
}

BOOL CPatternsDlg::OnInitDialog() {
  // The lists are filled before the exchange selects in them.
  for (std::string_view name : PaperNames()) {
    SendDlgItemMessage(IDC_PAPER, CB_ADDSTRING, 0,
                       reinterpret_cast<LPARAM>(PaperItem(name).c_str()));
  }
  SendDlgItemMessage(IDC_PAPER, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kCustomPaper));
  for (LengthUnit unit : kUnits) {
    SendDlgItemMessage(IDC_UNITS, CB_ADDSTRING, 0,
                       reinterpret_cast<LPARAM>(WidenAscii(UnitSymbol(unit)).c_str()));
  }
  CDialog::OnInitDialog();
  SetToolTipText(GetDlgItem(IDC_SHEET_THICKNESS)->m_hWnd,
                 u"mm, 0 or more: the diameters are inner diameters and the patterns are "
                 u"developed on the sheet's mid-surface");
  SetToolTipText(GetDlgItem(IDC_SEAM_ALLOWANCE)->m_hWnd,
                 u"mm, 0 or more: a strip along one straight edge of every piece");
  SetToolTipText(GetDlgItem(IDC_MAX_SWEEP)->m_hWnd,
                 u"degrees, 1 to 360: a cone sweeping more is cut into equal pieces");
  SetToolTipText(GetDlgItem(IDC_PAPER)->m_hWnd, u"The paper a PDF is printed on");
  SetToolTipText(GetDlgItem(IDC_PAPER_WIDTH)->m_hWnd, u"mm, 150 to 5080");
  SetToolTipText(GetDlgItem(IDC_PAPER_HEIGHT)->m_hWnd, u"mm, 150 to 5080");
  SetToolTipText(GetDlgItem(IDC_UNITS)->m_hWnd,
                 u"The unit of the figures written on the drawing; it stays at true size");
  EnableCustomSize();
  return TRUE;
}

void CPatternsDlg::OnPaperChange() { EnableCustomSize(); }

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

void CPatternsDlg::OnOK() {
  UpdateData(TRUE);
  DrawingOptions options;
  if (auto problem = ReadSheetThickness("Sheet thickness", ToUtf8(fields_.sheetThickness),
                                        options.sheetThickness)) {
    Refuse(*problem, IDC_SHEET_THICKNESS);
    return;
  }
  if (auto problem = ReadSeamAllowance("Seam allowance", ToUtf8(fields_.seamAllowance),
                                       options.pieces.seamAllowance)) {
    Refuse(*problem, IDC_SEAM_ALLOWANCE);
    return;
  }
  if (auto problem =
          ReadMaxSweep("Largest sweep", ToUtf8(fields_.maxSweep), options.pieces.maxSweep)) {
    Refuse(*problem, IDC_MAX_SWEEP);
    return;
  }
  const std::vector<std::string_view> papers = PaperNames();
  if (fields_.paper >= 0 && static_cast<std::size_t>(fields_.paper) < papers.size()) {
    options.paper = *FindPaper(papers[static_cast<std::size_t>(fields_.paper)]);
  } else if (auto problem = ReadPaper(
                 "Paper", ToUtf8(fields_.paperWidth) + "x" + ToUtf8(fields_.paperHeight),
                 options.paper)) {
    Refuse(*problem, IDC_PAPER_WIDTH);
    return;
  }
  options.unit = fields_.unit == 1 ? LengthUnit::kInch : LengthUnit::kMillimetre;
  options.cutOnly = fields_.cutOnly == BST_CHECKED;
  options_ = options;
  // Only this dialog's fields are kept; the sweep's stay as they were.
  DrawingChoices kept = RunChoices();
  kept.sheetThickness = fields_.sheetThickness;
  kept.seamAllowance = fields_.seamAllowance;
  kept.maxSweep = fields_.maxSweep;
  kept.paper = fields_.paper;
  kept.paperWidth = fields_.paperWidth;
  kept.paperHeight = fields_.paperHeight;
  kept.unit = fields_.unit;
  kept.cutOnly = fields_.cutOnly;
  kept.openWhenSaved = fields_.openWhenSaved;
  RunChoices() = kept;
  EndDialog(IDOK);
}
