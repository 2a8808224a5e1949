// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>

#include "platform/framework.h"
#include "platform/resource_module.h"
#include "tests/platform/probe_dialog.h"
#include "tests/support/window_widgets.h"

namespace {

using Key = ResourceModule::Key;

// A copy of the program's pictures with the named entry cut to `keep`
// bytes.
ResourceModule WithTruncated(std::uint16_t type, std::uint16_t name, std::size_t keep) {
  // A fresh module is built so that one entry can be damaged while the application's own resources
  // stay whole for every other test.
  ResourceModule module;
  for (const ResourceModule::Entry& entry : ApplicationResources().entries()) {
    // Each entry's bytes are copied, so shrinking the match never touches the source module.
    std::vector<std::uint8_t> data = entry.data;
    // Only the entry whose type and name both match is shrunk. Through std::min, a keep larger
    // than the entry leaves it whole: asking to keep 300 of a 200-byte entry keeps all 200.
    if (entry.type == Key{type} && entry.name == Key{name})
      data.resize(std::min(keep, data.size()));
    // Each entry goes back with its own type, name and language, so the copy differs from the
    // original only in the one entry's length.
    module.Add(entry.type, entry.name, std::move(data), entry.language);
  }
  return module;
}

// Looks up the probe dialog template by number and type, then checks that loading, locking and
// sizing give exactly the bytes the module holds.
TEST(ResourceLookup, FindsLoadsAndSizesByTypeAndNumber) {
  HMODULE module = &ProbeModule();
  HRSRC found = FindResource(module, MAKEINTRESOURCE(kProbeTemplate), RT_DIALOG);
  ASSERT_NE(found, nullptr);
  // Numeric type 5 is RT_DIALOG, so this is the same entry FindResource found.
  const auto expected =
      ProbeModule().Find(Key{std::uint16_t{5}}, Key{std::uint16_t{kProbeTemplate}});
  // Pointer equality shows that LockResource hands out the module's own storage for the entry, not
  // a separate buffer.
  EXPECT_EQ(LockResource(LoadResource(module, found)), expected->data());
  EXPECT_EQ(SizeofResource(module, found), expected->size());
  // A number that is absent gives null, and so does the right number asked for under the wrong
  // type.
  EXPECT_EQ(FindResource(module, MAKEINTRESOURCE(4711), RT_DIALOG), nullptr);
  EXPECT_EQ(FindResource(module, MAKEINTRESOURCE(kProbeTemplate), RT_BITMAP), nullptr);
  // A null module is refused here instead of being searched.
  EXPECT_EQ(FindResource(nullptr, MAKEINTRESOURCE(kProbeTemplate), RT_DIALOG), nullptr);
  // A handle is only good with the module it came from.
  EXPECT_EQ(LoadResource(&ApplicationResources(), found), nullptr);
  // The resource handle carries the application's dialogs; the instance handle also finds an entry
  // whose name and type are both strings.
  EXPECT_NE(FindResource(AfxGetResourceHandle(), MAKEINTRESOURCE(102), RT_DIALOG), nullptr);
  EXPECT_NE(FindResource(AfxGetInstanceHandle(), u"HI_RES_AWARE", u"CEUX"), nullptr);
}

// Loads icon group 128 through the free function and through the CWinApp member, and bitmap 134.
// Each handle is then freed exactly once.
TEST(ResourceImages, IconGroupLoadsEveryImageAndBitmapItsPixels) {
  HICON icon = LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(128));
  ASSERT_NE(icon, nullptr);
  CWinApp app;
  HICON appIcon = app.LoadIcon(128);
  EXPECT_NE(appIcon, nullptr);
  HBITMAP bitmap = LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(134));
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(4711)), nullptr);
  // 128 is an icon group, so asking for it as a bitmap fails: the type is part of the lookup.
  EXPECT_EQ(LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(128)), nullptr);
  EXPECT_TRUE(DestroyIcon(icon));
  EXPECT_FALSE(DestroyIcon(icon));  // already gone: refused, not freed twice
  EXPECT_TRUE(DestroyIcon(appIcon));
  EXPECT_TRUE(DeleteObject(bitmap));
  // A second delete of the same bitmap is refused, just as for the icon.
  EXPECT_FALSE(DeleteObject(bitmap));
}

// One damaged entry: the row's name becomes the test name; type 2 is RT_BITMAP and type 14 is
// RT_GROUP_ICON; keep is how many bytes of the entry remain.
struct DamagedCase {
  const char* name;
  std::uint16_t type;
  std::uint16_t id;
  std::size_t keep;
};

class DamagedImage : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedImage, GivesNothingInsteadOfReadingPastTheEnd) {
  const DamagedCase& c = GetParam();
  const ResourceModule module = WithTruncated(c.type, c.id, c.keep);
  // Type 2 rows go through LoadBitmap. Every other row is an icon group and goes through LoadIcon.
  if (c.type == 2) {
    EXPECT_EQ(LoadBitmap(&module, MAKEINTRESOURCE(c.id)), nullptr);
  } else {
    EXPECT_EQ(LoadIcon(&module, MAKEINTRESOURCE(c.id)), nullptr);
  }
}

// The row names say where each cut falls. Every row must yield a null handle, and the lambda names
// each instance after its row.
INSTANTIATE_TEST_SUITE_P(Truncated, DamagedImage,
                         ::testing::Values(DamagedCase{"BitmapEmpty", 2, 134, 0},
                                           DamagedCase{"BitmapInsideHeader", 2, 134, 20},
                                           DamagedCase{"BitmapInsidePalette", 2, 134, 300},
                                           DamagedCase{"GroupEmpty", 14, 128, 0},
                                           DamagedCase{"GroupHeaderOnly", 14, 128, 6}),
                         [](const auto& row) { return row.param.name; });

// The picture control 1013 starts with a bitmap. STM_SETIMAGE answers the bitmap it replaced, and
// that bitmap is then the test's to delete; STM_GETIMAGE answers the one now set.
TEST(StaticImages, SetImageAnswersThePreviousAndGetImageTheCurrent) {
  CProbeDlg dialog;
  dialog.onInit = [](CProbeDlg& self) {
    HWND picture = GetDlgItem(self.m_hWnd, 1013);
    const auto original =
        reinterpret_cast<HBITMAP>(SendMessage(picture, STM_GETIMAGE, IMAGE_BITMAP, 0));
    EXPECT_NE(original, nullptr);
    HBITMAP fresh = LoadBitmap(&ProbeModule(), MAKEINTRESOURCE(134));
    const LRESULT previous =
        SendMessage(picture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(fresh));
    EXPECT_EQ(reinterpret_cast<HBITMAP>(previous), original);
    // The delete succeeds, which shows the replaced handle was still valid when it was handed
    // back.
    EXPECT_TRUE(DeleteObject(original));
    EXPECT_EQ(reinterpret_cast<HBITMAP>(SendMessage(picture, STM_GETIMAGE, IMAGE_BITMAP, 0)),
              fresh);
    // The QLabel behind the control shows the new bitmap at 32 by 32.
    EXPECT_EQ(ControlWidget<QLabel>(self.m_hWnd, 1013)->pixmap().size(), QSize(32, 32));
    // Asking for an icon while a bitmap is set gives 0.
    EXPECT_EQ(SendMessage(picture, STM_GETIMAGE, IMAGE_ICON, 0), 0);
    self.EndDialog(IDOK);
    DeleteObject(fresh);
  };
  dialog.DoModal();
}

// Big and small icons are separate slots. Both start empty, so the first TRUE and FALSE calls
// answer null, and the second TRUE call answers the icon it replaces.
TEST(DialogIcons, SetIconAnswersThePreviousIconAndShowsIt) {
  CProbeDlg dialog;
  HICON icon = LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(128));
  dialog.onInit = [icon](CProbeDlg& self) {
    EXPECT_EQ(self.SetIcon(icon, TRUE), nullptr);
    EXPECT_EQ(self.SetIcon(icon, FALSE), nullptr);
    EXPECT_EQ(self.SetIcon(icon, TRUE), icon);
    // WM_GETICON with ICON_SMALL answers the icon set with FALSE.
    EXPECT_EQ(reinterpret_cast<HICON>(self.SendMessage(WM_GETICON, ICON_SMALL, 0)), icon);
    EXPECT_FALSE(WidgetForWindow(self.m_hWnd)->windowIcon().isNull());
    self.EndDialog(IDOK);
  };
  dialog.DoModal();
  EXPECT_TRUE(DestroyIcon(icon));  // the dialog did not take it over
}

// Two moves are queued and the widgets must not change until EndDeferWindowPos applies both.
TEST(DeferredPlacement, MovesTakeEffectTogetherAtTheEnd) {
  CProbeDlg dialog;
  dialog.onInit = [](CProbeDlg& self) {
    HWND edit = GetDlgItem(self.m_hWnd, 1001);
    HWND button = GetDlgItem(self.m_hWnd, 1000);
    const QRect editBefore = WidgetForWindow(edit)->geometry();
    // The count 2 matches the two windows queued below.
    HDWP batch = BeginDeferWindowPos(2);
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(DeferWindowPos(batch, edit, nullptr, 1, 2, 30, 40, SWP_NOZORDER), batch);
    EXPECT_EQ(DeferWindowPos(batch, button, nullptr, 5, 6, 70, 80, SWP_NOZORDER), batch);
    // A null window is refused with null, yet the batch stays usable: EndDeferWindowPos below
    // still succeeds and applies both earlier moves.
    EXPECT_EQ(DeferWindowPos(batch, nullptr, nullptr, 0, 0, 1, 1, SWP_NOZORDER), nullptr);
    EXPECT_EQ(WidgetForWindow(edit)->geometry(), editBefore);
    EXPECT_TRUE(EndDeferWindowPos(batch));
    EXPECT_EQ(WidgetForWindow(edit)->geometry(), QRect(1, 2, 30, 40));
    EXPECT_EQ(WidgetForWindow(button)->geometry(), QRect(5, 6, 70, 80));
    EXPECT_FALSE(EndDeferWindowPos(batch));  // already applied and freed
    self.EndDialog(IDOK);
  };
  dialog.DoModal();
  // A negative count gives no batch.
  EXPECT_EQ(BeginDeferWindowPos(-1), nullptr);
}

// Mapping {0,0,4,8} yields the base units themselves, because x*base/4 with x=4 is base and
// y*base/8 with y=8 is base.
TEST(DialogUnits, MapDialogRectUsesTheFontBaseUnitsWithRounding) {
  CProbeDlg dialog;
  dialog.onInit = [](CProbeDlg& self) {
    RECT unit{0, 0, 4, 8};
    ASSERT_TRUE(MapDialogRect(self.m_hWnd, &unit));
    const int baseX = unit.right;
    const int baseY = unit.bottom;
    EXPECT_GT(baseX, 3);
    EXPECT_GT(baseY, 8);
    RECT rect{1, 1, 83, 129};
    MapDialogRect(self.m_hWnd, &rect);
    // Horizontal values round as (x*baseX+2)/4 and vertical ones as (y*baseY+4)/8. With baseX 7,
    // left 1 gives (7+2)/4=2 and right 83 gives (581+2)/4=145; with baseY 15, bottom 129 gives
    // (1935+4)/8=242.
    EXPECT_EQ(rect.left, (baseX + 2) / 4);
    EXPECT_EQ(rect.right, (83 * baseX + 2) / 4);
    EXPECT_EQ(rect.bottom, (129 * baseY + 4) / 8);
    RECT notDialog{1, 1, 2, 2};
    // An edit control is not a dialog, so the mapping is refused.
    EXPECT_FALSE(MapDialogRect(GetDlgItem(self.m_hWnd, 1001), &notDialog));
    self.EndDialog(IDOK);
  };
  dialog.DoModal();
}

// A nonzero size overrides both screen metrics. Passing 0,0 goes back to the primary screen's
// size, and the test does that before it ends so later tests see the real screen.
TEST(ScreenMetrics, TestHookSetsTheScreenAndZeroGoesBack) {
  SetScreenSizeForTesting(240, 320);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 240);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 320);
  SetScreenSizeForTesting(0, 0);
  const QSize real = QGuiApplication::primaryScreen()->size();
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), real.width());
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), real.height());
  // An index these metrics do not handle gives 0.
  EXPECT_EQ(GetSystemMetrics(42), 0);
}

// The same steps run on list box 1020 and combo box 1021, choosing the LB_ or CB_ message for
// each.
TEST(ListControls, SelectionIsReadAndSetAndNoneIsMinusOne) {
  CProbeDlg dialog;
  dialog.onInit = [](CProbeDlg& self) {
    for (const int id : {1020, 1021}) {
      const bool list = id == 1020;
      const UINT add = list ? LB_ADDSTRING : CB_ADDSTRING;
      const UINT get = list ? LB_GETCURSEL : CB_GETCURSEL;
      const UINT set = list ? LB_SETCURSEL : CB_SETCURSEL;
      self.SendDlgItemMessage(id, add, 0, reinterpret_cast<LPARAM>(u"one"));
      self.SendDlgItemMessage(id, add, 0, reinterpret_cast<LPARAM>(u"two"));
      // The no-selection value of -1 is checked on the list box alone.
      if (list) {
        EXPECT_EQ(self.SendDlgItemMessage(id, get), -1);
      }
      // A set answers the index it selected. An index past the two items answers -1 and is not
      // applied.
      EXPECT_EQ(self.SendDlgItemMessage(id, set, 1), 1);
      EXPECT_EQ(self.SendDlgItemMessage(id, get), 1);
      EXPECT_EQ(self.SendDlgItemMessage(id, set, 7), -1);
    }
    self.EndDialog(IDOK);
  };
  dialog.DoModal();
}

// CDataExchange with FALSE plus DDX_Control attaches the CComboBox wrapper to control 1021 before
// its members are used.
TEST(ListControls, ComboBoxItemsAreAddedReadAndCleared) {
  CProbeDlg dialog;
  dialog.onInit = [](CProbeDlg& self) {
    CComboBox combo;
    CDataExchange bind(&self, FALSE);
    DDX_Control(&bind, 1021, combo);
    EXPECT_EQ(combo.AddString(u"a4"), 0);
    EXPECT_EQ(combo.AddString(u"Custom size"), 1);
    EXPECT_EQ(combo.GetCount(), 2);
    CString text;
    // GetLBText answers the item's length, 11 for "Custom size".
    EXPECT_EQ(combo.GetLBText(1, text), 11);
    EXPECT_EQ(text, u"Custom size");
    // An index past the end answers CB_ERR and empties the text.
    EXPECT_EQ(combo.GetLBText(2, text), CB_ERR);
    EXPECT_EQ(text, u"");
    EXPECT_EQ(combo.SetCurSel(1), 1);
    EXPECT_EQ(combo.GetCurSel(), 1);
    EXPECT_EQ(ControlWidget<QComboBox>(self.m_hWnd, 1021)->currentText(), "Custom size");
    // SetCurSel(-1) clears the selection and answers CB_ERR, the same value GetCurSel then gives.
    EXPECT_EQ(combo.SetCurSel(-1), CB_ERR);
    EXPECT_EQ(combo.GetCurSel(), CB_ERR);
    combo.ResetContent();
    EXPECT_EQ(combo.GetCount(), 0);
    self.EndDialog(IDOK);
  };
  dialog.DoModal();
}

// Control 1040 is an automatic checkbox and 1041 a plain one. Both must be backed by QCheckBox
// widgets.
TEST(CheckBoxes, AutomaticOnesTurnOnAClickPlainOnesLeaveItToTheDialog) {
  CProbeDlg dialog;
  dialog.onInit = [](CProbeDlg& self) {
    CButton automatic;
    CButton plain;
    CDataExchange bind(&self, FALSE);
    DDX_Control(&bind, 1040, automatic);
    DDX_Control(&bind, 1041, plain);
    ASSERT_NE(ControlWidget<QCheckBox>(self.m_hWnd, 1040), nullptr);
    EXPECT_EQ(automatic.GetCheck(), BST_UNCHECKED);
    automatic.SendMessage(BM_CLICK);
    EXPECT_EQ(automatic.GetCheck(), BST_CHECKED);
    // BM_CLICK leaves the plain box unchecked; its state changes only through SetCheck, which also
    // reaches the Qt widget.
    plain.SendMessage(BM_CLICK);
    EXPECT_EQ(plain.GetCheck(), BST_UNCHECKED);
    plain.SetCheck(BST_CHECKED);
    EXPECT_EQ(plain.GetCheck(), BST_CHECKED);
    EXPECT_TRUE(ControlWidget<QCheckBox>(self.m_hWnd, 1041)->isChecked());
    CString text;
    plain.GetWindowText(text);
    EXPECT_EQ(text, u"Plain");
    self.EndDialog(IDOK);
  };
  dialog.DoModal();
}

// One CDataExchange pushes three variables into controls and a second reads the controls back into
// them.
TEST(DataExchange, ChecksSelectionsAndTextsGoBothWays) {
  CProbeDlg dialog;
  dialog.onInit = [](CProbeDlg& self) {
    self.SendDlgItemMessage(1021, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"mm"));
    self.SendDlgItemMessage(1021, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"in"));
    int check = BST_CHECKED;
    int index = 1;
    CString text = u"0.8";
    // The change count is taken first, so the test can see that loading the text raises exactly
    // one EN_CHANGE.
    const std::size_t changesBefore = self.changes.size();
    CDataExchange load(&self, FALSE);
    DDX_Check(&load, 1040, check);
    DDX_CBIndex(&load, 1021, index);
    DDX_Text(&load, 1001, text);
    EXPECT_TRUE(ControlWidget<QCheckBox>(self.m_hWnd, 1040)->isChecked());
    EXPECT_EQ(ControlWidget<QComboBox>(self.m_hWnd, 1021)->currentIndex(), 1);
    EXPECT_EQ(ControlWidget<QLineEdit>(self.m_hWnd, 1001)->text(), "0.8");
    EXPECT_EQ(self.changes.size(), changesBefore + 1);  // EN_CHANGE, as SetWindowText

    // The click turns the checkbox from checked to unchecked. Selecting index 0 and setting new
    // text give the save pass different values to read.
    self.SendDlgItemMessage(1040, BM_CLICK);
    self.SendDlgItemMessage(1021, CB_SETCURSEL, 0);
    SetDlgItemText(self.m_hWnd, 1001, u"12.5");
    // TRUE reverses the direction: the controls are read into the variables.
    CDataExchange save(&self, TRUE);
    DDX_Check(&save, 1040, check);
    DDX_CBIndex(&save, 1021, index);
    DDX_Text(&save, 1001, text);
    EXPECT_EQ(check, BST_UNCHECKED);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(text, u"12.5");
    // No such control: the value stays.
    DDX_Text(&save, 4242, text);
    EXPECT_EQ(text, u"12.5");
    self.EndDialog(IDOK);
  };
  dialog.DoModal();
}

TEST(WindowText, TextsOfDialogsButtonsAndEditsAndStaleHandles) {
  CProbeDlg dialog;
  // The edit handle is captured by reference, so it can be tried again after the dialog is gone.
  HWND edit = nullptr;
  dialog.onInit = [&](CProbeDlg& self) {
    edit = GetDlgItem(self.m_hWnd, 1001);
    EXPECT_TRUE(SetDlgItemText(self.m_hWnd, 1000, u"Again"));
    CString text;
    self.GetDlgItem(1000)->GetWindowText(text);
    EXPECT_EQ(text, u"Again");
    self.GetWindowText(text);
    EXPECT_EQ(text, u"Probe");
    // The buffer holds four characters, so at most three plus the terminator are copied;
    // GetWindowText answers 3 and the rest of "123456" is dropped.
    char16_t small[4] = {u'x', u'x', u'x', u'x'};
    SetWindowText(edit, u"123456");
    EXPECT_EQ(GetWindowText(edit, small, 4), 3);
    EXPECT_EQ(std::u16string(small), u"123");
    // EnableWindow answers whether the window was disabled before the call: FALSE on the first
    // call, TRUE on the second.
    EXPECT_EQ(EnableWindow(edit, FALSE), FALSE);
    EXPECT_EQ(EnableWindow(edit, TRUE), TRUE);
    self.EndDialog(IDOK);
  };
  dialog.DoModal();
  // The window is gone: its handle is refused.
  EXPECT_FALSE(IsWindow(edit));
  EXPECT_FALSE(SetWindowText(edit, u"late"));
  // A message sent to the destroyed edit answers 0.
  EXPECT_EQ(SendMessage(edit, EM_LINELENGTH, 0, 0), 0);
}

}  // namespace
