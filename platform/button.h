// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/wnd.h"

// Wrapper of a button control; for a check box, its check state.
class CButton : public CWnd {
 public:
  // BST_CHECKED or BST_UNCHECKED (also for a button that is not a check
  // box, or no window).
  int GetCheck() const;
  // Checks (BST_CHECKED) or clears it; the dialog gets no notification.
  void SetCheck(int check);
};
