// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dialog_font.h"

#include <QApplication>
#include <QFontMetrics>
#include <QString>
#include <QStringList>

#include "platform/win_types.h"

namespace {

bool IsShellFont(const DialogTemplate& dialogTemplate) {
  if ((dialogTemplate.style & DS_SETFONT) == 0) return false;
  const QString face = QString::fromStdU16String(dialogTemplate.faceName);
  return face.isEmpty() || face.compare(u"MS Shell Dlg", Qt::CaseInsensitive) == 0 ||
         face.compare(u"MS Shell Dlg 2", Qt::CaseInsensitive) == 0;
}

// The family first, the font's own ones after it for what it lacks.
void PreferFamily(QFont& font, const QString& family) {
  QStringList families = font.families();
  if (families.isEmpty()) families << font.family();
  families.prepend(family);
  font.setFamilies(families);
}

}  // namespace

QFont DialogFont(const DialogTemplate& dialogTemplate) {
  QFont font = QApplication::font();
  if ((dialogTemplate.style & DS_SETFONT) == 0) return font;  // the system's own
  if (IsShellFont(dialogTemplate)) {
    PreferFamily(font, QString::fromLatin1(kShellDialogFamily));
  } else {
    PreferFamily(font, QString::fromStdU16String(dialogTemplate.faceName));
  }
  if (dialogTemplate.pointSize > 0) font.setPointSize(dialogTemplate.pointSize);
  return font;
}

QFont DialogEditFont(const DialogTemplate& dialogTemplate, const QFont& dialogFont) {
  QFont font = dialogFont;
  if (IsShellFont(dialogTemplate)) PreferFamily(font, QString::fromLatin1(kShellEditFamily));
  return font;
}

QSize DialogBaseUnits(const QFont& font) {
  const QFontMetrics metrics(font);
  const int alphabet = metrics.horizontalAdvance(
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  return QSize((alphabet / 26 + 1) / 2, metrics.height());
}
