// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/win_types.h"

class CWnd;

// Carries one run of a dialog's data exchange: its direction and dialog.
class CDataExchange {
 public:
  CDataExchange(CWnd* dialog, BOOL saveAndValidate)
      : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}

  BOOL m_bSaveAndValidate;  // TRUE: controls to members; FALSE: members to controls
  CWnd* m_pDlgWnd;
};

// Binds `control` to the dialog's child `id`, once: a wrapper already bound
// is left as it is. When the dialog has no such child (or several share the
// identifier) the wrapper stays unbound; nothing is reported.
void DDX_Control(CDataExchange* pDX, int id, CWnd& control);

// Exchanges the check state of check box `id` with `value` (BST_CHECKED or
// BST_UNCHECKED).
void DDX_Check(CDataExchange* pDX, int id, int& value);

// Exchanges the selected item of combo box `id` with `index` (CB_ERR, -1:
// none).
void DDX_CBIndex(CDataExchange* pDX, int id, int& index);

// Exchanges the text of control `id` with `text`. Setting an edit's text
// sends EN_CHANGE, as SetWindowText does.
void DDX_Text(CDataExchange* pDX, int id, CString& text);
