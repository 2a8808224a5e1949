// SPDX-License-Identifier: GPL-3.0-or-later
// The input form driven as its user drives it: typing into the edits,
// clicking Compute, and the states of the Show and Save buttons.

#include <gmock/gmock.h>
#include <QTest>
#include <clocale>
#include <cmath>
#include <limits>
#include <string>

#include "calc/compute_chamber.h"
#include "res/resource_ids.h"
#include "tests/support/window_widgets.h"
#include "tests/ui/form_fixture.h"

namespace {

using InputFormTest = FormTest;

TEST_F(InputFormTest, OpensFreshWithTheDefaults) {
  RunForm([&] {
    QWidget* window = WidgetForWindow(form_.m_hWnd);
    EXPECT_EQ(window->windowTitle(), "Tubrix 1.2");
    EXPECT_FALSE(window->windowIcon().isNull());
    QStringList texts;
    for (int id = IDC_DISPLACEMENT; id <= IDC_HORN_COEFFICIENT; ++id) texts << Text(id);
    EXPECT_EQ(texts, kDefaultTexts);
    EXPECT_EQ(FigureBits(Record()), FigureBits(ChamberDesign{}));
    EXPECT_EQ(Record().computed, 0);
    EXPECT_TRUE(Enabled(IDC_APROPOS));
    EXPECT_TRUE(Enabled(IDC_COMPUTE));
    EXPECT_FALSE(Enabled(IDC_SHOW));
    EXPECT_FALSE(Enabled(IDC_SAVE));
  });
}

TEST_F(InputFormTest, EachKeystrokeStoresAtOnceWithoutAMessage) {
  RunForm([&] {
    ExpectNoModalWindow([&] {
      Clear(IDC_RPM);
      EXPECT_EQ(Record().rpm, 0.0);
      QTest::keyClick(Edit(IDC_RPM), '1');
      EXPECT_EQ(Record().rpm, 1.0);
      QTest::keyClick(Edit(IDC_RPM), '0');
      EXPECT_EQ(Record().rpm, 10.0);
      QTest::keyClick(Edit(IDC_RPM), '5');
      EXPECT_EQ(Record().rpm, 105.0);
    });
    EXPECT_EQ(Text(IDC_RPM), "105");
    EXPECT_EQ(Record().computed, 0);
  });
}

struct TypedCase {
  const char* name;
  const char* typed;
  double stored;
};

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The whole text counts, read as wcstod reads it: blanks skipped, the
// number ends at the first character that cannot continue it.
const TypedCase kTypedCases[] = {
    {"FiveDigitsAndADecimal", "12000.5", 12000.5},
    {"SixDigits", "123456", 123456.0},
    {"SpeedWithADecimal", "9800.5", 9800.5},
    {"Exponent", "1e3", 1000.0},
    {"LargeExponent", "1e6", 1000000.0},
    {"LeadingBlanks", "  7", 7.0},
    {"Letters", "abc", 0.0},
    {"Empty", "", 0.0},
    {"NumberThenLetters", "12abc", 12.0},
    {"Negative", "-1.25", -1.25},
    {"PlusSign", "+5", 5.0},
    {"NoLeadingZero", ".5", 0.5},
    {"CommaEndsTheNumber", "1,5", 1.0},
    {"Overflow", "1e999", kInfinity},
    {"NotANumber", "nan", kNaN},
    {"Hexadecimal", "0x10", 16.0},
    {"NonAsciiDigit", "\u0663", 0.0},
};

class TypedTextTest : public FormTest, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(TypedTextTest, StoresTheNumberTheTextStartsWith) {
  const TypedCase& c = GetParam();
  RunForm([&] {
    ExpectNoModalWindow([&] { Retype(IDC_RPM, QString::fromUtf8(c.typed)); });
    EXPECT_THAT(Record().rpm, ::testing::NanSensitiveDoubleEq(c.stored));
    EXPECT_EQ(Text(IDC_RPM), QString::fromUtf8(c.typed));
  });
}

INSTANTIATE_TEST_SUITE_P(InputForm, TypedTextTest, ::testing::ValuesIn(kTypedCases), CaseName());

TEST_F(InputFormTest, ACommaDecimalLocaleChangesNothing) {
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no de_DE.UTF-8 locale";
  RunForm([&] {
    Retype(IDC_HORN_COEFFICIENT, "1.5");
    EXPECT_EQ(Record().hornCoefficient, 1.5);
    Click(IDC_COMPUTE);
    EXPECT_EQ(Text(IDC_HORN_COEFFICIENT), "  1.50");
    EXPECT_EQ(Text(IDC_DISPLACEMENT), "124.90");
  });
  std::setlocale(LC_ALL, saved.c_str());
}

struct ReadBackCase {
  const char* name;
  int id;
  double ChamberDesign::*field;
  const char* typed;
  double typedValue;  // what Compute works with
  const char* shown;  // the edit after Compute
  double readBack;    // the record after Compute
};

const ReadBackCase kReadBackCases[] = {
    {"PortWidth", IDC_PORT_WIDTH, &ChamberDesign::portWidth, "35.25", 35.25, " 35.25", 35.25},
    {"HornCoefficient", IDC_HORN_COEFFICIENT, &ChamberDesign::hornCoefficient, "1.64", 1.64,
     "  1.64", 1.64},
    {"NegativeExhaustInCylinder", IDC_EXHAUST_IN_CYLINDER, &ChamberDesign::exhaustInCylinder,
     "-1.25", -1.25, " -1.25", -1.25},
    {"SpeedFromAnExponent", IDC_RPM, &ChamberDesign::rpm, "1e6", 1e6, "1000000.00", 1e6},
    {"SpeedWithDecimals", IDC_RPM, &ChamberDesign::rpm, "12000.25", 12000.25, "12000.25", 12000.25},
    {"ThirdDecimalInFull", IDC_DISPLACEMENT, &ChamberDesign::displacement, "124.976", 124.976,
     "124.976", 124.976},
    {"HalfwayInFull", IDC_HORN_COEFFICIENT, &ChamberDesign::hornCoefficient, "1.625", 1.625,
     "1.625", 1.625},
    {"ManyDigitsInFull", IDC_PORT_WIDTH, &ChamberDesign::portWidth, "35.123456789", 35.123456789,
     "35.123456789", 35.123456789},
    {"PowerWithBlanks", IDC_POWER, &ChamberDesign::power, "  7", 7.0, "  7.00", 7.0},
};

class ReadBackTest : public FormTest, public ::testing::WithParamInterface<ReadBackCase> {};

// Compute works with the typed value, and the redisplay keeps it: two
// decimals where they read back as that value, the figure in full where
// they would not. The next Compute gives the same results.
TEST_P(ReadBackTest, ComputeUsesTheTypedValueAndKeepsTheShownOne) {
  const ReadBackCase& c = GetParam();
  ChamberDesign typed;
  typed.*c.field = c.typedValue;
  ComputeChamber(typed);
  ChamberDesign shown;
  shown.*c.field = c.readBack;
  ComputeChamber(shown);
  RunForm([&] {
    Retype(c.id, c.typed);
    ExpectNoModalWindow([&] { Click(IDC_COMPUTE); });
    ChamberDesign afterCompute = typed;  // results of the typed value
    afterCompute.*c.field = c.readBack;
    EXPECT_EQ(FigureBits(Record()), FigureBits(afterCompute));
    EXPECT_EQ(Text(c.id), c.shown);
    EXPECT_EQ(Record().*c.field, c.readBack);
    Click(IDC_COMPUTE);
    EXPECT_EQ(FigureBits(Record()), FigureBits(shown));
  });
}

INSTANTIATE_TEST_SUITE_P(InputForm, ReadBackTest, ::testing::ValuesIn(kReadBackCases), CaseName());

TEST_F(InputFormTest, TheDefaultsReadBackUnchanged) {
  ChamberDesign expected;
  ComputeChamber(expected);
  RunForm([&] {
    Click(IDC_COMPUTE);
    QStringList texts;
    for (int id = IDC_DISPLACEMENT; id <= IDC_HORN_COEFFICIENT; ++id) texts << Text(id);
    EXPECT_EQ(texts, kDefaultTexts);
    EXPECT_EQ(FigureBits(Record()), FigureBits(expected));
  });
}

TEST_F(InputFormTest, ComputeTwiceWritesTheSameBits) {
  RunForm([&] {
    Click(IDC_COMPUTE);
    const std::vector<std::uint64_t> first = FigureBits(Record());
    Click(IDC_COMPUTE);
    EXPECT_EQ(FigureBits(Record()), first);
    EXPECT_EQ(Record().computed, 1);
  });
}

// Fresh -> Computed -> Saveable; an input changed since Compute takes the
// form back to where Show and Save wait for the next Compute.
TEST_F(InputFormTest, CommandsMoveFromFreshToComputedToSaveable) {
  RunForm([&] {
    ExpectNoModalWindow([&] { Click(IDC_SHOW); });  // disabled: the click goes nowhere
    ExpectNoModalWindow([&] { Click(IDC_COMPUTE); });
    EXPECT_EQ(Record().computed, 1);
    EXPECT_TRUE(Enabled(IDC_SHOW));
    EXPECT_FALSE(Enabled(IDC_SAVE));

    Retype(IDC_POWER, "30");
    EXPECT_FALSE(Enabled(IDC_SHOW));
    EXPECT_FALSE(Enabled(IDC_SAVE));
    Click(IDC_COMPUTE);
    EXPECT_TRUE(Enabled(IDC_SHOW));
    EXPECT_FALSE(Enabled(IDC_SAVE));

    answers_.Expect<QDialog>([](QDialog* results) { QTest::keyClick(results, Qt::Key_Return); });
    Click(IDC_SHOW);
    EXPECT_TRUE(Enabled(IDC_SHOW));
    EXPECT_TRUE(Enabled(IDC_SAVE));
    Click(IDC_COMPUTE);  // the same inputs: the state stays
    EXPECT_TRUE(Enabled(IDC_SAVE));

    Retype(IDC_RPM, "abc");
    EXPECT_FALSE(Enabled(IDC_SHOW));
    EXPECT_FALSE(Enabled(IDC_SAVE));
    ExpectMessage("Engine RPM: \"abc\" is not a number.");
    Click(IDC_COMPUTE);
    Retype(IDC_RPM, "9000");
    Click(IDC_COMPUTE);
    EXPECT_EQ(Record().computed, 1);
    EXPECT_TRUE(Enabled(IDC_SHOW));
    EXPECT_FALSE(Enabled(IDC_SAVE));  // new results: OK in them first
  });
}

struct RefusalCase {
  const char* name;
  int id;
  const char* typed;
  const char* message;
};

const RefusalCase kRefusals[] = {
    {"EmptyDisplacement", IDC_DISPLACEMENT, "", "Displacement: \"\" is not a number."},
    {"LettersAsDuration", IDC_EXHAUST_DURATION, "abc",
     "Exhaust duration: \"abc\" is not a number."},
    {"CommaDecimal", IDC_DISPLACEMENT, "12,5", "Displacement: \"12,5\" is not a number."},
    {"NumberThenLetters", IDC_PORT_WIDTH, "35mm", "Exhaut port width: \"35mm\" is not a number."},
    {"TwoNumbers", IDC_HORN_COEFFICIENT, "1 6", "Horn coefficient: \"1 6\" is not a number."},
    {"BlanksOnly", IDC_POWER, "   ", "Desired power: \"   \" is not a number."},
    // The form's own label, as in the text's refusal above.
    {"NegativePortWidth", IDC_PORT_WIDTH, "-3",
     "Exhaut port width must be a number greater than 0."},
    {"ZeroPortHeight", IDC_PORT_HEIGHT, "0",
     "Exhaust port height must be a number greater than 0."},
    {"InfiniteSpeed", IDC_RPM, "inf", "Engine RPM must be a finite number."},
    {"SpeedOutOfRange", IDC_RPM, "1e999", "Engine RPM: \"1e999\" is out of range."},
    {"PowerOutOfRange", IDC_POWER, "1e400", "Desired power: \"1e400\" is out of range."},
    {"TinyExhaustInCylinder", IDC_EXHAUST_IN_CYLINDER, "-1e-999",
     "Exhaust in cylinder: \"-1e-999\" is out of range."},
    {"Hexadecimal", IDC_DISPLACEMENT, "0x10", "Displacement: \"0x10\" is not a number."},
    {"HexadecimalFloat", IDC_RPM, "0x1p4", "Engine RPM: \"0x1p4\" is not a number."},
    {"TwoSigns", IDC_POWER, "+-5", "Desired power: \"+-5\" is not a number."},
    {"HornCoefficientNotANumber", IDC_HORN_COEFFICIENT, "nan",
     "Horn coefficient must be a finite number."},
};

class RefusalTest : public FormTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusalTest, ComputeNamesTheInputAndChangesNothing) {
  const RefusalCase& c = GetParam();
  RunForm([&] {
    Retype(c.id, c.typed);
    const FormState before = State();
    ExpectMessage(c.message);
    Click(IDC_COMPUTE);
    EXPECT_EQ(answers_.pending(), 0);
    EXPECT_EQ(State(), before);
    EXPECT_EQ(Text(c.id), c.typed);
    EXPECT_EQ(Record().computed, 0);
    EXPECT_FALSE(Enabled(IDC_SHOW));
  });
}

INSTANTIATE_TEST_SUITE_P(InputForm, RefusalTest, ::testing::ValuesIn(kRefusals), CaseName());

// The form keeps the size of its template: it can be neither shrunk over
// its controls nor stretched into empty space.
TEST_F(InputFormTest, KeepsTheSizeOfItsTemplate) {
  RunForm([&] {
    QWidget* window = WidgetForWindow(form_.m_hWnd);
    RECT rect{0, 0, 156, 129};
    ASSERT_TRUE(MapDialogRect(form_.m_hWnd, &rect));
    const QSize size(rect.right, rect.bottom);
    EXPECT_EQ(window->size(), size);
    EXPECT_EQ(window->minimumSize(), size);
    EXPECT_EQ(window->maximumSize(), size);
    window->resize(60, 40);
    window->resize(2000, 2000);
    QTest::qWait(0);
    EXPECT_EQ(window->size(), size);
    // No maximise button; the window manager takes min = max as "fixed".
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
  });
}

// The first input, top to bottom, whose text is not a number is named; it
// takes the focus with its text selected, so that typing replaces it.
TEST_F(InputFormTest, TheFirstTextThatIsNoNumberIsNamedAndSelected) {
  RunForm([&] {
    Retype(IDC_HORN_COEFFICIENT, "1,6");
    Retype(IDC_PORT_HEIGHT, "25 mm");
    Retype(IDC_DISPLACEMENT, "124.9");
    ExpectMessage("Exhaust port height: \"25 mm\" is not a number.");
    Click(IDC_COMPUTE);
    EXPECT_EQ(Edit(IDC_PORT_HEIGHT)->window()->focusWidget(), Edit(IDC_PORT_HEIGHT));
    EXPECT_EQ(Edit(IDC_PORT_HEIGHT)->selectedText(), "25 mm");
    QTest::keyClicks(Edit(IDC_PORT_HEIGHT), "25");
    ExpectMessage("Horn coefficient: \"1,6\" is not a number.");
    Click(IDC_COMPUTE);
    EXPECT_EQ(Edit(IDC_HORN_COEFFICIENT)->window()->focusWidget(), Edit(IDC_HORN_COEFFICIENT));
    EXPECT_EQ(Record().computed, 0);
  });
}

// Blanks around a number are no fault.
TEST_F(InputFormTest, BlanksAroundANumberAreTaken) {
  ChamberDesign expected;
  expected.rpm = 12500.0;
  ComputeChamber(expected);
  RunForm([&] {
    Retype(IDC_RPM, "  12500 ");
    ExpectNoModalWindow([&] { Click(IDC_COMPUTE); });
    EXPECT_EQ(FigureBits(Record()), FigureBits(expected));
    EXPECT_EQ(Text(IDC_RPM), "12500.00");
  });
}

TEST_F(InputFormTest, ARefusalAfterComputeKeepsTheLastResults) {
  RunForm([&] {
    ComputeAndConfirmShow();
    Retype(IDC_DISPLACEMENT, "0");
    const FormState before = State();
    ExpectMessage("Displacement must be a number greater than 0.");
    Click(IDC_COMPUTE);
    EXPECT_EQ(State(), before);
    // The results are kept, but are not those of the inputs shown.
    EXPECT_FALSE(before.showEnabled);
    EXPECT_FALSE(before.saveEnabled);
  });
}

}  // namespace

namespace {

// Results outside the range the model was made for: the first Show of each
// computation says so, listing the findings, before the results come up.
TEST_F(InputFormTest, ShowSaysOnceWhenTheResultsLieOutsideTheModelsRange) {
  RunForm([&] {
    Retype(IDC_POWER, "60");
    Click(IDC_COMPUTE);
    const QString message =
        "These dimensions lie outside the range the model was made for:\n"
        "\n- diffuser's included taper 31.19 degrees (D1 18.55 mm to D4 415.71 mm over "
        "711.46 mm) lies outside 5.00 to 10.00, the textbooks' range"
        "\n- diffuser cone 2 is steeper than a builder can roll: included angle 148.40 degrees "
        "(D2 140.69 mm, D3 1813.96 mm, L23 236.72 mm) over 60.00"
        "\n- diffuser cone 3 narrows: D3 1813.96 mm > D4 415.71 mm"
        "\n- diffuser cone 3 is steeper than a builder can roll: included angle 160.68 degrees "
        "(D3 1813.96 mm, D4 415.71 mm, L34 119.01 mm) over 60.00"
        "\n- belly-to-header ratio D4/D1 22.41 (D4 415.71 mm, D1 18.55 mm) lies outside 2.00 to "
        "3.10, the range the model was made for"
        "\n- baffle cone is steeper than a builder can roll: included angle 66.12 degrees (D5 "
        "415.71 mm, D6 11.54 mm, L56 310.45 mm) over 60.00";
    bool messageFirst = false;
    ExpectMessage(message);
    answers_.Expect<QDialog>([&](QDialog* results) {
      messageFirst = true;  // reached only after the message was answered
      QTest::keyClick(results, Qt::Key_Return);
    });
    Click(IDC_SHOW);
    EXPECT_TRUE(messageFirst);
    EXPECT_TRUE(Enabled(IDC_SAVE));

    // The same results again: no second message.
    answers_.Expect<QDialog>([](QDialog* results) { QTest::keyClick(results, Qt::Key_Return); });
    ExpectNoMessageBox([&] { Click(IDC_SHOW); });

    // A new computation says it again.
    Click(IDC_COMPUTE);
    ExpectMessage(message);
    answers_.Expect<QDialog>([](QDialog* results) { QTest::keyClick(results, Qt::Key_Return); });
    Click(IDC_SHOW);

    // Within the range: the results alone.
    Retype(IDC_POWER, "27");
    Click(IDC_COMPUTE);
    answers_.Expect<QDialog>([](QDialog* results) { QTest::keyClick(results, Qt::Key_Return); });
    ExpectNoMessageBox([&] { Click(IDC_SHOW); });
  });
}

}  // namespace
