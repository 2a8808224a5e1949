// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/zel_dlg.h"

#include <algorithm>
#include <array>
#include <string>

#include "calc/compute_chamber.h"
#include "calc/design_inputs.h"
#include "report/format_value.h"
#include "report/parameter_report.h"
#include "res/resource_ids.h"
#include "ui/apply_template_layout.h"
#include "ui/apropos.h"
#include "ui/field_text.h"
#include "ui/form_fields.h"
#include "ui/output_dlg.h"

namespace {

// The eight inputs in screen order, top to bottom, with the labels the form
// shows beside them.
struct FormInput {
  int id;
  const char16_t* label;
  CEdit CzelDlg::*edit;
  double ChamberDesign::*field;
};

}  // namespace

CzelDlg::CzelDlg(CWnd* parent)
    : CDialog(IDD_ZEL_DIALOG, parent),
      formIcon(LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(IDR_MAINFRAME))) {}

BEGIN_MESSAGE_MAP(CzelDlg, CDialog)
  ON_WM_SIZE()
  ON_BN_CLICKED(IDC_APROPOS, &CzelDlg::OnAbout)
  ON_BN_CLICKED(IDC_COMPUTE, &CzelDlg::OnCompute)
  ON_BN_CLICKED(IDC_SHOW, &CzelDlg::OnShow)
  ON_EN_CHANGE(IDC_DISPLACEMENT, &CzelDlg::OnChangeDisplacement)
  ON_EN_CHANGE(IDC_EXHAUST_DURATION, &CzelDlg::OnChangeExhaustDuration)
  ON_EN_CHANGE(IDC_PORT_WIDTH, &CzelDlg::OnChangePortWidth)
  ON_EN_CHANGE(IDC_PORT_HEIGHT, &CzelDlg::OnChangePortHeight)
  ON_EN_CHANGE(IDC_EXHAUST_IN_CYLINDER, &CzelDlg::OnChangeExhaustInCylinder)
  ON_EN_CHANGE(IDC_RPM, &CzelDlg::OnChangeRpm)
  ON_EN_CHANGE(IDC_POWER, &CzelDlg::OnChangePower)
  ON_EN_CHANGE(IDC_HORN_COEFFICIENT, &CzelDlg::OnChangeHornCoefficient)
  ON_BN_CLICKED(IDC_SAVE, &CzelDlg::OnSave)
END_MESSAGE_MAP()

void CzelDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, IDC_DISPLACEMENT, displacementEdit);
  DDX_Control(pDX, IDC_RPM, rpmEdit);
  DDX_Control(pDX, IDC_POWER, powerEdit);
  DDX_Control(pDX, IDC_EXHAUST_IN_CYLINDER, exhaustInCylinderEdit);
  DDX_Control(pDX, IDC_PORT_WIDTH, portWidthEdit);
  DDX_Control(pDX, IDC_PORT_HEIGHT, portHeightEdit);
  DDX_Control(pDX, IDC_EXHAUST_DURATION, exhaustDurationEdit);
  DDX_Control(pDX, IDC_HORN_COEFFICIENT, hornCoefficientEdit);
}

BOOL CzelDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(formIcon));
  SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(formIcon));
  for (const int id : {IDC_SHOW, IDC_SAVE}) {
    if (CWnd* button = GetDlgItem(id)) button->EnableWindow(FALSE);
  }
  DisplayInputs();
  // The labels give no unit: each input's tip does, with what it accepts.
  for (const FormField& field : kFormFields) SetToolTipText(::GetDlgItem(m_hWnd, field.id), field.tip);
  return TRUE;
}

double CzelDlg::ParseFieldText(const CEdit& edit) {
  // The whole line counts, however long: ask for its length first and give
  // the copy room for all of it.
  const int length = edit.LineLength(0);
  if (length <= 0) return 0.0;
  std::u16string line(static_cast<std::size_t>(length), u' ');
  const int copied = edit.GetLine(0, line.data(), length);
  line.resize(static_cast<std::size_t>(std::clamp(copied, 0, length)));
  return ParseLeadingNumber(line);
}

void CzelDlg::DisplayInputs() {
  // Record order, not screen order: height before width, power before speed.
  const std::array<std::pair<CEdit CzelDlg::*, double ChamberDesign::*>, 8> inputs{{
      {&CzelDlg::displacementEdit, &ChamberDesign::displacement},
      {&CzelDlg::exhaustDurationEdit, &ChamberDesign::exhaustDuration},
      {&CzelDlg::portHeightEdit, &ChamberDesign::portHeight},
      {&CzelDlg::portWidthEdit, &ChamberDesign::portWidth},
      {&CzelDlg::exhaustInCylinderEdit, &ChamberDesign::exhaustInCylinder},
      {&CzelDlg::powerEdit, &ChamberDesign::power},
      {&CzelDlg::rpmEdit, &ChamberDesign::rpm},
      {&CzelDlg::hornCoefficientEdit, &ChamberDesign::hornCoefficient},
  }};
  for (const auto& [edit, field] : inputs) {
    (this->*edit).SetWindowText(WidenAscii(FormatValue(record_.*field)).c_str());
  }
}

void CzelDlg::StoreInput(const CEdit& edit, double& field) {
  field = ParseFieldText(edit);
  // The redisplay of Compute writes back what the computation used; only
  // a change of the user's counts.
  if (redisplaying_ || record_.computed == 0) return;
  stale_ = InputsUsed() != inputsUsed_;
  UpdateCommands();
}

std::array<double, 8> CzelDlg::InputsUsed() const {
  return {record_.displacement, record_.exhaustDuration, record_.portHeight,
          record_.portWidth,    record_.exhaustInCylinder, record_.power,
          record_.rpm,          record_.hornCoefficient};
}

void CzelDlg::UpdateCommands() {
  const bool current = record_.computed != 0 && !stale_;
  if (CWnd* show = GetDlgItem(IDC_SHOW)) show->EnableWindow(current ? TRUE : FALSE);
  if (CWnd* save = GetDlgItem(IDC_SAVE)) save->EnableWindow(current && saveable_ ? TRUE : FALSE);
}

bool CzelDlg::CheckFieldTexts() {
  static constexpr FormInput kScreenOrder[] = {
      {IDC_DISPLACEMENT, u"Displacement", &CzelDlg::displacementEdit,
       &ChamberDesign::displacement},
      {IDC_EXHAUST_DURATION, u"Exhaust duration", &CzelDlg::exhaustDurationEdit,
       &ChamberDesign::exhaustDuration},
      {IDC_PORT_WIDTH, u"Exhaut port width", &CzelDlg::portWidthEdit, &ChamberDesign::portWidth},
      {IDC_PORT_HEIGHT, u"Exhaust port height", &CzelDlg::portHeightEdit,
       &ChamberDesign::portHeight},
      {IDC_EXHAUST_IN_CYLINDER, u"Exhaust in cylinder", &CzelDlg::exhaustInCylinderEdit,
       &ChamberDesign::exhaustInCylinder},
      {IDC_RPM, u"Engine RPM", &CzelDlg::rpmEdit, &ChamberDesign::rpm},
      {IDC_POWER, u"Desired power", &CzelDlg::powerEdit, &ChamberDesign::power},
      {IDC_HORN_COEFFICIENT, u"Horn coefficient", &CzelDlg::hornCoefficientEdit,
       &ChamberDesign::hornCoefficient},
  };
  for (const FormInput& input : kScreenOrder) {
    CEdit& edit = this->*input.edit;
    if (edit.m_hWnd == nullptr) continue;
    CString text;
    edit.GetWindowText(text);
    if (ParseWholeNumber(text)) continue;
    AfxMessageBox(NotANumberMessage(input.label, text).c_str(), MB_OK);
    edit.SetFocus();
    edit.SetSel(0, -1);
    return false;
  }
  return true;
}

void CzelDlg::OnSize(UINT, int, int) {
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  const UINT templateId = height > width ? IDD_ZEL_DIALOG : IDD_ZEL_DIALOG_WIDE;
  ApplyTemplateLayout(AfxGetResourceHandle(), m_hWnd, templateId);
}

void CzelDlg::OnAbout() {
  CApropos about;
  about.DoModal();
}

void CzelDlg::OnCompute() {
  // A text that is not wholly a number ("12,5") and inputs outside the
  // model's domain, which would only give infinities and NaN, are refused
  // with a message that names the input, and nothing changes.
  if (!CheckFieldTexts()) return;
  if (const auto refusal = ValidateDesignInputs(record_)) {
    AfxMessageBox(WidenAscii(*refusal).c_str(), MB_OK);
    return;
  }
  ComputeChamber(record_);
  // New results from other inputs must be looked at again before they can
  // be saved.
  if (stale_) saveable_ = false;
  redisplaying_ = true;
  DisplayInputs();
  redisplaying_ = false;
  inputsUsed_ = InputsUsed();
  stale_ = false;
  UpdateCommands();
}

void CzelDlg::OnShow() {
  // Results of other inputs than those on the form are not shown.
  if (record_.computed == 0 || stale_) {
    AfxMessageBox(u"Hits Compute first", MB_OK);
    return;
  }
  COutputDlg output;
  output.CopyFigures(record_);
  if (output.DoModal() == IDOK) {
    saveable_ = true;
    UpdateCommands();
  } else {
    AfxMessageBox(u"New Computation", MB_OK);
  }
}

void CzelDlg::OnSave() {
  // Only results of the inputs on the form, looked at with OK, are saved.
  if (record_.computed == 0 || stale_ || !saveable_) return;
  CFileDialog dialog(FALSE, u".txt", nullptr, 0, u"Pipe Parameters (*.txt)|*.txt||", nullptr);
  if (dialog.DoModal() != IDOK) return;
  const CString path = dialog.GetPathName();
  if (path.empty()) return;
  if (!WriteParameterReport(record_, path)) AfxMessageBox(u"Error on file save", MB_OK);
}

void CzelDlg::OnChangeDisplacement() { StoreInput(displacementEdit, record_.displacement); }
void CzelDlg::OnChangeExhaustDuration() {
  StoreInput(exhaustDurationEdit, record_.exhaustDuration);
}
void CzelDlg::OnChangePortWidth() { StoreInput(portWidthEdit, record_.portWidth); }
void CzelDlg::OnChangePortHeight() { StoreInput(portHeightEdit, record_.portHeight); }
void CzelDlg::OnChangeExhaustInCylinder() {
  StoreInput(exhaustInCylinderEdit, record_.exhaustInCylinder);
}
void CzelDlg::OnChangeRpm() { StoreInput(rpmEdit, record_.rpm); }
void CzelDlg::OnChangePower() { StoreInput(powerEdit, record_.power); }
void CzelDlg::OnChangeHornCoefficient() {
  StoreInput(hornCoefficientEdit, record_.hornCoefficient);
}
