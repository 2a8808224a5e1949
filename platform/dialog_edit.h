// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>

// The Qt widget of an edit control. A text too long for the box can be read
// in full from the edit's tooltip, under the edit's own tip if it has one.
class DialogEdit final : public QLineEdit {
 public:
  DialogEdit(const QString& text, QWidget* parent);

  // Whether the whole text shows within the box.
  bool TextFits() const;
  // Sets the tooltip to the edit's own tip, followed by the text when it
  // does not fit.
  void UpdateOverflowTip();
  // The edit's own tip (its unit and range, say); empty for none.
  void SetToolText(const QString& tip);
  // Sets the text as a program does (not as typing does): the cursor and
  // the view go to the first character, as the window system's own edit
  // leaves them, so that a long figure shows its start, not its end.
  void SetTextFromProgram(const QString& text);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  QString toolText_;
};
