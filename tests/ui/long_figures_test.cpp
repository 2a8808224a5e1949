// SPDX-License-Identifier: GPL-3.0-or-later
// Figures in their edits: every figure up to "99999.99" shows whole, as the
// rendered edit shows it; a longer one shows from its first character, and
// its tooltip gives it in full. Run at scale 1 and, by a second test run
// with QT_SCALE_FACTOR=2, at scale 2.

#include <QDialog>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QTest>
#include <cmath>

#include "platform/window_record.h"
#include "res/resource_ids.h"
#include "ui/form_fields.h"
#include "tests/support/window_widgets.h"
#include "tests/ui/form_fixture.h"

namespace {

using LongFiguresTest = FormTest;
using FiguresFitTest = FormTest;

constexpr char kWidestFigure[] = "99999.99";

// The columns of the rendered edit, in pixels of its own size, that hold
// ink of its text: the dark pixels between the frame's rows and columns.
struct Ink {
  double first = -1, last = -1;  // logical pixels; -1: none
};

Ink InkOfText(QLineEdit* edit) {
  const QPixmap pixmap = edit->grab();
  const QImage image = pixmap.toImage().convertToFormat(QImage::Format_RGB32);
  const double ratio = pixmap.devicePixelRatio();
  const int border = static_cast<int>(std::ceil(3 * ratio));  // frame and its shade
  Ink ink;
  for (int x = border; x < image.width() - border; ++x) {
    for (int y = border; y < image.height() - border; ++y) {
      if (qGray(image.pixel(x, y)) >= 128) continue;
      if (ink.first < 0) ink.first = x / ratio;
      ink.last = (x + 1) / ratio;
      break;
    }
  }
  return ink;
}

// The figure shows whole in the edit: the font's width of the text fits the
// box inside the frame, and the rendered text is as wide as that width,
// clear of the frame on both sides; its tooltip is the edit's own tip
// (`own`) alone.
void ExpectShownWhole(QLineEdit* edit, const QString& own = {}) {
  const QString text = edit->text().trimmed();
  SCOPED_TRACE(text.toStdString());
  edit->grab();  // paints it, which places the view
  const double advance = QFontMetricsF(edit->font()).horizontalAdvance(text);
  const Ink ink = InkOfText(edit);
  ASSERT_GE(ink.first, 0) << "no text rendered";
  EXPECT_GE(ink.last - ink.first, advance - 3) << "the text is cut";
  EXPECT_GT(ink.first, 2);
  EXPECT_LT(ink.last, edit->width() - 2);
  EXPECT_EQ(edit->toolTip(), own);
}

QString OwnTip(int id);

// The dialogs' font and their edits' narrow one are those chosen, not
// whatever the machine substitutes: their widths decide what fits.
TEST_F(FiguresFitTest, TheDialogAndItsEditsHaveTheirFonts) {
  RunForm([&] {
    EXPECT_EQ(QFontInfo(Edit(IDC_DISPLACEMENT)->window()->font()).family(), "DejaVu Sans");
    EXPECT_EQ(QFontInfo(Edit(IDC_DISPLACEMENT)->font()).family(), "Liberation Sans Narrow");
  });
}

// Every input, at its widest, after Compute writes it back.
TEST_F(FiguresFitTest, EveryInputUpTo99999Point99ShowsWhole) {
  RunForm([&] {
    for (int id = IDC_DISPLACEMENT; id <= IDC_HORN_COEFFICIENT; ++id) {
      Retype(id, id == IDC_HORN_COEFFICIENT ? "1.6" : kWidestFigure);
    }
    Retype(IDC_EXHAUST_DURATION, "180.8");
    Retype(IDC_RPM, "12500");
    Click(IDC_COMPUTE);
    for (int id = IDC_DISPLACEMENT; id <= IDC_HORN_COEFFICIENT; ++id) {
      QLineEdit* edit = Edit(id);
      if (Record().computed == 1 && id != IDC_HORN_COEFFICIENT && id != IDC_EXHAUST_DURATION &&
          id != IDC_RPM) {
        EXPECT_EQ(edit->text(), kWidestFigure);
      }
      ExpectShownWhole(edit, OwnTip(id));
    }
    EXPECT_EQ(Text(IDC_RPM), "12500.00");
  });
}

// Every result field, each with the widest figure.
TEST_F(FiguresFitTest, EveryResultUpTo99999Point99ShowsWhole) {
  RunForm([&] {
    Click(IDC_COMPUTE);
    answers_.Expect<QDialog>([](QDialog* results) {
      const HWND dialog = DialogRecordOfWidget(results);
      for (int id = IDC_D0; id <= IDC_LT; ++id) {
        auto* edit = ControlWidget<QLineEdit>(dialog, id);
        edit->setText(kWidestFigure);
        edit->setCursorPosition(0);
        ExpectShownWhole(edit);
      }
      QTest::keyClick(results, Qt::Key_Return);
    });
    Click(IDC_SHOW);
  });
}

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
    Retype(IDC_POWER, "1e6");
    Click(IDC_COMPUTE);
    EXPECT_EQ(Text(IDC_POWER), "1000000.00");
    EXPECT_EQ(Edit(IDC_POWER)->toolTip(), TipWithText(OwnTip(IDC_POWER), "1000000.00"));
    EXPECT_EQ(Edit(IDC_HORN_COEFFICIENT)->toolTip(), OwnTip(IDC_HORN_COEFFICIENT));
    for (int id = IDC_DISPLACEMENT; id <= IDC_HORN_COEFFICIENT; ++id) {
      ExpectStartShown(Edit(id));
      ExpectTooltipWhereCut(Edit(id), OwnTip(id));
    }
  });
}

TEST_F(LongFiguresTest, TheResultsShowEachFigureFromItsFirstDigit) {
  RunForm([&] {
    Retype(IDC_RPM, "450");
    Click(IDC_COMPUTE);
    ExpectOutsideRangeMessage();
    answers_.Expect<QDialog>([](QDialog* results) {
      const HWND dialog = DialogRecordOfWidget(results);
      auto* l12 = ControlWidget<QLineEdit>(dialog, IDC_L12);
      EXPECT_EQ(l12->text(), "2337309.14");
      EXPECT_EQ(l12->toolTip(), l12->text());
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
