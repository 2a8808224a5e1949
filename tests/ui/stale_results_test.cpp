// SPDX-License-Identifier: GPL-3.0-or-later
// Results that belong to the inputs on the form: once an input differs from
// what the last Compute used, Show and Save wait for the next Compute, so
// that no report pairs new inputs with old dimensions.

#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>

#include "calc/compute_chamber.h"
#include "report/format_value.h"
#include "report/parameter_report.h"
#include "res/resource_ids.h"
#include "tests/support/window_widgets.h"
#include "tests/ui/form_fixture.h"

namespace {

struct ChangeCase {
  const char* name;
  int id;
  const char* typed;
};

// Every input, each changed to another value in its domain.
const ChangeCase kChanges[] = {
    {"Displacement", IDC_DISPLACEMENT, "125"},
    {"ExhaustDuration", IDC_EXHAUST_DURATION, "181"},
    {"PortWidth", IDC_PORT_WIDTH, "35.5"},
    {"PortHeight", IDC_PORT_HEIGHT, "24"},
    {"ExhaustInCylinder", IDC_EXHAUST_IN_CYLINDER, "100"},
    {"Rpm", IDC_RPM, "15000"},
    {"Power", IDC_POWER, "30"},
    {"HornCoefficient", IDC_HORN_COEFFICIENT, "1.5"},
};

class StaleResultsTest : public FormTest, public ::testing::WithParamInterface<ChangeCase> {};

// Show and Save come back when the value is typed back: the results then
// belong to the inputs again.
TEST_P(StaleResultsTest, AChangedInputDisablesShowAndSaveUntilItsValueIsBack) {
  const ChangeCase& c = GetParam();
  RunForm([&] {
    ComputeAndConfirmShow();
    const QString computed = Text(c.id).trimmed();
    const ChamberDesign results = Record();
    Retype(c.id, c.typed);
    EXPECT_FALSE(Enabled(IDC_SHOW));
    EXPECT_FALSE(Enabled(IDC_SAVE));
    EXPECT_EQ(Record().computed, 1);
    ExpectNoModalWindow([&] { SendCommand(IDC_SAVE); });
    Retype(c.id, computed);
    EXPECT_TRUE(Enabled(IDC_SHOW));
    EXPECT_TRUE(Enabled(IDC_SAVE));
    EXPECT_EQ(FigureBits(Record()), FigureBits(results));
  });
}

INSTANTIATE_TEST_SUITE_P(StaleResults, StaleResultsTest, ::testing::ValuesIn(kChanges), CaseName());

using StaleResultsFormTest = FormTest;

// A user computes the defaults, then sets a new speed and exhaust length:
// what is saved in the end is one design, the new one.
TEST_F(StaleResultsFormTest, TheReportPairsTheInputsWithTheirOwnDimensions) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  ChamberDesign expected;
  expected.rpm = 15000.0;
  expected.exhaustInCylinder = 100.0;
  ComputeChamber(expected);
  RunForm([&] {
    ComputeAndConfirmShow();
    Retype(IDC_RPM, "15000");
    Retype(IDC_EXHAUST_IN_CYLINDER, "100");
    EXPECT_FALSE(Enabled(IDC_SHOW));
    EXPECT_FALSE(Enabled(IDC_SAVE));
    Click(IDC_COMPUTE);
    EXPECT_TRUE(Enabled(IDC_SHOW));
    EXPECT_FALSE(Enabled(IDC_SAVE));  // the new results are not looked at yet
    ExpectOutsideRangeMessage();
    answers_.Expect<QDialog>([&](QDialog* results) {
      const QStringList texts = ResultTexts(results);
      EXPECT_EQ(texts[8], QString::fromStdString(FormatValue(expected.L01)).trimmed());
      EXPECT_EQ(texts[15], QString::fromStdString(FormatValue(expected.TotalLength())).trimmed());
      QTest::keyClick(results, Qt::Key_Return);
    });
    Click(IDC_SHOW);
    ASSERT_TRUE(Enabled(IDC_SAVE));
    const QString path = folder.filePath("chamber.txt");
    answers_.Expect<QFileDialog>([&](QFileDialog* dialog) { TypeFileNameAndAccept(dialog, path); });
    ExpectNoMessageBox([&] { Click(IDC_SAVE); });
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().toStdString(), ParameterReportText(expected));
  });
}

// Compute writes the inputs back as two-decimal text, or in full where that
// would read back as another number: the input keeps the value computed
// with, so a second Compute gives the same results and Save stays.
TEST_F(StaleResultsFormTest, TheRedisplayOfComputeKeepsTheValueComputedWith) {
  ChamberDesign expected;
  expected.hornCoefficient = 1.625;
  expected.rpm = 12500.0;
  ComputeChamber(expected);
  RunForm([&] {
    Retype(IDC_RPM, "12500");
    Retype(IDC_HORN_COEFFICIENT, "1.625");
    ComputeAndConfirmShow();
    EXPECT_EQ(Text(IDC_HORN_COEFFICIENT), "1.625");
    EXPECT_EQ(Text(IDC_RPM), "12500.00");
    EXPECT_EQ(FigureBits(Record()), FigureBits(expected));
    ExpectNoModalWindow([&] { Click(IDC_COMPUTE); });
    EXPECT_EQ(FigureBits(Record()), FigureBits(expected));
    EXPECT_EQ(Text(IDC_HORN_COEFFICIENT), "1.625");
    EXPECT_TRUE(Enabled(IDC_SHOW));
    EXPECT_TRUE(Enabled(IDC_SAVE));
    Retype(IDC_HORN_COEFFICIENT, "1.6250");  // another text, the same value
    EXPECT_TRUE(Enabled(IDC_SHOW));
    EXPECT_TRUE(Enabled(IDC_SAVE));
  });
}

// New results need OK in the results dialog before Save, even when the
// inputs come back to those confirmed only through another Compute.
TEST_F(StaleResultsFormTest, OnlyTheResultsConfirmedWithOkAreSaved) {
  RunForm([&] {
    ComputeAndConfirmShow();
    Retype(IDC_POWER, "30");
    Click(IDC_COMPUTE);
    EXPECT_TRUE(Enabled(IDC_SHOW));
    EXPECT_FALSE(Enabled(IDC_SAVE));
    Retype(IDC_POWER, "27");
    Click(IDC_COMPUTE);  // the results confirmed before: Save again
    EXPECT_TRUE(Enabled(IDC_SAVE));
  });
}

struct NonNumberCase {
  const char* name;
  int id;
  const char* typed;
  const char* back;  // the value used, typed again
};

// Texts whose start reads as the value used, but which are not numbers.
const NonNumberCase kNonNumbers[] = {
    {"DecimalComma", IDC_PORT_WIDTH, "35,5", "35"},
    {"TrailingUnit", IDC_RPM, "9800rpm", "9800"},
    {"Hexadecimal", IDC_DISPLACEMENT, "0x10", "124.9"},
    {"SecondNumber", IDC_POWER, "27 28", "27"},
};

class NonNumberTest : public FormTest, public ::testing::WithParamInterface<NonNumberCase> {};

TEST_P(NonNumberTest, ATextThatIsNoNumberDisablesShowAndSave) {
  const NonNumberCase& c = GetParam();
  RunForm([&] {
    ComputeAndConfirmShow();
    Retype(c.id, c.typed);
    EXPECT_FALSE(Enabled(IDC_SHOW));
    EXPECT_FALSE(Enabled(IDC_SAVE));
    ExpectNoModalWindow([&] { SendCommand(IDC_SAVE); });
    Retype(c.id, c.back);
    EXPECT_TRUE(Enabled(IDC_SHOW));
    EXPECT_TRUE(Enabled(IDC_SAVE));
  });
}

INSTANTIATE_TEST_SUITE_P(StaleResults, NonNumberTest, ::testing::ValuesIn(kNonNumbers), CaseName());

}  // namespace
