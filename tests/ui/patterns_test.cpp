// SPDX-License-Identifier: GPL-3.0-or-later
// Patterns... and Sweep... in the results dialog, driven as a builder
// drives them: the dialogs filled through their widgets, the save dialog
// answered, and every file written compared byte for byte with what
// tubrix-draw writes for the same design and options.

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <string>

#include "platform/window_record.h"
#include "res/resource_ids.h"
#include "tests/support/window_widgets.h"
#include "tests/ui/form_fixture.h"
#include "ui/patterns_dlg.h"

namespace {

QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// What tubrix-draw writes for the default design and `options` to `file`.
QByteArray DrawnByCommand(QStringList options, const QString& file) {
  options << "-o" << file;
  QProcess draw;
  draw.start(QStringLiteral(TUBRIX_DRAW), options);
  EXPECT_TRUE(draw.waitForFinished(60000));
  EXPECT_EQ(draw.exitCode(), 0) << draw.readAllStandardError().toStdString();
  return ReadFile(file);
}

// Replaces an edit's text as a person does: select all, type.
void TypeInto(QLineEdit* edit, const QString& text) {
  ASSERT_NE(edit, nullptr);
  edit->setFocus(Qt::TabFocusReason);
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(edit, Qt::Key_Backspace);
  QTest::keyClicks(edit, text);
}

// Chooses item `index` of a drop-down list with the keyboard.
void Choose(QComboBox* combo, int index) {
  ASSERT_NE(combo, nullptr);
  combo->setFocus(Qt::TabFocusReason);
  QTest::keyClick(combo, Qt::Key_Home);
  for (int i = 0; i < index; ++i) QTest::keyClick(combo, Qt::Key_Down);
  EXPECT_EQ(combo->currentIndex(), index);
}

// Sets a check box with the space bar.
void SetChecked(QCheckBox* box, bool checked) {
  ASSERT_NE(box, nullptr);
  box->setFocus(Qt::TabFocusReason);
  if (box->isChecked() != checked) QTest::keyClick(box, Qt::Key_Space);
  EXPECT_EQ(box->isChecked(), checked);
}

// One way of filling the pattern dialog, and the same as tubrix-draw's
// options.
struct PatternCase {
  std::string name;
  QString thickness, seam, sweep;
  int paper;  // item of the list; 5 custom
  QString width, height;
  int unit;
  bool cutOnly;
  QString file;  // the name typed, with its ending
  QStringList options;
};

class PatternsTest : public FormTest, public ::testing::WithParamInterface<PatternCase> {
 protected:
  void SetUp() override { ASSERT_TRUE(folder_.isValid()); }

  QString PathOf(const QString& name) const { return folder_.filePath(name); }

  // Compute, Show; in the results dialog, clicks `button` and lets
  // `inside` queue the answers for what follows; then leaves the results
  // with OK.
  void FromResults(int button, const std::function<void()>& inside) {
    Click(IDC_COMPUTE);
    answers_.Expect<QDialog>([this, button, inside](QDialog* results) {
      const HWND dialog = DialogRecordOfWidget(results);
      inside();
      QTest::mouseClick(ControlWidget<QPushButton>(dialog, button), Qt::LeftButton);
      QTest::mouseClick(ControlWidget<QPushButton>(dialog, IDOK), Qt::LeftButton);
    });
    Click(IDC_SHOW);
    EXPECT_EQ(answers_.pending(), 0);
  }

  // Answers the pattern dialog: fills it as `row` says, then OK.
  void FillPatterns(const PatternCase& row) {
    answers_.Expect<QDialog>([row](QDialog* patterns) {
      EXPECT_EQ(patterns->windowTitle(), "Patterns");
      const HWND dialog = DialogRecordOfWidget(patterns);
      TypeInto(ControlWidget<QLineEdit>(dialog, IDC_SHEET_THICKNESS), row.thickness);
      TypeInto(ControlWidget<QLineEdit>(dialog, IDC_SEAM_ALLOWANCE), row.seam);
      TypeInto(ControlWidget<QLineEdit>(dialog, IDC_MAX_SWEEP), row.sweep);
      Choose(ControlWidget<QComboBox>(dialog, IDC_PAPER), row.paper);
      auto* width = ControlWidget<QLineEdit>(dialog, IDC_PAPER_WIDTH);
      EXPECT_EQ(width->isEnabled(), row.paper == 5);
      if (row.paper == 5) {
        TypeInto(width, row.width);
        TypeInto(ControlWidget<QLineEdit>(dialog, IDC_PAPER_HEIGHT), row.height);
      }
      Choose(ControlWidget<QComboBox>(dialog, IDC_UNITS), row.unit);
      SetChecked(ControlWidget<QCheckBox>(dialog, IDC_CUT_ONLY), row.cutOnly);
      QTest::keyClick(patterns, Qt::Key_Return);
    });
  }

  // Answers the save dialog: checks the types offered, types the name.
  void SaveAs(const QString& path, const QStringList& types) {
    answers_.Expect<QFileDialog>([path, types](QFileDialog* dialog) {
      EXPECT_EQ(dialog->nameFilters(), types);
      TypeFileNameAndAccept(dialog, path);
    });
  }

  QTemporaryDir folder_;
};

const QStringList kPatternTypes = {"PDF for printing at 1:1 (*.pdf)",
                                   "DXF for laser and plasma cutters (*.dxf)", "SVG (*.svg)"};
const QStringList kCutTypes = {"DXF for laser and plasma cutters (*.dxf)", "SVG (*.svg)"};

TEST_P(PatternsTest, WritesWhatTubrixDrawWrites) {
  const PatternCase& row = GetParam();
  RunForm([&] {
    FromResults(IDC_PATTERNS, [&] {
      FillPatterns(row);
      SaveAs(PathOf(row.file), row.cutOnly ? kCutTypes : kPatternTypes);
    });
  });
  const QByteArray written = ReadFile(PathOf(row.file));
  EXPECT_GT(written.size(), 1000);
  EXPECT_EQ(written, DrawnByCommand(row.options, PathOf("command-" + row.file)));
}

INSTANTIATE_TEST_SUITE_P(
    Results, PatternsTest,
    ::testing::Values(
        PatternCase{"DefaultPdf", "0", "0", "180", 0, "", "", 0, false, "chamber.pdf", {}},
        PatternCase{"LetterInInches", "0.8", "8", "90", 2, "", "", 1, false, "letter.pdf",
                    {"--sheet-thickness", "0.8", "--seam-allowance", "8", "--max-sweep", "90",
                     "--paper", "letter", "--units", "in"}},
        PatternCase{"CustomPaper", "1.5", "0", "120", 5, "600", "900", 0, false, "plotter.pdf",
                    {"--sheet-thickness", "1.5", "--max-sweep", "120", "--paper", "600x900"}},
        PatternCase{"Dxf", "1", "5", "180", 0, "", "", 0, false, "chamber.dxf",
                    {"--sheet-thickness", "1", "--seam-allowance", "5"}},
        PatternCase{"CutOnlyDxf", "0", "6", "100", 0, "", "", 0, true, "cut.dxf",
                    {"--seam-allowance", "6", "--max-sweep", "100", "--cut-only"}},
        PatternCase{"Svg", "0.5", "0", "180", 0, "", "", 1, false, "chamber.svg",
                    {"--sheet-thickness", "0.5", "--units", "in"}},
        PatternCase{"CutOnlySvg", "0", "0", "60", 0, "", "", 0, true, "cut.svg",
                    {"--max-sweep", "60", "--cut-only"}}),
    CaseName());

// A value tubrix-draw refuses: its words in the message box, the dialog
// stays open with the field to mend, and nothing is written until the
// value is mended.
struct RefusalCase {
  std::string name;
  int field;
  QString typed;
  QString message;
};

class PatternRefusalTest : public FormTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(PatternRefusalTest, KeepsTheDialogOpenAndWritesNothing) {
  const RefusalCase& row = GetParam();
  QTemporaryDir folder;
  RunForm([&] {
    Click(IDC_COMPUTE);
    answers_.Expect<QDialog>([&](QDialog* results) {
      answers_.Expect<QDialog>([&](QDialog* patterns) {
        const HWND dialog = DialogRecordOfWidget(patterns);
        if (row.field == IDC_PAPER_WIDTH) Choose(ControlWidget<QComboBox>(dialog, IDC_PAPER), 5);
        QLineEdit* edit = ControlWidget<QLineEdit>(dialog, row.field);
        const QString before = edit->text();
        TypeInto(edit, row.typed);
        ExpectMessage(QString(row.message)
                          .replace("%H", ControlWidget<QLineEdit>(dialog, IDC_PAPER_HEIGHT)->text()));
        QTest::keyClick(patterns, Qt::Key_Return);
        EXPECT_EQ(answers_.pending(), 0);
        EXPECT_TRUE(patterns->isVisible());
        EXPECT_EQ(patterns->focusWidget(), edit);
        // Mended, it goes on to the save dialog; cancelled there, nothing.
        TypeInto(edit, before);
        answers_.Expect<QFileDialog>([](QFileDialog* save) { save->reject(); });
        QTest::keyClick(patterns, Qt::Key_Return);
      });
      QTest::mouseClick(ControlWidget<QPushButton>(DialogRecordOfWidget(results), IDC_PATTERNS),
                        Qt::LeftButton);
      QTest::mouseClick(ControlWidget<QPushButton>(DialogRecordOfWidget(results), IDOK),
                        Qt::LeftButton);
    });
    Click(IDC_SHOW);
    EXPECT_EQ(answers_.pending(), 0);
  });
  EXPECT_EQ(FolderContent(folder.path()), QStringList{});
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, PatternRefusalTest,
    ::testing::Values(
        RefusalCase{"NegativeThickness", IDC_SHEET_THICKNESS, "-1",
                    "Sheet thickness: \"-1\" is not a number of 0 or more (mm)"},
        RefusalCase{"WordForAllowance", IDC_SEAM_ALLOWANCE, "wide",
                    "Seam allowance: \"wide\" is not a number of 0 or more (mm)"},
        RefusalCase{"HugeAllowance", IDC_SEAM_ALLOWANCE, "1e400",
                    "Seam allowance: \"1e400\" is out of range"},
        RefusalCase{"SweepBeyondACircle", IDC_MAX_SWEEP, "361",
                    "Largest sweep: \"361\" is not a number from 1 to 360 (degrees)"},
        RefusalCase{"PaperTooSmall", IDC_PAPER_WIDTH, "100",
                    "Paper: \"100x%H\" is not a4, a3, letter, legal, tabloid or WIDTHxHEIGHT in "
                    "mm (each side 150 to 5080)"}),
    CaseName());

// A design tubrix-draw will not draw: its message, and no file.
TEST_F(FormTest, PatternsOfADesignWithoutPatternsAreRefused) {
  QTemporaryDir folder;
  RunForm([&] {
    Retype(IDC_POWER, "0.1");
    Click(IDC_COMPUTE);
    ExpectOutsideRangeMessage();
    answers_.Expect<QDialog>([&](QDialog* results) {
      answers_.Expect<QDialog>([](QDialog* patterns) { QTest::keyClick(patterns, Qt::Key_Return); });
      answers_.Expect<QFileDialog>([&](QFileDialog* save) {
        TypeFileNameAndAccept(save, folder.filePath("chamber.pdf"));
      });
      answers_.Expect<QMessageBox>([](QMessageBox* box) {
        EXPECT_TRUE(box->text().startsWith("this design cannot be drawn:\n  ")) 
            << box->text().toStdString();
        box->accept();
      });
      QTest::mouseClick(ControlWidget<QPushButton>(DialogRecordOfWidget(results), IDC_PATTERNS),
                        Qt::LeftButton);
      QTest::mouseClick(ControlWidget<QPushButton>(DialogRecordOfWidget(results), IDOK),
                        Qt::LeftButton);
    });
    Click(IDC_SHOW);
    EXPECT_EQ(answers_.pending(), 0);
  });
  EXPECT_EQ(FolderContent(folder.path()), QStringList{});
}

// The chart of a sweep, as tubrix-draw --sweep draws it.
struct SweepCase {
  std::string name;
  int input;  // in the form's order
  QString from, to, step;
  QString file;
  QString range;  // tubrix-draw's INPUT=FROM:TO:STEP
};

class SweepTest : public PatternsTest {};

TEST_F(SweepTest, WritesTheChartTubrixDrawWrites) {
  const SweepCase rows[] = {
      {"RpmSvg", 5, "8000", "13000", "250", "rpm.svg", "rpm=8000:13000:250"},
      {"PortWidthPdf", 2, "30", "45", "0.5", "width.pdf", "port-width=30:45:0.5"},
  };
  for (const SweepCase& row : rows) {
    SCOPED_TRACE(row.name);
    RunForm([&] {
      FromResults(IDC_SWEEP, [&] {
        answers_.Expect<QDialog>([&](QDialog* sweep) {
          EXPECT_EQ(sweep->windowTitle(), "Sweep");
          const HWND dialog = DialogRecordOfWidget(sweep);
          auto* inputs = ControlWidget<QComboBox>(dialog, IDC_SWEEP_INPUT);
          ASSERT_EQ(inputs->count(), 8);
          EXPECT_EQ(inputs->itemText(2), "Exhaut port width");
          Choose(inputs, row.input);
          TypeInto(ControlWidget<QLineEdit>(dialog, IDC_SWEEP_FROM), row.from);
          TypeInto(ControlWidget<QLineEdit>(dialog, IDC_SWEEP_TO), row.to);
          TypeInto(ControlWidget<QLineEdit>(dialog, IDC_SWEEP_STEP), row.step);
          QTest::keyClick(sweep, Qt::Key_Return);
        });
        SaveAs(PathOf(row.file), {"PDF (*.pdf)", "SVG (*.svg)"});
      });
    });
    const QByteArray written = ReadFile(PathOf(row.file));
    EXPECT_GT(written.size(), 1000);
    EXPECT_EQ(written, DrawnByCommand({"--sweep", row.range}, PathOf("command-" + row.file)));
  }
}

TEST_F(SweepTest, AStepOfZeroKeepsTheDialogOpen) {
  RunForm([&] {
    FromResults(IDC_SWEEP, [&] {
      answers_.Expect<QDialog>([&](QDialog* sweep) {
        const HWND dialog = DialogRecordOfWidget(sweep);
        TypeInto(ControlWidget<QLineEdit>(dialog, IDC_SWEEP_STEP), "0");
        ExpectMessage("the step must not be 0");
        QTest::keyClick(sweep, Qt::Key_Return);
        EXPECT_TRUE(sweep->isVisible());
        TypeInto(ControlWidget<QLineEdit>(dialog, IDC_SWEEP_FROM), "fast");
        ExpectMessage("From: \"fast\" is not a number");
        QTest::keyClick(sweep, Qt::Key_Return);
        EXPECT_TRUE(sweep->isVisible());
        QTest::keyClick(sweep, Qt::Key_Escape);
      });
    });
  });
  EXPECT_EQ(FolderContent(folder_.path()), QStringList{});
}

}  // namespace
