// SPDX-License-Identifier: GPL-3.0-or-later
// Figures longer than their edit: written by the program, each shows from
// its first character, and its tooltip gives it in full.

#include <QDialog>
#include <QLineEdit>
#include <QTest>

#include "platform/window_record.h"
#include "res/resource_ids.h"
#include "ui/form_fields.h"
#include "tests/support/window_widgets.h"
#include "tests/ui/form_fixture.h"

namespace {

using LongFiguresTest = FormTest;

// The edit shows its text from the first character: the cursor is there and,
// once painted, lies inside the box, not scrolled out to the left.
void ExpectStartShown(QLineEdit* edit) {
  SCOPED_TRACE(edit->text().toStdString());
  edit->grab();  // paints it, which places the view
  EXPECT_EQ(edit->cursorPosition(), 0);
  const QRect cursor = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
  EXPECT_GE(cursor.center().x(), 0);
  EXPECT_LE(cursor.center().x(), edit->width());
}

// The tip of the form's input `id` (its unit and range).
QString OwnTip(int id) {
  for (const FormField& field : kFormFields) {
    if (field.id == id) return QString::fromUtf16(field.tip);
  }
  return {};
}

// The edit's own tip followed by the text, or the text alone.
QString TipWithText(const QString& own, const QString& text) {
  return own.isEmpty() ? text : own + "\n" + text;
}

// A text that needs more room than its edit has is in its tooltip, under
// the edit's own tip (`own`); one that fits leaves the own tip alone.
void ExpectTooltipWhereCut(QLineEdit* edit, const QString& own = {}) {
  const int needed = edit->fontMetrics().horizontalAdvance(edit->text());
  if (needed > edit->width()) {
    EXPECT_EQ(edit->toolTip(), TipWithText(own, edit->text()));
  } else if (needed < edit->width() / 2) {
    EXPECT_EQ(edit->toolTip(), own);
  }
}

TEST_F(LongFiguresTest, TheFormShowsEachInputFromItsFirstDigit) {
  RunForm([&] {
    Retype(IDC_RPM, "12500");
    Click(IDC_COMPUTE);
    EXPECT_EQ(Text(IDC_RPM), "12500.00");
    EXPECT_EQ(Edit(IDC_RPM)->toolTip(), TipWithText(OwnTip(IDC_RPM), "12500.00"));
    EXPECT_EQ(Edit(IDC_HORN_COEFFICIENT)->toolTip(), OwnTip(IDC_HORN_COEFFICIENT));
    for (int id = IDC_DISPLACEMENT; id <= IDC_HORN_COEFFICIENT; ++id) {
      ExpectStartShown(Edit(id));
      ExpectTooltipWhereCut(Edit(id), OwnTip(id));
    }
  });
}

TEST_F(LongFiguresTest, TheResultsShowEachFigureFromItsFirstDigit) {
  RunForm([&] {
    Retype(IDC_RPM, "900");
    Click(IDC_COMPUTE);
    answers_.Expect<QDialog>([](QDialog* results) {
      const HWND dialog = DialogRecordOfWidget(results);
      auto* l12 = ControlWidget<QLineEdit>(dialog, IDC_L12);
      EXPECT_EQ(l12->text(), "48641.70");
      EXPECT_EQ(l12->toolTip(), "48641.70");
      for (int id = IDC_D0; id <= IDC_LT; ++id) {
        auto* edit = ControlWidget<QLineEdit>(dialog, id);
        ExpectStartShown(edit);
        ExpectTooltipWhereCut(edit);
      }
      QTest::keyClick(results, Qt::Key_Return);
    });
    Click(IDC_SHOW);
  });
}

// Typing shows where the typing goes, as always; the tooltip follows the
// text.
TEST_F(LongFiguresTest, TypedTextKeepsTheCursorWhereItIsTyped) {
  RunForm([&] {
    Retype(IDC_RPM, "123456789");
    EXPECT_EQ(Edit(IDC_RPM)->cursorPosition(), 9);
    EXPECT_EQ(Edit(IDC_RPM)->toolTip(), TipWithText(OwnTip(IDC_RPM), "123456789"));
    Retype(IDC_RPM, "1");
    EXPECT_EQ(Edit(IDC_RPM)->toolTip(), OwnTip(IDC_RPM));
  });
}

}  // namespace
