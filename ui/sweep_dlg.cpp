// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/sweep_dlg.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "report/number_reading.h"
#include "res/resource_ids.h"
#include "ui/drawing_files.h"
#include "ui/field_text.h"
#include "ui/form_fields.h"

IMPLEMENT_DYNAMIC(CSweepDlg, CDialog)

BEGIN_MESSAGE_MAP(CSweepDlg, CDialog)
  ON_CBN_SELCHANGE(IDC_SWEEP_INPUT, &CSweepDlg::OnInputChange)
END_MESSAGE_MAP()

CSweepDlg::CSweepDlg(const ChamberDesign& design, CWnd* parent)
    : CDialog(IDD_SWEEP, parent), design_(design), fields_(RunChoices()) {}

namespace {

const FormField& ChosenInput(int index) {
  return index >= 0 && static_cast<std::size_t>(index) < kFormFields.size()
             ? kFormFields[static_cast<std::size_t>(index)]
             : kFormFields[0];
}

}  // namespace

void CSweepDlg::ShowInput(bool range) {
  const FormField& input = ChosenInput(fields_.sweepInput);
  for (const int id : {IDC_SWEEP_FROM_UNIT, IDC_SWEEP_TO_UNIT, IDC_SWEEP_STEP_UNIT}) {
    if (CWnd* unit = GetDlgItem(id)) unit->SetWindowText(input.unit);
  }
  if (!range) return;
  const SweepRange around = DefaultSweepRange(design_, DesignInputOf(input));
  fields_.sweepFrom = ShortestNumberText(around.from);
  fields_.sweepTo = ShortestNumberText(around.to);
  fields_.sweepStep = ShortestNumberText(around.step);
  for (const auto& [id, text] : {std::pair{IDC_SWEEP_FROM, &fields_.sweepFrom},
                                 std::pair{IDC_SWEEP_TO, &fields_.sweepTo},
                                 std::pair{IDC_SWEEP_STEP, &fields_.sweepStep}}) {
    if (CWnd* field = GetDlgItem(id)) field->SetWindowText(text->c_str());
  }
}

void CSweepDlg::OnInputChange() {
  if (CWnd* list = GetDlgItem(IDC_SWEEP_INPUT)) {
    fields_.sweepInput = static_cast<int>(list->SendMessage(CB_GETCURSEL, 0, 0));
  }
  ShowInput(true);
}

void CSweepDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_CBIndex(pDX, IDC_SWEEP_INPUT, fields_.sweepInput);
  DDX_Text(pDX, IDC_SWEEP_FROM, fields_.sweepFrom);
  DDX_Text(pDX, IDC_SWEEP_TO, fields_.sweepTo);
  DDX_Text(pDX, IDC_SWEEP_STEP, fields_.sweepStep);
  DDX_Check(pDX, IDC_OPEN_WHEN_SAVED, fields_.openWhenSaved);
}

BOOL CSweepDlg::OnInitDialog() {
  for (const FormField& input : kFormFields) {
    SendDlgItemMessage(IDC_SWEEP_INPUT, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(input.label));
  }
  CDialog::OnInitDialog();
  SetToolTipText(GetDlgItem(IDC_SWEEP_INPUT)->m_hWnd,
                 u"The input the chart runs over; the others keep their values on the form");
  SetToolTipText(GetDlgItem(IDC_SWEEP_FROM)->m_hWnd, u"The first value, in the input's unit");
  SetToolTipText(GetDlgItem(IDC_SWEEP_TO)->m_hWnd, u"The last value, in the input's unit");
  SetToolTipText(GetDlgItem(IDC_SWEEP_STEP)->m_hWnd,
                 u"From one value to the next; at most 10000 values");
  // No range taken yet in this run: one around the design's own value.
  ShowInput(fields_.sweepFrom.empty());
  return TRUE;
}

void CSweepDlg::OnOK() {
  UpdateData(TRUE);
  const FormField& input = ChosenInput(fields_.sweepInput);
  const std::array<std::pair<const CString*, int>, 3> texts = {{
      {&fields_.sweepFrom, IDC_SWEEP_FROM},
      {&fields_.sweepTo, IDC_SWEEP_TO},
      {&fields_.sweepStep, IDC_SWEEP_STEP},
  }};
  const std::array<const char*, 3> names = {"From", "To", "Step"};
  std::array<double, 3> numbers{};
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::string text = ToUtf8(*texts[i].first);
    const NumberReading number = ReadNumber(text);
    if (number.status != NumberReading::kNumber) {
      AfxMessageBox(FromUtf8(NumberProblem(names[i], text, number.status)).c_str(), MB_OK);
      if (CWnd* field = GetDlgItem(texts[i].second)) field->SetFocus();
      return;
    }
    numbers[i] = number.value;
  }
  const SweepRange range{&DesignInputOf(input), numbers[0], numbers[1], numbers[2]};
  std::vector<double> values;
  if (std::optional<std::string> refused = SweepValues(range, values)) {
    AfxMessageBox(FromUtf8(*refused).c_str(), MB_OK);
    if (CWnd* field = GetDlgItem(IDC_SWEEP_STEP)) field->SetFocus();
    return;
  }
  if (std::optional<std::string> empty = MostlyOutsideDomain(design_, *range.input, values)) {
    AfxMessageBox(FromUtf8(*empty).c_str(), MB_OK);
    if (CWnd* field = GetDlgItem(IDC_SWEEP_FROM)) field->SetFocus();
    return;
  }
  range_ = range;
  DrawingChoices& kept = RunChoices();
  kept.sweepInput = fields_.sweepInput;
  kept.sweepFrom = fields_.sweepFrom;
  kept.sweepTo = fields_.sweepTo;
  kept.sweepStep = fields_.sweepStep;
  kept.openWhenSaved = fields_.openWhenSaved;
  EndDialog(IDOK);
}
