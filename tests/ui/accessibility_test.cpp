// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader learns of the dialogs through Qt's accessibility
// interface, and the keys that reach their buttons and fields.

#include <QAccessible>
#include <QDialog>
#include <QLabel>
#include <QTest>

#include "res/resource_ids.h"
#include "platform/window_record.h"
#include "tests/support/window_widgets.h"
#include "tests/ui/form_fixture.h"

namespace {

QString NameOf(QWidget* widget) {
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
  return iface != nullptr ? iface->text(QAccessible::Name) : QString("<none>");
}

// The names of the labels that label `widget` (the labelled-by relation).
QStringList LabelsOf(QWidget* widget) {
  QStringList labels;
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
  if (iface == nullptr) return labels;
  for (const auto& [other, relation] : iface->relations(QAccessible::Label))
    labels << other->text(QAccessible::Name);
  return labels;
}

struct FieldName {
  int id;
  const char* name;
  const char* label;
};

const FieldName kFormNames[] = {
    {IDC_DISPLACEMENT, "Displacement (cm\u00b3)", "Displacement"},
    {IDC_EXHAUST_DURATION, "Exhaust duration (degrees)", "Exhaust duration"},
    {IDC_PORT_WIDTH, "Exhaut port width (mm)", "Exhaut port width"},
    {IDC_PORT_HEIGHT, "Exhaust port height (mm)", "Exhaust port height"},
    {IDC_EXHAUST_IN_CYLINDER, "Exhaust in cylinder (mm)", "Exhaust in cylinder"},
    {IDC_RPM, "Engine RPM (rpm)", "Engine RPM"},
    {IDC_POWER, "Desired power (hp)", "Desired power"},
    {IDC_HORN_COEFFICIENT, "Horn coefficient", "Horn coefficient"},
};

using AccessibilityTest = FormTest;

TEST_F(AccessibilityTest, EveryInputIsNamedByItsLabelAndUnit) {
  RunForm([&] {
    for (const FieldName& field : kFormNames) {
      SCOPED_TRACE(field.name);
      EXPECT_EQ(NameOf(Edit(field.id)), QString::fromUtf8(field.name));
      EXPECT_EQ(LabelsOf(Edit(field.id)), QStringList{field.label});
    }
    // The buttons read without the mark of their letter.
    EXPECT_EQ(NameOf(Button(IDC_COMPUTE)), "Compute");
    EXPECT_EQ(NameOf(Button(IDC_SAVE)), "Save");
  });
}

TEST_F(AccessibilityTest, EveryResultIsNamedByItsFigureInMm) {
  RunForm([&] {
    Click(IDC_COMPUTE);
    answers_.Expect<QDialog>([](QDialog* results) {
      const HWND dialog = DialogRecordOfWidget(results);
      const QStringList names = {"D0",  "D1",  "D2",  "D3",  "D4",  "D5",  "D6",  "D7",
                                 "L01", "L12", "L23", "L34", "L45", "L56", "L67", "LT"};
      for (int i = 0; i < names.size(); ++i) {
        EXPECT_EQ(NameOf(ControlWidgetUntyped(dialog, IDC_D0 + i)), names[i] + " (mm)");
      }
      QTest::keyClick(results, Qt::Key_Return);
    });
    Click(IDC_SHOW);
  });
}

}  // namespace
