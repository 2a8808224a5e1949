// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

#include "platform/dialog_template.h"
#include "platform/resource_module.h"
#include "platform/window_record.h"

// Creates the control of one template item as a child widget of the
// dialog, with its record: push buttons and group boxes (class 0x0080),
// single-line edits (0x0081), statics with text, icon or bitmap (0x0082),
// list boxes (0x0083) and combo boxes (0x0085); class names "Button",
// "Edit", "Static", "ListBox" and "ComboBox" count as those. Any other
// class becomes an empty widget. The control is placed at the item's
// rectangle converted to pixels; pictures are loaded from `module`. The
// control reports clicks and text changes to the dialog record.
std::unique_ptr<WindowRecord> CreateControl(WindowRecord& dialog, const DialogItemTemplate& item,
                                            const ResourceModule& module);

// The height a control takes on the screen when `height` pixels are asked
// of it, at creation or in a move: a drop-down list's asked height is that
// of the control with its list dropped; closed, it is as tall as its font
// makes it.
int ShownHeight(const WindowRecord& control, int height);

// Ties each text static to the field that follows it in template order (an
// edit, combo box or list box), as the dialog manager and the
// accessibility layer read a dialog: the field is named by the static's
// text, the static is its label, and a letter marked with "&" in the
// static moves the focus to the field with Alt and the letter. Elsewhere
// a static's "&" marks nothing and is not shown ("&&" shows one "&"),
// unless it has SS_NOPREFIX.
void LinkLabels(WindowRecord& dialog);
