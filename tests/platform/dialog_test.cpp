// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "platform/framework.h"
#include "tests/platform/probe_dialog.h"
#include "tests/support/modal_answers.h"
#include "tests/support/window_widgets.h"

namespace {

TEST(DialogEditChange, SetWindowTextDeliversEnChangeBeforeReturningAlsoForTheSameText) {
  CProbeDlg dialog;
  std::vector<std::size_t> seenAfterEachCall;
  // onInit runs inside DoModal once the controls exist. Counts of 1, 2, 3 and 4 after the calls
  // show that each notification arrives before SetWindowText returns, also when "12" or "" is set
  // a second time.
  dialog.onInit = [&](CProbeDlg& self) {
    // Changes recorded while the dialog was set up are dropped, so only the four calls below
    // count.
    self.changes.clear();
    for (const char16_t* text : {u"12", u"12", u"", u""}) {
      self.valueEdit.SetWindowText(text);
      seenAfterEachCall.push_back(self.changes.size());
    }
    self.EndDialog(IDOK);
  };
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(seenAfterEachCall, (std::vector<std::size_t>{1, 2, 3, 4}));
  EXPECT_EQ(dialog.changes, (std::vector<std::u16string>{u"12", u"12", u"", u""}));
}

TEST(DialogEditChange, TypingDeliversOneEnChangePerKeystroke) {
  CProbeDlg dialog;
  ModalAnswers answers;
  answers.Expect<QDialog>([&](QDialog*) {
    dialog.changes.clear();
    // Three keystrokes and then Backspace give four notifications, each with the text at that
    // moment: 1, 10, 105, 10.
    QTest::keyClicks(ControlWidget<QLineEdit>(dialog.m_hWnd, 1001), "105");
    QTest::keyClick(ControlWidget<QLineEdit>(dialog.m_hWnd, 1001), Qt::Key_Backspace);
    dialog.EndDialog(IDOK);
  });
  dialog.DoModal();
  EXPECT_EQ(dialog.changes, (std::vector<std::u16string>{u"1", u"10", u"105", u"10"}));
}

struct GetLineCase {
  const char* name;
  const char16_t* text;
  int room;
  int copied;
  std::u16string bufferAfter;  // nine units, of which the first is the room
};

class EditGetLine : public ::testing::TestWithParam<GetLineCase> {};

TEST_P(EditGetLine, CopiesAtMostTheRoomWithoutTerminator) {
  const GetLineCase& c = GetParam();
  CProbeDlg dialog;
  int copied = -1;
  int length = -1;
  std::u16string buffer(9, u' ');
  dialog.onInit = [&](CProbeDlg& self) {
    self.valueEdit.SetWindowText(c.text);
    // By the EM_GETLINE convention, the first unit of the buffer holds the room in characters. The
    // call copies at most that many, writes no terminator and returns the count. In
    // LongerThanRoom, room 5 for "9800.50" copies "9800." and the rest stays spaces.
    buffer[0] = static_cast<char16_t>(c.room);
    copied = static_cast<int>(
        self.valueEdit.SendMessage(EM_GETLINE, 0, reinterpret_cast<LPARAM>(buffer.data())));
    // LineLength reports the whole text's length whatever room was given.
    length = self.valueEdit.LineLength();
    self.EndDialog(IDOK);
  };
  dialog.DoModal();
  EXPECT_EQ(copied, c.copied);
  EXPECT_EQ(buffer, c.bufferAfter);
  EXPECT_EQ(length, static_cast<int>(std::u16string(c.text).size()));
}

INSTANTIATE_TEST_SUITE_P(
    Limits, EditGetLine,
    ::testing::Values(GetLineCase{"LongerThanRoom", u"9800.50", 5, 5, u"9800.    "},
                      GetLineCase{"ShorterThanRoom", u"12", 5, 2, u"12       "},
                      GetLineCase{"Empty", u"", 5, 0, u"\x05        "},
                      GetLineCase{"NoRoom", u"abc", 0, 0, std::u16string(1, u'\0') + u"        "},
                      GetLineCase{"ExactRoom", u"12345", 5, 5, u"12345    "}),
    [](const auto& row) { return row.param.name; });

TEST(DialogItems, ASharedIdentifierAddressesNoControl) {
  CProbeDlg dialog;
  dialog.onInit = [](CProbeDlg& self) {
    // In the probe template, 0xFFFF, its int form -1 and the unknown id 4242 all find nothing,
    // while the template with a single 0xFFFF control finds that control.
    EXPECT_EQ(GetDlgItem(self.m_hWnd, 0xFFFF), nullptr);
    EXPECT_EQ(GetDlgItem(self.m_hWnd, -1), nullptr);
    EXPECT_EQ(self.GetDlgItem(-1), nullptr);
    EXPECT_EQ(GetDlgItem(self.m_hWnd, 4242), nullptr);
    EXPECT_NE(GetDlgItem(self.m_hWnd, 1002), nullptr);
    // The dialog's own GetDlgItem returns the member wrapper bound to the control, not some other
    // object.
    EXPECT_EQ(self.GetDlgItem(1001), &self.valueEdit);  // the bound wrapper
    self.EndDialog(IDOK);
  };
  dialog.DoModal();

  CProbeDlg single(kSingleSharedIdTemplate);
  single.onInit = [](CProbeDlg& self) {
    EXPECT_NE(GetDlgItem(self.m_hWnd, 0xFFFF), nullptr);
    self.EndDialog(IDOK);
  };
  single.DoModal();
}

TEST(DialogItems, ControlsSitAtTheirTemplateRectanglesWithTheirStyles) {
  CProbeDlg dialog;
  dialog.onInit = [](CProbeDlg& self) {
    // Template rectangle in dialog units. MapDialogRect turns it into pixels, and the edit's
    // geometry must match it exactly.
    RECT rect{60, 8, 100, 20};
    ASSERT_TRUE(MapDialogRect(self.m_hWnd, &rect));
    auto* edit = ControlWidget<QLineEdit>(self.m_hWnd, 1001);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->geometry(),
              QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top));
    EXPECT_TRUE(edit->alignment() & Qt::AlignRight);
    EXPECT_TRUE(edit->hasFrame());
    EXPECT_FALSE(edit->isReadOnly());
    EXPECT_TRUE(ControlWidget<QLineEdit>(self.m_hWnd, 1002)->isReadOnly());
    EXPECT_TRUE(ControlWidget<QPushButton>(self.m_hWnd, IDOK)->isDefault());
    EXPECT_FALSE(ControlWidget<QPushButton>(self.m_hWnd, IDCANCEL)->isDefault());
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(self.m_hWnd, 1030)));
    EXPECT_FALSE(
        ControlWidget<QLabel>(self.m_hWnd, 1031)->isVisibleTo(WidgetForWindow(self.m_hWnd)));
    EXPECT_EQ(ControlWidget<QLabel>(self.m_hWnd, 1031)->alignment(),
              Qt::AlignHCenter | Qt::AlignTop);
    EXPECT_FALSE(ControlWidget<QLabel>(self.m_hWnd, 1013)->pixmap().isNull());
    EXPECT_EQ(ControlWidget<QLabel>(self.m_hWnd, 1013)->pixmap().size(), QSize(32, 32));
    EXPECT_NE(ControlWidget<QListWidget>(self.m_hWnd, 1020), nullptr);
    // A drop-down list: its template height is the dropped list's; closed,
    // it is as tall as its font makes it, at the template's place and width.
    auto* combo = ControlWidget<QComboBox>(self.m_hWnd, 1021);
    ASSERT_NE(combo, nullptr);
    // 40 dialog units tall, the height of the dropped list, while the closed combo takes its size
    // hint's height.
    RECT list{60, 66, 110, 106};
    ASSERT_TRUE(MapDialogRect(self.m_hWnd, &list));
    EXPECT_EQ(combo->geometry(),
              QRect(list.left, list.top, list.right - list.left, combo->sizeHint().height()));
    EXPECT_LT(combo->height(), list.bottom - list.top);
    EXPECT_EQ(WidgetForWindow(self.m_hWnd)->windowTitle(), "Probe");
    self.EndDialog(IDOK);
  };
  dialog.DoModal();
}

TEST(DialogItems, StaticsKeepTheirTextsAlignmentAndLineBreaks) {
  CProbeDlg dialog;
  ModalAnswers answers;
  answers.Expect<QDialog>([&](QDialog* window) {
    QStringList texts;
    for (QLabel* label : window->findChildren<QLabel*>()) {
      // Labels without text, such as the one showing the icon, are skipped.
      if (!label->text().isEmpty()) texts << label->text();
    }
    EXPECT_TRUE(texts.contains("Value"));
    EXPECT_TRUE(texts.contains("Line one\nLine two"));
    const auto boxes = window->findChildren<QGroupBox*>();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0]->title(), "Box");
    dialog.EndDialog(IDOK);
  });
  dialog.DoModal();
}

TEST(DialogFocus, FirstTabStopHasTheFocusAndTabFollowsTemplateOrder) {
  CProbeDlg dialog;
  ModalAnswers answers;
  answers.Expect<QDialog>([&](QDialog* window) {
    EXPECT_EQ(window->focusWidget(), ControlWidget(dialog.m_hWnd, IDOK));
    QWidget* widget = ControlWidget(dialog.m_hWnd, IDOK);
    // IDOK is the first tab stop, and each step follows the focus chain, skipping widgets whose
    // policy is not StrongFocus, until it reaches the next expected control.
    for (int id : {IDOK, IDCANCEL, 1000, 1001, 1002, 1020, 1021}) {
      EXPECT_EQ(widget, ControlWidget(dialog.m_hWnd, id)) << "tab stop " << id;
      do {
        widget = widget->nextInFocusChain();
      } while (widget->focusPolicy() != Qt::StrongFocus);
    }
    dialog.EndDialog(IDOK);
  });
  dialog.DoModal();
}

struct CloseCase {
  const char* name;
  std::function<void(QDialog*, CProbeDlg&)> act;
  int result;
  // The number of times the dialog's OK handling ran, as the probe counts it.
  int okCount;
};

class DialogEnding : public ::testing::TestWithParam<CloseCase> {};

TEST_P(DialogEnding, EndsWithTheResultAUserExpects) {
  CProbeDlg dialog;
  ModalAnswers answers;
  answers.Expect<QDialog>([&](QDialog* window) { GetParam().act(window, dialog); });
  EXPECT_EQ(dialog.DoModal(), GetParam().result);
  EXPECT_EQ(dialog.okCount, GetParam().okCount);
  // Once DoModal returns, both the dialog and its bound edit have their handles cleared.
  EXPECT_EQ(dialog.m_hWnd, nullptr);
  EXPECT_EQ(dialog.valueEdit.m_hWnd, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, DialogEnding,
    ::testing::Values(
        CloseCase{"TitleBarCloseActsAsOk", [](QDialog* w, CProbeDlg&) { w->close(); }, IDOK, 1},
        CloseCase{"EscapeIsCancel",
                  [](QDialog* w, CProbeDlg&) { QTest::keyClick(w, Qt::Key_Escape); }, IDCANCEL, 0},
        CloseCase{"EnterPressesTheDefaultButton",
                  [](QDialog*, CProbeDlg& d) {
                    // Return inside the edit presses the default button, which is OK.
                    QTest::keyClick(ControlWidget(d.m_hWnd, 1001), Qt::Key_Return);
                  },
                  IDOK, 1},
        CloseCase{
            "OkButton",
            [](QDialog*, CProbeDlg& d) { ControlWidget<QPushButton>(d.m_hWnd, IDOK)->click(); },
            IDOK, 1},
        CloseCase{
            "CancelButton",
            [](QDialog*, CProbeDlg& d) { ControlWidget<QPushButton>(d.m_hWnd, IDCANCEL)->click(); },
            IDCANCEL, 0},
        CloseCase{"CloseMessage", [](QDialog*, CProbeDlg& d) { d.SendMessage(WM_CLOSE); }, IDOK,
                  1}),
    [](const auto& row) { return row.param.name; });

TEST(DialogOk, DefaultOkExchangesDataInTheSavingDirectionAfterTheInitialLoad) {
  CProbeDlg dialog;
  ModalAnswers answers;
  answers.Expect<QDialog>([](QDialog* window) { window->close(); });
  dialog.DoModal();
  // FALSE at initialization loads the controls, and TRUE on closing, which counts as OK, saves
  // them.
  EXPECT_EQ(dialog.exchanges, (std::vector<BOOL>{FALSE, TRUE}));
}

TEST(DialogModal, NestedRunsReturnTheirOwnResultsAndKeepTheOwnerDisabled) {
  CProbeDlg outer;
  CProbeDlg inner;
  int innerResult = 0;
  BOOL ownerEnabledDuringInner = TRUE;
  outer.onNested = [&](CProbeDlg&) { innerResult = inner.DoModal(); };
  ModalAnswers answers;
  // The inner answer is queued from inside the outer one, before the button click, so it is the
  // one that answers the inner dialog. Button 1000 runs onNested, which starts inner.DoModal
  // inside the outer dialog's handler.
  answers.Expect<QDialog>([&](QDialog*) {
    answers.Expect<QDialog>([&](QDialog* innerWindow) {
      ownerEnabledDuringInner = IsWindowEnabled(outer.m_hWnd);
      QTest::keyClick(innerWindow, Qt::Key_Escape);
    });
    ControlWidget<QPushButton>(outer.m_hWnd, 1000)->click();
    // After the inner run ends, the owner is enabled again and the inner dialog's handle is
    // cleared.
    EXPECT_TRUE(IsWindowEnabled(outer.m_hWnd));
    EXPECT_EQ(inner.m_hWnd, nullptr);
    ControlWidget<QPushButton>(outer.m_hWnd, IDOK)->click();
  });
  EXPECT_EQ(outer.DoModal(), IDOK);
  EXPECT_EQ(innerResult, IDCANCEL);
  EXPECT_FALSE(ownerEnabledDuringInner);
}

TEST(DialogModal, MissingOrDamagedTemplateCannotComeUp) {
  CProbeDlg missing(4711);
  // 4711 is not a template id the probe resources hold, so the dialog cannot be created and
  // DoModal gives -1.
  EXPECT_EQ(missing.DoModal(), -1);
  CProbeDlg truncated(kTruncatedTemplate);
  EXPECT_EQ(truncated.DoModal(), -1);
  EXPECT_EQ(truncated.m_hWnd, nullptr);
  // A damaged template also creates no window and runs no data exchange.
  EXPECT_TRUE(truncated.exchanges.empty());
}

TEST(DialogModal, ClearsTheApplicationsMainWindowReference) {
  CWinApp app;
  CProbeDlg dialog;
  // With m_pMainWnd pointing at the dialog, the run leaves it null, while AfxGetApp still returns
  // the same application.
  app.m_pMainWnd = &dialog;
  dialog.onInit = [](CProbeDlg& self) { self.EndDialog(IDOK); };
  dialog.DoModal();
  EXPECT_EQ(app.m_pMainWnd, nullptr);
  EXPECT_EQ(AfxGetApp(), &app);
}

TEST(DialogSize, SizeChangesReachTheMapAndTheFirstComesBeforeTheControls) {
  CProbeDlg dialog;
  ModalAnswers answers;
  answers.Expect<QDialog>([&](QDialog* window) {
    window->resize(320, 240);
    // Processing events delivers the resize before the direct message that follows.
    QApplication::processEvents();
    // MAKELPARAM puts the width 50 in the low word and the height 60 in the high word.
    SendMessage(dialog.m_hWnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(50, 60));
    dialog.EndDialog(IDOK);
  });
  dialog.DoModal();
  ASSERT_EQ(dialog.sizes.size(), 3u);
  // The first size record comes during creation, before the controls exist. The next two come from
  // the 320×240 resize and from the direct message.
  EXPECT_FALSE(dialog.sizeSawControls[0]);
  EXPECT_EQ(dialog.sizes[1], std::make_pair(320, 240));
  EXPECT_EQ(dialog.sizes[2], std::make_pair(50, 60));
}

TEST(RuntimeClass, ClassesAnswerTheirNameAndBase) {
  CProbeDlg probe;
  CPlainProbeDlg plain;
  CDialog dialog(1);
  CWinApp app;
  EXPECT_STREQ(probe.GetRuntimeClass()->m_lpszClassName, "CProbeDlg");
  EXPECT_EQ(probe.GetRuntimeClass()->m_pBaseClass, RUNTIME_CLASS(CDialog));
  EXPECT_STREQ(plain.GetRuntimeClass()->m_lpszClassName, "CProbeDlg");
  EXPECT_STREQ(dialog.GetRuntimeClass()->m_lpszClassName, "CDialog");
  EXPECT_STREQ(dialog.GetRuntimeClass()->m_pBaseClass->m_lpszClassName, "CWnd");
  EXPECT_STREQ(app.GetRuntimeClass()->m_lpszClassName, "CWinApp");
  // IsKindOf checks the class's base chain, which for CDialog leads to CWnd, while CWinApp is not
  // a CWnd.
  EXPECT_TRUE(probe.IsKindOf(RUNTIME_CLASS(CWnd)));
  EXPECT_FALSE(app.IsKindOf(RUNTIME_CLASS(CWnd)));
}

}  // namespace
