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
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "platform/window_record.h"
#include "res/resource_ids.h"
#include "tests/support/window_widgets.h"
#include "tests/ui/form_fixture.h"
#include "ui/field_text.h"
#include "ui/form_fields.h"
#include "ui/patterns_dlg.h"
#include "options/option_rules.h"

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
  QString weldGap = "0";
  QString bends = {};  // as typed
  int seamAt = 0;      // inside, outside, top, bottom
  int dxf = 0;         // polylines, lines and arcs
};

// The dialogs' fields are remembered for the run: each test leaves them as
// it found them.
class KeptChoices {
 public:
  KeptChoices() : kept_(RunChoices()) {}
  ~KeptChoices() { RunChoices() = kept_; }
  KeptChoices(const KeptChoices&) = delete;
  KeptChoices& operator=(const KeptChoices&) = delete;

 private:
  DrawingChoices kept_;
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
      TypeInto(ControlWidget<QLineEdit>(dialog, IDC_WELD_GAP), row.weldGap);
      TypeInto(ControlWidget<QLineEdit>(dialog, IDC_MAX_SWEEP), row.sweep);
      TypeInto(ControlWidget<QLineEdit>(dialog, IDC_BENDS), row.bends);
      auto* seams = ControlWidget<QComboBox>(dialog, IDC_SEAM_AT);
      EXPECT_EQ(seams->isEnabled(), !row.bends.isEmpty());
      if (!row.bends.isEmpty()) Choose(seams, row.seamAt);
      Choose(ControlWidget<QComboBox>(dialog, IDC_PAPER), row.paper);
      auto* width = ControlWidget<QLineEdit>(dialog, IDC_PAPER_WIDTH);
      EXPECT_EQ(width->isEnabled(), row.paper == 5);
      if (row.paper == 5) {
        TypeInto(width, row.width);
        TypeInto(ControlWidget<QLineEdit>(dialog, IDC_PAPER_HEIGHT), row.height);
      }
      Choose(ControlWidget<QComboBox>(dialog, IDC_UNITS), row.unit);
      Choose(ControlWidget<QComboBox>(dialog, IDC_DXF_ENTITIES), row.dxf);
      SetChecked(ControlWidget<QCheckBox>(dialog, IDC_CUT_ONLY), row.cutOnly);
      SetChecked(ControlWidget<QCheckBox>(dialog, IDC_OPEN_WHEN_SAVED), false);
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
  KeptChoices choices_;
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
                    {"--max-sweep", "60", "--cut-only"}},
        PatternCase{"WeldGapDxfInLinesAndArcs", "0", "0", "180", 0, "", "", 0, false, "gap.dxf",
                    {"--weld-gap", "1.5", "--dxf-entities", "lines"}, "1.5", "", 0, 1},
        // Bends as tubrix-draw's --bend takes them, apart by spaces or
        // semicolons, and where their seams lie.
        PatternCase{"BentPdfSeamsOnTop", "1", "4", "120", 0, "", "", 0, false, "bent.pdf",
                    {"--sheet-thickness", "1", "--seam-allowance", "4", "--max-sweep", "120",
                     "--bend", "header=30/3", "--bend", "belly=45/3@-90", "--seam-at", "top"},
                    "0", " header=30/3;belly=45/3@-90 ", 2},
        PatternCase{"BentDxfInLines", "0", "0", "180", 0, "", "", 0, false, "bent.dxf",
                    {"--bend", "diffuser-cone-2=20/2", "--bend", "stinger=60/3@90",
                     "--dxf-entities", "lines"},
                    "0", "diffuser-cone-2=20/2   stinger=60/3@90", 0, 1},
        // A weld gap on bent segments as on straight pieces.
        PatternCase{"BentDxfWithWeldGap", "1", "0", "180", 0, "", "", 0, false, "bentgap.dxf",
                    {"--sheet-thickness", "1", "--weld-gap", "0.8", "--bend",
                     "diffuser-cone-1=90/4", "--bend", "header=30/2"},
                    "0.8", "diffuser-cone-1=90/4 header=30/2", 0, 0},
        PatternCase{"BentCutSvgSeamsOutside", "0", "0", "180", 0, "", "", 1, true, "bent.svg",
                    {"--bend", "stinger=60/3@90", "--seam-at", "outside", "--units", "in",
                     "--cut-only"},
                    "0", "stinger=60/3@90", 1}),
    CaseName());

// The pattern options accepted are kept for the next run in the user's
// configuration folder (here the test's own) and the first dialog of a run
// starts from them; a kept list item the list does not have is passed
// over.
TEST_F(PatternsTest, TheOptionsComeBackInTheNextRun) {
  QTemporaryDir config;
  ASSERT_TRUE(config.isValid());
  const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
  qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
  CWinApp app(u"patterns_profile");
  app.SetRegistryKey(u"Applications locales générées par AppWizard");
  // What an earlier run kept.
  app.WriteProfileString(u"Patterns", u"sheet-thickness", u"1.5");
  app.WriteProfileString(u"Patterns", u"bends", u"header=30/3");
  app.WriteProfileString(u"Patterns", u"units", u"1");
  app.WriteProfileString(u"Patterns", u"paper", u"9");  // no such item
  RestoreKeptChoices();  // as the program does at start
  RunForm([&] {
    FromResults(IDC_PATTERNS, [&] {
      answers_.Expect<QDialog>([&](QDialog* patterns) {
        const HWND dialog = DialogRecordOfWidget(patterns);
        EXPECT_EQ(ControlWidget<QLineEdit>(dialog, IDC_SHEET_THICKNESS)->text(), "1.5");
        EXPECT_EQ(ControlWidget<QLineEdit>(dialog, IDC_BENDS)->text(), "header=30/3");
        EXPECT_EQ(ControlWidget<QComboBox>(dialog, IDC_UNITS)->currentIndex(), 1);
        EXPECT_EQ(ControlWidget<QComboBox>(dialog, IDC_PAPER)->currentIndex(), 0);
        TypeInto(ControlWidget<QLineEdit>(dialog, IDC_SEAM_ALLOWANCE), "6");
        QTest::keyClick(patterns, Qt::Key_Return);
      });
      answers_.Expect<QFileDialog>([](QFileDialog* save) { save->reject(); });
    });
  });
  // Kept for the run after this one, the save cancelled or not.
  EXPECT_EQ(app.GetProfileString(u"Patterns", u"seam-allowance"), u"6");
  EXPECT_EQ(app.GetProfileString(u"Patterns", u"sheet-thickness"), u"1.5");
  EXPECT_EQ(app.GetProfileString(u"Patterns", u"paper"), u"0");
  qputenv("XDG_CONFIG_HOME", saved);
}

// Every field, "Open when saved" included, starts from the last value
// accepted in this run, also when the save that followed was cancelled.
TEST_F(PatternsTest, FieldsAreRememberedForTheRun) {
  const PatternCase row{"Remembered", "0.8", "6", "90", 5, "600", "900", 1, true, "", {},
                        "0", "header=30/3", 3, 1};
  RunForm([&] {
    FromResults(IDC_PATTERNS, [&] {
      FillPatterns(row);
      answers_.Expect<QFileDialog>([](QFileDialog* save) { save->reject(); });
    });
    // FillPatterns leaves "Open when saved" unchecked; this time it is checked.
    FromResults(IDC_PATTERNS, [&] {
      answers_.Expect<QDialog>([](QDialog* patterns) {
        SetChecked(ControlWidget<QCheckBox>(DialogRecordOfWidget(patterns), IDC_OPEN_WHEN_SAVED),
                   true);
        QTest::keyClick(patterns, Qt::Key_Return);
      });
      answers_.Expect<QFileDialog>([](QFileDialog* save) { save->reject(); });
    });
    FromResults(IDC_PATTERNS, [&] {
      answers_.Expect<QDialog>([&](QDialog* patterns) {
        const HWND dialog = DialogRecordOfWidget(patterns);
        const auto text = [dialog](int id) { return ControlWidget<QLineEdit>(dialog, id)->text(); };
        const auto item = [dialog](int id) {
          return ControlWidget<QComboBox>(dialog, id)->currentIndex();
        };
        EXPECT_EQ(text(IDC_SHEET_THICKNESS), "0.8");
        EXPECT_EQ(text(IDC_SEAM_ALLOWANCE), "6");
        EXPECT_EQ(text(IDC_WELD_GAP), "0");
        EXPECT_EQ(text(IDC_MAX_SWEEP), "90");
        EXPECT_EQ(text(IDC_BENDS), "header=30/3");
        EXPECT_EQ(item(IDC_SEAM_AT), 3);
        EXPECT_TRUE(ControlWidget<QComboBox>(dialog, IDC_SEAM_AT)->isEnabled());
        EXPECT_EQ(item(IDC_PAPER), 5);
        EXPECT_EQ(text(IDC_PAPER_WIDTH), "600");
        EXPECT_EQ(text(IDC_PAPER_HEIGHT), "900");
        EXPECT_EQ(item(IDC_UNITS), 1);
        EXPECT_EQ(item(IDC_DXF_ENTITIES), 1);
        EXPECT_TRUE(ControlWidget<QCheckBox>(dialog, IDC_CUT_ONLY)->isChecked());
        EXPECT_TRUE(ControlWidget<QCheckBox>(dialog, IDC_OPEN_WHEN_SAVED)->isChecked());
        QTest::keyClick(patterns, Qt::Key_Escape);
      });
    });
    // The sweep dialog's own check box is the same choice.
    FromResults(IDC_SWEEP, [&] {
      answers_.Expect<QDialog>([](QDialog* sweep) {
        EXPECT_TRUE(ControlWidget<QCheckBox>(DialogRecordOfWidget(sweep), IDC_OPEN_WHEN_SAVED)
                        ->isChecked());
        QTest::keyClick(sweep, Qt::Key_Escape);
      });
    });
  });
  EXPECT_EQ(FolderContent(folder_.path()), QStringList{});
}

// A value tubrix-draw refuses: its words in the message box, the dialog
// stays open with the field to mend, and nothing is written until the
// value is mended.
struct RefusalCase {
  std::string name;
  int field;
  QString typed;
  QString message;
  QString bends = {};  // typed into Bends first
  int otherField = 0;  // and this field, typed first
  QString otherTyped = {};
};

class PatternRefusalTest : public FormTest, public ::testing::WithParamInterface<RefusalCase> {
  KeptChoices choices_;
};

TEST_P(PatternRefusalTest, KeepsTheDialogOpenAndWritesNothing) {
  const RefusalCase& row = GetParam();
  QTemporaryDir folder;
  RunForm([&] {
    Click(IDC_COMPUTE);
    answers_.Expect<QDialog>([&](QDialog* results) {
      answers_.Expect<QDialog>([&](QDialog* patterns) {
        const HWND dialog = DialogRecordOfWidget(patterns);
        if (row.field == IDC_PAPER_WIDTH) Choose(ControlWidget<QComboBox>(dialog, IDC_PAPER), 5);
        if (!row.bends.isEmpty()) TypeInto(ControlWidget<QLineEdit>(dialog, IDC_BENDS), row.bends);
        if (row.otherField != 0) {
          TypeInto(ControlWidget<QLineEdit>(dialog, row.otherField), row.otherTyped);
        }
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
                    "Sheet thickness: \"-1\" is not a number from 0 to 10 (mm)"},
        RefusalCase{"WordForAllowance", IDC_SEAM_ALLOWANCE, "wide",
                    "Seam allowance: \"wide\" is not a number from 0 to 50 (mm)"},
        RefusalCase{"HugeAllowance", IDC_SEAM_ALLOWANCE, "1e400",
                    "Seam allowance: \"1e400\" is out of range"},
        RefusalCase{"SweepBeyondACircle", IDC_MAX_SWEEP, "361",
                    "Largest sweep: \"361\" is not a number from 1 to 360 (degrees)"},
        RefusalCase{"PaperTooSmall", IDC_PAPER_WIDTH, "100",
                    "Paper: \"100x%H\" is not a4, a3, letter, legal, tabloid or WIDTHxHEIGHT in "
                    "mm (each side 150 to 5080)"},
        RefusalCase{"WeldGapBeyondTen", IDC_WELD_GAP, "11",
                    "Weld gap: \"11\" is not a number from 0 to 10 (mm)"},
        // Options that cannot go together are refused before the file
        // dialog, by the field's label, as the options' rules word it.
        RefusalCase{"WeldGapWithSeamAllowance", IDC_WELD_GAP, "1",
                    "Weld gap: a weld gap and a seam allowance cannot go together: a butt seam "
                    "is welded edge to edge, a lap seam over its strip; give one of them",
                    {}, IDC_SEAM_ALLOWANCE, "6"},
        // So is a gap the design's pieces cannot take.
        RefusalCase{"WeldGapWiderThanSlivers", IDC_WELD_GAP, "2",
                    "Weld gap: a weld gap of 2 mm leaves no edge on the baffle cone (its pieces "
                    "sweep too little at its small end)",
                    {}, IDC_MAX_SWEEP, "1"},
        RefusalCase{"BendWithoutSegments", IDC_BENDS, "header=30/3 belly=45",
                    "Bends: \"belly=45\" is not SECTION=ANGLE/SEGMENTS[@ROLL]"},
        RefusalCase{"SectionBentTwice", IDC_BENDS, "header=30/3;header=20/2",
                    "Bends: header is bent twice; give one bend for each section"},
        // What the design cannot take is said while the bend can be mended.
        RefusalCase{"BendTooTight", IDC_BENDS, "header=90/4",
                    "Header: a 90 degree bend in 4 segments is too tight for its length: its "
                    "joints cross on the inside of the bend; use fewer segments or a smaller "
                    "angle"}),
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

// The range starts around the design's own value of the input, with the
// input's unit beside each field, and moves with the input chosen.
TEST_F(SweepTest, StartsAroundTheDesignsOwnValue) {
  RunForm([&] {
    FromResults(IDC_SWEEP, [&] {
      answers_.Expect<QDialog>([&](QDialog* sweep) {
        const HWND dialog = DialogRecordOfWidget(sweep);
        const auto texts = [&] {
          QStringList shown;
          for (const int id : {IDC_SWEEP_FROM, IDC_SWEEP_TO, IDC_SWEEP_STEP}) {
            shown << ControlWidget<QLineEdit>(dialog, id)->text();
          }
          for (const int id : {IDC_SWEEP_FROM_UNIT, IDC_SWEEP_TO_UNIT, IDC_SWEEP_STEP_UNIT}) {
            shown << ControlWidget<QLabel>(dialog, id)->text();
          }
          return shown;
        };
        // 9800 rpm: 7840 to 11760 in about 20 steps of a round 200.
        EXPECT_EQ(texts(), (QStringList{"7800", "11800", "200", "rpm", "rpm", "rpm"}));
        Choose(ControlWidget<QComboBox>(dialog, IDC_SWEEP_INPUT), 6);  // Desired power
        // 27 hp: 21.6 to 32.4; 0.54 a step rounds up to 1.
        EXPECT_EQ(texts(), (QStringList{"21", "33", "1", "hp", "hp", "hp"}));
        QTest::keyClick(sweep, Qt::Key_Escape);
      });
    });
  });
}

// A range whose values mostly give no design is refused before any file
// dialog, the dialog kept open.
TEST_F(SweepTest, ARangeMostlyOutsideTheModelKeepsTheDialogOpen) {
  RunForm([&] {
    FromResults(IDC_SWEEP, [&] {
      answers_.Expect<QDialog>([&](QDialog* sweep) {
        const HWND dialog = DialogRecordOfWidget(sweep);
        Choose(ControlWidget<QComboBox>(dialog, IDC_SWEEP_INPUT), 0);  // Displacement
        TypeInto(ControlWidget<QLineEdit>(dialog, IDC_SWEEP_FROM), "-100");
        TypeInto(ControlWidget<QLineEdit>(dialog, IDC_SWEEP_TO), "20");
        TypeInto(ControlWidget<QLineEdit>(dialog, IDC_SWEEP_STEP), "10");
        ExpectMessage(
            "11 of the 13 values lie outside the model's domain and would give no design "
            "(Displacement must be a number greater than 0.); choose a range where the design "
            "can be computed");
        QTest::keyClick(sweep, Qt::Key_Return);
        EXPECT_TRUE(sweep->isVisible());
        QTest::keyClick(sweep, Qt::Key_Escape);
      });
    });
  });
  EXPECT_EQ(FolderContent(folder_.path()), QStringList{});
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

// How the three dialogs look, at any scale (this runs again at scale 2):
// the template's size, within a 480x640 screen, every control inside the
// dialog and clear of the others, every text whole, and the tab order
// down the form of each.
class DialogLooksTest : public FormTest {
 protected:
  static void ExpectTidy(QDialog* window, int templateWidth, int templateHeight) {
    SCOPED_TRACE(window->windowTitle().toStdString());
    const HWND dialog = DialogRecordOfWidget(window);
    RECT size{0, 0, templateWidth, templateHeight};
    ASSERT_TRUE(MapDialogRect(dialog, &size));
    EXPECT_EQ(window->size(), QSize(size.right, size.bottom));
    EXPECT_LE(window->width(), 480);
    EXPECT_LE(window->height(), 640);
    std::vector<QWidget*> placed;
    for (QWidget* control : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (!control->isVisibleTo(window)) continue;
      SCOPED_TRACE(control->metaObject()->className());
      EXPECT_TRUE(window->rect().contains(control->geometry())) << "cut off by the dialog";
      const QFontMetrics metrics(control->font());
      if (auto* label = qobject_cast<QLabel*>(control); label != nullptr) {
        if (label->text().isEmpty()) continue;  // a picture
        SCOPED_TRACE(label->text().toStdString());
        // A label's "&" marks its letter and takes no room.
        const QString shown = label->buddy() != nullptr ? QString(label->text()).remove(u'&')
                                                         : label->text();
        EXPECT_LE(metrics.horizontalAdvance(shown), label->width()) << "text cut";
      } else if (auto* combo = qobject_cast<QComboBox*>(control); combo != nullptr) {
        for (int i = 0; i < combo->count(); ++i) {
          SCOPED_TRACE(combo->itemText(i).toStdString());
          // The text, its margins and the arrow.
          EXPECT_LE(metrics.horizontalAdvance(combo->itemText(i)) + 2 * metrics.height(),
                    combo->width())
              << "item cut";
        }
      } else if (auto* button = qobject_cast<QAbstractButton*>(control); button != nullptr) {
        SCOPED_TRACE(button->text().toStdString());
        const int box = qobject_cast<QCheckBox*>(control) != nullptr ? metrics.height() + 4 : 4;
        EXPECT_LE(metrics.horizontalAdvance(button->text()) + box, button->width()) << "text cut";
      }
      for (QWidget* other : placed) {
        const QRect common = control->geometry().intersected(other->geometry());
        EXPECT_TRUE(common.width() <= 1 || common.height() <= 1)
            << "overlaps a " << other->metaObject()->className();
      }
      placed.push_back(control);
    }
  }

  // Tab from the first control: the keys reach `ids` in that order and
  // come back to the first.
  static void ExpectTabOrder(QDialog* window, const std::vector<int>& ids) {
    SCOPED_TRACE(window->windowTitle().toStdString());
    const HWND dialog = DialogRecordOfWidget(window);
    ControlWidget(dialog, ids.front())->setFocus(Qt::TabFocusReason);
    for (std::size_t i = 1; i <= ids.size(); ++i) {
      QTest::keyClick(window->focusWidget(), Qt::Key_Tab);
      const int expected = ids[i % ids.size()];
      EXPECT_EQ(window->focusWidget(), ControlWidget(dialog, expected)) << "Tab " << i;
    }
  }
};

TEST_F(DialogLooksTest, ResultsPatternsAndSweepAreTidy) {
  RunForm([&] {
    Click(IDC_COMPUTE);
    answers_.Expect<QDialog>([&](QDialog* results) {
      const HWND dialog = DialogRecordOfWidget(results);
      ExpectTidy(results, 156, 129);
      answers_.Expect<QDialog>([&](QDialog* patterns) {
        ExpectTidy(patterns, 156, 219);
        // The seams' place and the custom size take the keys only when
        // they apply.
        ExpectTabOrder(patterns, {IDC_SHEET_THICKNESS, IDC_SEAM_ALLOWANCE, IDC_WELD_GAP,
                                  IDC_MAX_SWEEP, IDC_BENDS, IDC_PAPER, IDC_UNITS,
                                  IDC_DXF_ENTITIES, IDC_CUT_ONLY, IDC_OPEN_WHEN_SAVED, IDOK,
                                  IDCANCEL});
        TypeInto(ControlWidget<QLineEdit>(DialogRecordOfWidget(patterns), IDC_BENDS),
                 "header=30/3");
        Choose(ControlWidget<QComboBox>(DialogRecordOfWidget(patterns), IDC_PAPER), 5);
        ExpectTabOrder(patterns, {IDC_SHEET_THICKNESS, IDC_SEAM_ALLOWANCE, IDC_WELD_GAP,
                                  IDC_MAX_SWEEP, IDC_BENDS, IDC_SEAM_AT, IDC_PAPER,
                                  IDC_PAPER_WIDTH, IDC_PAPER_HEIGHT, IDC_UNITS,
                                  IDC_DXF_ENTITIES, IDC_CUT_ONLY, IDC_OPEN_WHEN_SAVED, IDOK,
                                  IDCANCEL});
        ExpectTidy(patterns, 156, 219);
        patterns->reject();
      });
      QTest::mouseClick(ControlWidget<QPushButton>(dialog, IDC_PATTERNS), Qt::LeftButton);
      answers_.Expect<QDialog>([&](QDialog* sweep) {
        ExpectTidy(sweep, 156, 105);
        ExpectTabOrder(sweep, {IDC_SWEEP_INPUT, IDC_SWEEP_FROM, IDC_SWEEP_TO, IDC_SWEEP_STEP,
                               IDC_OPEN_WHEN_SAVED, IDOK, IDCANCEL});
        sweep->reject();
      });
      QTest::mouseClick(ControlWidget<QPushButton>(dialog, IDC_SWEEP), Qt::LeftButton);
      QTest::mouseClick(ControlWidget<QPushButton>(dialog, IDOK), Qt::LeftButton);
    });
    Click(IDC_SHOW);
    EXPECT_EQ(answers_.pending(), 0);
  });
}

// The form's and the sweep's labels of the inputs are the options'
// description's, which the page shows too.
TEST(FormLabels, AreTheOptionsDescriptions) {
  for (const FormField& field : kFormFields) {
    EXPECT_EQ(CString(field.label), WidenAscii(InputFormLabel(DesignInputOf(field))))
        << field.option;
  }
}

}  // namespace
