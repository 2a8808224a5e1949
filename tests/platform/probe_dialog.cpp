// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/platform/probe_dialog.h"

#include "platform/dialog_template.h"
#include "tests/support/dialog_template_writer.h"

namespace {

using Key = ResourceModule::Key;

// Builds one control entry of a dialog template. WS_CHILD is always added to the given style, so
// callers pass only visibility, tab stop and class-specific bits. The class is stored as an
// ordinal key and the text as a string key. A caller may later swap the text key for an ordinal,
// as Probe does for the picture.
DialogItemTemplate Item(std::uint16_t windowClass, std::uint16_t id, std::u16string text,
                        std::uint32_t style, std::int16_t x, std::int16_t y, std::int16_t cx,
                        std::int16_t cy) {
  DialogItemTemplate item;
  item.style = WS_CHILD | style;
  item.x = x;
  item.y = y;
  item.cx = cx;
  item.cy = cy;
  item.id = id;
  item.windowClass = Key{windowClass};
  item.text = Key{std::move(text)};
  return item;
}

DialogTemplate Probe() {
  DialogTemplate dialog;
  // A sizing frame, so that the tests can resize it.
  dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_SETFONT;
  dialog.cx = 160;
  dialog.cy = 120;
  dialog.menu = Key{std::u16string()};
  dialog.windowClass = Key{std::u16string()};
  dialog.title = u"Probe";
  // DS_SETFONT in the style is what makes the point size and face name part of the written
  // template.
  dialog.pointSize = 8;
  dialog.faceName = u"MS Shell Dlg";
  // kShown controls are visible but left out of the tab order. kTab ones are also tab stops. An
  // item with neither, like 1031 "Hidden", starts hidden.
  constexpr DWORD kShown = WS_VISIBLE;
  constexpr DWORD kTab = WS_VISIBLE | WS_TABSTOP;
  // The order of this list is fixed: index 8 below must stay the SS_BITMAP static. The three
  // 0xFFFF identifiers are shared on purpose, so lookups by that identifier are ambiguous in this
  // template.
  dialog.items = {
      Item(kButtonClass, IDOK, u"OK", kTab | BS_DEFPUSHBUTTON, 120, 6, 34, 14),
      Item(kButtonClass, IDCANCEL, u"Cancel", kTab | BS_PUSHBUTTON, 120, 24, 34, 14),
      Item(kButtonClass, 1000, u"Nested", kTab | BS_PUSHBUTTON, 120, 42, 34, 14),
      Item(kEditClass, 1001, u"", kTab | WS_BORDER | ES_AUTOHSCROLL | ES_RIGHT, 60, 8, 40, 12),
      Item(kEditClass, 1002, u"", kTab | WS_BORDER | ES_READONLY, 60, 24, 40, 12),
      Item(kStaticClass, 0xFFFF, u"Value", kShown | SS_RIGHT, 6, 10, 50, 8),
      Item(kStaticClass, 0xFFFF, u"Line one\nLine two", kShown | SS_LEFT, 6, 40, 50, 20),
      Item(kButtonClass, 0xFFFF, u"Box", kShown | BS_GROUPBOX, 2, 2, 104, 60),
      Item(kStaticClass, 1013, u"", kShown | SS_BITMAP, 120, 62, 21, 20),
      Item(kListBoxClass, 1020, u"", kTab | WS_BORDER, 6, 66, 50, 30),
      Item(kComboBoxClass, 1021, u"", kTab | CBS_DROPDOWNLIST, 60, 66, 50, 40),
      Item(kButtonClass, 1030, u"Off", kTab | WS_DISABLED, 60, 100, 34, 14),
      Item(kStaticClass, 1031, u"Hidden", SS_CENTER, 6, 100, 40, 8),
      // Without a tab stop, so that the tab order stays the probe's own.
      Item(kButtonClass, 1040, u"Auto", kShown | BS_AUTOCHECKBOX, 100, 100, 40, 10),
      Item(kButtonClass, 1041, u"Plain", kShown | BS_CHECKBOX, 100, 110, 40, 10),
  };
  // Index 8 is the SS_BITMAP static 1013. Its text becomes ordinal 134, the bitmap copied into the
  // module by MakeProbeModule. Inserting an item before it shifts this index.
  dialog.items[8].text = Key{std::uint16_t{134}};
  return dialog;
}

// Keeps the probe's frame, font, title and size, but replaces every control with a single static
// whose identifier is 0xFFFF.
DialogTemplate SingleSharedId() {
  DialogTemplate dialog = Probe();
  dialog.items = {Item(kStaticClass, 0xFFFF, u"Only", WS_VISIBLE | SS_LEFT, 4, 4, 40, 8)};
  return dialog;
}

ResourceModule MakeProbeModule() {
  ResourceModule module;
  // Type 5 is the Win32 dialog resource type. Each template is serialised by WriteDialogTemplate
  // and stored under its ordinal.
  module.Add(Key{std::uint16_t{5}}, Key{std::uint16_t{kProbeTemplate}},
             WriteDialogTemplate(Probe()));
  module.Add(Key{std::uint16_t{5}}, Key{std::uint16_t{kSingleSharedIdTemplate}},
             WriteDialogTemplate(SingleSharedId()));
  std::vector<std::uint8_t> cut = WriteDialogTemplate(Probe());
  // Halving the serialised probe, for example 600 bytes down to 300, leaves a template that ends
  // partway through its controls.
  cut.resize(cut.size() / 2);
  module.Add(Key{std::uint16_t{5}}, Key{std::uint16_t{kTruncatedTemplate}}, std::move(cut));
  // The pictures come from the program's resources, entry by entry.
  for (const ResourceModule::Entry& entry : ApplicationResources().entries()) {
    // get_if gives null for entries whose type is a string, so those are skipped.
    const auto* type = std::get_if<std::uint16_t>(&entry.type);
    // Types 2, 3 and 14 are bitmaps, icons and icon groups. An icon group refers to its icons by
    // ordinal, so both kinds are copied, each with its own name and language.
    if (type != nullptr && (*type == 2 || *type == 3 || *type == 14)) {
      module.Add(entry.type, entry.name, entry.data, entry.language);
    }
  }
  return module;
}

}  // namespace

const ResourceModule& ProbeModule() {
  // A function-local static is built once, on the first call. It lives until the program ends, so
  // the pointer each dialog keeps through SetTemplateModule stays valid.
  static const ResourceModule module = MakeProbeModule();
  return module;
}

IMPLEMENT_DYNAMIC(CProbeDlg, CDialog)

BEGIN_MESSAGE_MAP(CProbeDlg, CDialog)
  ON_WM_SIZE()
  ON_EN_CHANGE(1001, &CProbeDlg::OnValueChange)
  ON_BN_CLICKED(1000, &CProbeDlg::OnNested)
END_MESSAGE_MAP()

CProbeDlg::CProbeDlg(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {
  // Makes templateId (100, 101 or 102) be looked up in the probe module.
  SetTemplateModule(&ProbeModule());
}

BOOL CProbeDlg::OnInitDialog() {
  // The base runs first, so the controls exist and the loading data exchange has happened before
  // onInit runs. The base's result is ignored.
  CDialog::OnInitDialog();
  if (onInit) onInit(*this);
  return TRUE;
}

void CProbeDlg::OnOK() {
  // Counted before the base call, which may end the dialog.
  ++okCount;
  CDialog::OnOK();
}

void CProbeDlg::DoDataExchange(CDataExchange* pDX) {
  // Stores FALSE when member values are loaded into the controls, and TRUE when control values are
  // saved back (as on OK).
  exchanges.push_back(pDX->m_bSaveAndValidate);
  // The first exchange attaches control 1001 to valueEdit. No base call is made.
  DDX_Control(pDX, 1001, valueEdit);
}

void CProbeDlg::OnSize(UINT, int cx, int cy) {
  sizes.emplace_back(cx, cy);
  // WM_SIZE can arrive before the controls are created. The raw handle lookup records whether 1001
  // already existed at that moment. The base handler is not called.
  sizeSawControls.push_back(::GetDlgItem(m_hWnd, 1001) != nullptr);
}

void CProbeDlg::OnValueChange() {
  CString text;
  CWnd* edit = GetDlgItem(1001);
  // If control 1001 is missing, an empty text is still recorded, so changes keeps one entry per
  // notification.
  if (edit != nullptr) edit->GetWindowText(text);
  changes.push_back(text);
}

void CProbeDlg::OnNested() {
  // A click does nothing when no hook is set.
  if (onNested) onNested(*this);
}
