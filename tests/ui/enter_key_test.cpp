// SPDX-License-Identifier: GPL-3.0-or-later
// The Enter key as a keyboard user meets it: in an edit of the form it
// computes (Compute is the form's default button), on a focused button it
// presses that button, and in the results dialog it is OK.

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>

#include "platform/window_record.h"
#include "res/resource_ids.h"
#include "tests/support/window_widgets.h"
#include "tests/ui/form_fixture.h"

namespace {

using EnterKeyTest = FormTest;

// Tabs from the focused control until `target` has the focus, as the user
// does; at most one round.
void TabTo(QWidget* window, QWidget* target) {
  // Focus events, which make Qt's auto-default buttons, come only to the
  // active window.
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  for (int i = 0; i < 30 && window->focusWidget() != target; ++i) {
    QTest::keyClick(window->focusWidget() != nullptr ? window->focusWidget() : window, Qt::Key_Tab);
  }
  ASSERT_EQ(window->focusWidget(), target);
}

class EnterInEditTest : public FormTest, public ::testing::WithParamInterface<int> {};

// Tabbing from "A propos" on to an edit must not leave that button to take
// the Enter.
TEST_P(EnterInEditTest, Computes) {
  RunForm([&] {
    QWidget* edit = Edit(GetParam());
    TabTo(edit->window(), Button(IDC_APROPOS));
    TabTo(edit->window(), edit);
    ExpectNoModalWindow([&] { QTest::keyClick(edit, Qt::Key_Return); });
    EXPECT_EQ(Record().computed, 1);
    EXPECT_TRUE(Enabled(IDC_SHOW));
    EXPECT_TRUE(edit->window()->isVisible());  // the form goes on
  });
}

INSTANTIATE_TEST_SUITE_P(EnterKey, EnterInEditTest,
                         ::testing::Range(int{IDC_DISPLACEMENT}, int{IDC_HORN_COEFFICIENT} + 1));

// The form opens with the keys in the first input, its text selected: what
// the user types replaces it, and Enter computes with it.
TEST_F(EnterKeyTest, TheFormOpensReadyToTypeTheFirstInput) {
  RunForm([&] {
    QLineEdit* edit = Edit(IDC_DISPLACEMENT);
    QWidget* form = edit->window();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    ASSERT_EQ(QApplication::focusWidget(), edit);
    EXPECT_EQ(edit->selectedText(), "124.90");
    QTest::keyClicks(QApplication::focusWidget(), "130");
    EXPECT_EQ(edit->text(), "130");
    EXPECT_EQ(Record().displacement, 130.0);
    ExpectNoModalWindow([&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); });
    EXPECT_EQ(Record().computed, 1);
    EXPECT_EQ(edit->text(), "130.00");
  });
}

TEST_F(EnterKeyTest, EnterOnAFocusedButtonPressesThatButton) {
  RunForm([&] {
    QWidget* form = Edit(IDC_DISPLACEMENT)->window();
    TabTo(form, Button(IDC_APROPOS));
    answers_.Expect<QDialog>([](QDialog* about) {
      EXPECT_EQ(about->windowTitle(), "A Propos Tubrix");
      QTest::keyClick(about, Qt::Key_Return);  // its OK
    });
    QTest::keyClick(Button(IDC_APROPOS), Qt::Key_Return);
    EXPECT_EQ(answers_.pending(), 0);
    EXPECT_EQ(Record().computed, 0);

    Click(IDC_COMPUTE);
    TabTo(form, Button(IDC_SHOW));
    answers_.Expect<QDialog>([](QDialog* results) {
      EXPECT_EQ(results->windowTitle(), "Tubrix Outputs");
      QTest::keyClick(results, Qt::Key_Return);
    });
    QTest::keyClick(Button(IDC_SHOW), Qt::Key_Return);
    EXPECT_EQ(answers_.pending(), 0);
    EXPECT_TRUE(Enabled(IDC_SAVE));
  });
}

// In the results dialog Enter is OK, wherever the focus is.
TEST_F(EnterKeyTest, EnterInTheResultsIsOk) {
  RunForm([&] {
    Click(IDC_COMPUTE);
    answers_.Expect<QDialog>([](QDialog* results) {
      QWidget* lt = ControlWidget<QWidget>(DialogRecordOfWidget(results), IDC_LT);
      TabTo(results, lt);
      QTest::keyClick(lt, Qt::Key_Return);
    });
    ExpectNoMessageBox([&] { Click(IDC_SHOW); });  // OK: no "New Computation"
    EXPECT_TRUE(Enabled(IDC_SAVE));
  });
}

}  // namespace
