// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QSize>

#include "platform/dialog_template.h"

// The families that stand for the handheld's dialog font, "MS Shell Dlg":
// DejaVu Sans (Debian's fonts-dejavu-core) for the dialog, so that its
// dialog units, and with them every control's place and size, are the same
// on every machine; and for the figures in its edits the narrow cut of
// Liberation Sans (fonts-liberation), whose digits are narrow enough that
// every figure up to "99999.99" shows whole in a 28-unit edit.
inline constexpr char kShellDialogFamily[] = "DejaVu Sans";
inline constexpr char kShellEditFamily[] = "Liberation Sans Narrow";

// The font a dialog template asks for (DS_SETFONT; without it the
// desktop's default font). "MS Shell Dlg" (and "MS Shell Dlg 2", or an
// empty name) is the handheld's dialog font: here kShellDialogFamily at the
// template's size, else the desktop's default sans-serif font when that
// family is missing.
QFont DialogFont(const DialogTemplate& dialogTemplate);

// The font of the dialog's edit controls: for the shell font,
// kShellEditFamily at the dialog font's size (the dialog font itself when
// that family is missing); any other font as the dialog's.
QFont DialogEditFont(const DialogTemplate& dialogTemplate, const QFont& dialogFont);

// Dialog base units of a font, in pixels, worked out as the dialog manager
// does: horizontal, the average width of "A".."Z" and "a".."z", rounded;
// vertical, the font's height.
QSize DialogBaseUnits(const QFont& font);
