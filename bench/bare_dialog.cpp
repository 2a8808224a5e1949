// SPDX-License-Identifier: GPL-3.0-or-later
// The baseline of the start-up benchmark: a bare Qt Widgets dialog with the
// controls of the input form (a group box, eight labelled line edits, four
// buttons and a 32 x 32 picture), built directly in code, shown, and run
// until it is closed.

#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QDialog dialog;
  dialog.setWindowTitle(QStringLiteral("Bare dialog"));
  dialog.resize(234, 210);
  auto* box = new QGroupBox(QStringLiteral("Inputs"), &dialog);
  box->setGeometry(10, 8, 162, 187);
  const char* labels[] = {"Displacement",        "Exhaust duration", "Exhaut port width",
                          "Exhaust port height", "Exhaust in cylinder", "Engine RPM",
                          "Desired power",       "Horn coefficient"};
  int y = 32;
  for (const char* text : labels) {
    auto* label = new QLabel(QString::fromLatin1(text), &dialog);
    label->setGeometry(18, y + 2, 96, 13);
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    auto* edit = new QLineEdit(QStringLiteral("124.90"), &dialog);
    edit->setGeometry(124, y, 42, 20);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    y += 20;
  }
  const char* buttons[] = {"A propos", "Compute", "Show", "Save"};
  y = 11;
  for (const char* text : buttons) {
    auto* button = new QPushButton(QString::fromLatin1(text), &dialog);
    button->setGeometry(172, y, 51, 23);
    y += 29;
  }
  QImage image(32, 32, QImage::Format_Indexed8);
  image.setColorCount(256);
  for (int i = 0; i < 256; ++i) image.setColor(i, qRgb(i, i, 255 - i));
  for (int row = 0; row < 32; ++row) {
    for (int column = 0; column < 32; ++column)
      image.setPixel(column, row, static_cast<unsigned>((row * 8 + column) & 0xFF));
  }
  auto* picture = new QLabel(&dialog);
  picture->setPixmap(QPixmap::fromImage(image));
  picture->setGeometry(189, 159, 32, 32);
  dialog.show();
  return application.exec();
}
