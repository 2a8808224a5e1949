// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dialog_edit.h"

#include <QEvent>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {

// The gap QLineEdit keeps between its contents box and the text, on each
// side.
constexpr int kTextGap = 2;

}  // namespace

DialogEdit::DialogEdit(const QString& text, QWidget* parent) : QLineEdit(text, parent) {
  UpdateOverflowTip();
}

bool DialogEdit::TextFits() const {
  QStyleOptionFrame option;
  initStyleOption(&option);
  const QRect contents = style()
                             ->subElementRect(QStyle::SE_LineEditContents, &option, this)
                             .marginsRemoved(textMargins());
  return fontMetrics().horizontalAdvance(displayText()) <= contents.width() - 2 * kTextGap;
}

void DialogEdit::UpdateOverflowTip() {
  // A password is never shown in a tooltip.
  const bool hidden = echoMode() != QLineEdit::Normal;
  if (hidden || TextFits()) {
    setToolTip(toolText_);
  } else {
    setToolTip(toolText_.isEmpty() ? text() : toolText_ + u'\n' + text());
  }
}

void DialogEdit::SetToolText(const QString& tip) {
  toolText_ = tip;
  UpdateOverflowTip();
}

void DialogEdit::SetTextFromProgram(const QString& newText) {
  setText(newText);
  setCursorPosition(0);
}

void DialogEdit::resizeEvent(QResizeEvent* event) {
  QLineEdit::resizeEvent(event);
  UpdateOverflowTip();
}

void DialogEdit::changeEvent(QEvent* event) {
  QLineEdit::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
    UpdateOverflowTip();
}
