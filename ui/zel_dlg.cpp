// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/zel_dlg.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/compute_chamber.h"
#include "calc/design_findings.h"
#include "calc/design_inputs.h"
#include "options/option_rules.h"
#include "report/format_value.h"
#include "report/parameter_report.h"
#include "res/resource_ids.h"
#include "ui/apply_template_layout.h"
#include "ui/apropos.h"
#include "ui/field_text.h"
#include "ui/form_fields.h"
#include "ui/output_dlg.h"
#include "ui/save_as_dlg.h"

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
  RestoreInputs();
  if (!openAtStart_.empty()) OpenReport(openAtStart_);
  // The labels give no unit: each input's tip does, with what it accepts.
  for (const FormField& field : kFormFields) SetToolTipText(::GetDlgItem(m_hWnd, field.id), field.tip);
  NameFieldsForScreenReaders();
  // The first input takes the keys, its text selected, so that typing
  // replaces it at once; FALSE: the focus is set here.
  if (displacementEdit.m_hWnd != nullptr) {
    displacementEdit.SetFocus();
    displacementEdit.SetSel(0, -1);
    return FALSE;
  }
  return TRUE;
}

void CzelDlg::OnOK() {
  RememberInputs();
  CDialog::OnOK();
}

void CzelDlg::OnCancel() {
  RememberInputs();
  CDialog::OnCancel();
}

namespace {

constexpr char16_t kDesignSection[] = u"Design";

std::u16string EntryName(const FormField& field) {
  const std::string_view option = field.option;
  return std::u16string(option.begin(), option.end());
}

}  // namespace

void CzelDlg::RememberInputs() {
  CWinApp* app = AfxGetApp();
  if (app == nullptr || m_hWnd == nullptr) return;
  for (const FormField& field : kFormFields) {
    CString text;
    if (CWnd* edit = GetDlgItem(field.id)) edit->GetWindowText(text);
    // Kept as well as the user's configuration folder allows; a run
    // without one starts from the defaults next time.
    app->WriteProfileString(kDesignSection, EntryName(field).c_str(), text.c_str());
  }
}

void CzelDlg::RestoreInputs() {
  CWinApp* app = AfxGetApp();
  if (app == nullptr) return;
  for (const FormField& field : kFormFields) {
    const CString text = app->GetProfileString(kDesignSection, EntryName(field).c_str());
    CWnd* edit = GetDlgItem(field.id);
    // Each write stores its number through EN_CHANGE, as typing does.
    if (!text.empty() && edit != nullptr) edit->SetWindowText(text.c_str());
  }
}

namespace {

// The most a report can take: 26 lines of the widest figures.
constexpr std::uintmax_t kLargestReport = 26 * 400;

// The report's bytes, or the reason they cannot be had.
std::optional<std::string> ReadReportFile(const std::filesystem::path& path, std::string& why) {
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) {
    why = "it is a folder";
    return std::nullopt;
  }
  errno = 0;
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    why = std::strerror(errno != 0 ? errno : EIO);
    return std::nullopt;
  }
  std::string bytes;
  bytes.resize(kLargestReport + 1);
  file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(file.gcount()));
  if (file.bad()) {
    why = "it cannot be read";
    return std::nullopt;
  }
  if (bytes.size() > kLargestReport) {
    why = "it is larger than any report";
    return std::nullopt;
  }
  return bytes;
}

}  // namespace

void CzelDlg::OpenReport(const CString& path) {
  std::filesystem::path file;
  try {
    file = std::filesystem::path(path);
  } catch (const std::exception&) {
    AfxMessageBox(u"This file name cannot be opened.", MB_OK);
    return;
  }
  const std::u16string name = u"\"" + path + u"\"";
  std::string why;
  const std::optional<std::string> bytes = ReadReportFile(file, why);
  ChamberDesign opened = record_;
  std::optional<std::string> problem;
  if (bytes) problem = ReadParameterReport(*bytes, opened);
  if (!bytes || problem) {
    const std::string reason = bytes ? "it is not a Tubrix report: " + *problem : why;
    AfxMessageBox((u"Cannot open " + name + u": " + Utf16FromUtf8(reason)).c_str(), MB_OK);
    return;
  }
  for (const FormField& field : kFormFields) {
    const DesignInput& input = DesignInputOf(field);
    record_.*input.member = opened.*input.member;
  }
  DisplayInputs();
}

void CzelDlg::NameFieldsForScreenReaders() {
  // The form's labels follow its edits in the template, so the
  // accessibility layer cannot pair them itself: each edit is named by its
  // label and unit, and the label is tied to it.
  for (const FormField& field : kFormFields) {
    const HWND edit = ::GetDlgItem(m_hWnd, field.id);
    ::SetAccessibleName(edit, AccessibleFieldName(field).c_str());
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
      TCHAR text[64] = {};
      if (::GetDlgCtrlID(child) != 0xFFFF || ::GetWindowText(child, text, 64) == 0) continue;
      if (std::u16string_view(text) == field.label) ::SetAccessibleLabel(edit, child);
    }
  }
}

double CzelDlg::ParseFieldText(const CEdit& edit) {
  // The whole line counts, however long: ask for its length first and give
  // the copy room for all of it.
  const int length = edit.LineLength(0);
  if (length <= 0) return 0.0;
  std::u16string line(static_cast<std::size_t>(length), u' ');
  const int copied = edit.GetLine(0, line.data(), length);
  line.resize(static_cast<std::size_t>(std::clamp(copied, 0, length)));
  // A number is read as the command-line tools read it. A text that is not
  // one leaves the results out of date and is refused by Compute; the
  // record meanwhile holds the figure at its start.
  const NumberReading reading = ReadFieldNumber(line);
  return reading.status == NumberReading::kNumber ? reading.value : ParseLeadingNumber(line);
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
    // Two decimals, unless they would read back as another number (1.625
    // as "1.62"): then the figure in full, so that the input keeps the
    // value that was computed with.
    const double value = record_.*field;
    CString text = WidenAscii(FormatValue(value));
    const NumberReading reading = ReadFieldNumber(text);
    if (reading.status != NumberReading::kNumber ||
        std::bit_cast<std::uint64_t>(reading.value) != std::bit_cast<std::uint64_t>(value)) {
      text = ShortestNumberText(value);
    }
    (this->*edit).SetWindowText(text.c_str());
  }
}

void CzelDlg::StoreInput(const CEdit& edit, double& field) {
  field = ParseFieldText(edit);
  // The redisplay of Compute writes back what the computation used; only
  // a change of the user's counts.
  if (redisplaying_ || record_.computed == 0) return;
  stale_ = InputsUsed() != inputsUsed_ || !AllTextsAreNumbers();
  UpdateCommands();
}

bool CzelDlg::AllTextsAreNumbers() const {
  for (const CEdit* edit :
       {&displacementEdit, &exhaustDurationEdit, &portWidthEdit, &portHeightEdit,
        &exhaustInCylinderEdit, &rpmEdit, &powerEdit, &hornCoefficientEdit}) {
    if (edit->m_hWnd == nullptr) continue;
    CString text;
    edit->GetWindowText(text);
    if (ReadFieldNumber(text).status != NumberReading::kNumber) return false;
  }
  return true;
}

std::array<std::uint64_t, 16> CzelDlg::ShownFigures() const {
  const ChamberDesign& d = record_;
  const double figures[16] = {d.D0,  d.D1,  d.D2,  d.D3,  d.D4,  d.D5,  d.D6,  d.D7,
                              d.L01, d.L12, d.L23, d.L34, d.L45, d.L56, d.L67, d.TotalLength()};
  std::array<std::uint64_t, 16> bits{};
  for (std::size_t i = 0; i < bits.size(); ++i) bits[i] = std::bit_cast<std::uint64_t>(figures[i]);
  return bits;
}

std::array<double, 8> CzelDlg::InputsUsed() const {
  return {record_.displacement, record_.exhaustDuration,   record_.portHeight,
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
      {IDC_DISPLACEMENT, u"Displacement", &CzelDlg::displacementEdit, &ChamberDesign::displacement},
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
    const NumberReading reading = ReadFieldNumber(text);
    if (reading.status == NumberReading::kNumber) continue;
    AfxMessageBox(FieldNumberProblem(input.label, text, reading.status).c_str(), MB_OK);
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
  // Named by the form's own labels, as the texts' refusals are.
  if (const auto refusal = FormInputsProblem(record_)) {
    AfxMessageBox(WidenAscii(*refusal).c_str(), MB_OK);
    return;
  }
  ComputeChamber(record_);
  outsideRangeShown_ = false;
  // Results other than those last looked at and confirmed with OK must be
  // looked at again before they can be saved.
  saveable_ = confirmed_.has_value() && *confirmed_ == ShownFigures();
  redisplaying_ = true;
  DisplayInputs();
  redisplaying_ = false;
  inputsUsed_ = InputsUsed();
  stale_ = false;
  UpdateCommands();
  RememberInputs();
}

void CzelDlg::OnShow() {
  // Results of other inputs than those on the form are not shown.
  if (record_.computed == 0 || stale_) {
    AfxMessageBox(u"Hits Compute first", MB_OK);
    return;
  }
  // Results outside the range the model was made for: said once per
  // computation, before the results come up.
  if (!outsideRangeShown_) {
    outsideRangeShown_ = true;
    const std::vector<DesignFinding> findings = FindDesignProblems(record_);
    if (!findings.empty()) {
      std::string text = "These dimensions lie outside the range the model was made for:\n";
      for (const DesignFinding& finding : findings) text += "\n- " + finding.text;
      AfxMessageBox(WidenAscii(text).c_str(), MB_OK);
    }
  }
  COutputDlg output;
  output.CopyFigures(record_);
  if (output.DoModal() == IDOK) {
    saveable_ = true;
    confirmed_ = ShownFigures();
    UpdateCommands();
  } else {
    AfxMessageBox(u"New Computation", MB_OK);
  }
}

void CzelDlg::OnSave() {
  // Only results of the inputs on the form, looked at with OK, are saved.
  if (record_.computed == 0 || stale_ || !saveable_) return;
  // The dialog opens where the last save went, with its name.
  // Every file is listed too, so that the one about to be replaced is
  // seen; replacing one asks first.
  CSaveAsDlg dialog(u".txt", lastSavePath_.empty() ? nullptr : lastSavePath_.c_str(),
                    u"Pipe Parameters (*.txt)|*.txt|All files (*)|*||");
  if (dialog.DoModal() != IDOK) return;
  const CString path = dialog.GetPathName();
  if (path.empty()) return;
  lastSavePath_ = path;
  errno = 0;
  if (WriteParameterReport(record_, path)) return;
  // The file and the system's reason on a second line, as tubrix-calc
  // gives them.
  const int reason = errno != 0 ? errno : EIO;
  CString message(u"Error on file save\n\"");
  message += path;
  message += u"\": ";
  message += Utf16FromUtf8(std::strerror(reason));
  AfxMessageBox(message.c_str(), MB_OK);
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
