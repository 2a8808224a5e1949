// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/wnd.h"

// Wrapper of a drop-down list (a combo box whose items are the only
// choices). Items are numbered from 0 in the order they were added.
class CComboBox : public CWnd {
 public:
  // Adds an item at the end; returns its index, or CB_ERR.
  int AddString(LPCTSTR text);
  int GetCount() const;
  // The selected item, or CB_ERR when none is.
  int GetCurSel() const;
  // Selects item `index` and returns it; an index that names no item
  // clears the selection and returns CB_ERR. The dialog gets no
  // CBN_SELCHANGE.
  int SetCurSel(int index);
  // The text of item `index` (empty, and CB_ERR returned, for no such
  // item); returns its length.
  int GetLBText(int index, CString& text) const;
  // Removes every item.
  void ResetContent();
};
