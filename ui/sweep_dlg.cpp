// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/sweep_dlg.h"

#include <array>
#include <string>
#include <vector>

#include "report/number_reading.h"
#include "res/resource_ids.h"
#include "ui/drawing_files.h"
#include "ui/form_fields.h"

IMPLEMENT_DYNAMIC(CSweepDlg, CDialog)

BEGIN_MESSAGE_MAP(CSweepDlg, CDialog)
END_MESSAGE_MAP()

CSweepDlg::CSweepDlg(CWnd* parent) : CDialog(IDD_SWEEP, parent), fields_(RunChoices()) {}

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
  return TRUE;
}

void CSweepDlg::OnOK() {
  UpdateData(TRUE);
  const std::size_t index =
      fields_.sweepInput >= 0 && static_cast<std::size_t>(fields_.sweepInput) < kFormFields.size()
          ? static_cast<std::size_t>(fields_.sweepInput)
          : 0;
  const FormField& input = kFormFields[index];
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
  range_ = range;
  DrawingChoices& kept = RunChoices();
  kept.sweepInput = fields_.sweepInput;
  kept.sweepFrom = fields_.sweepFrom;
  kept.sweepTo = fields_.sweepTo;
  kept.sweepStep = fields_.sweepStep;
  kept.openWhenSaved = fields_.openWhenSaved;
  EndDialog(IDOK);
}
