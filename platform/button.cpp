// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/button.h"

#include "platform/window_functions.h"

int CButton::GetCheck() const {
  return static_cast<int>(::SendMessage(m_hWnd, BM_GETCHECK, 0, 0));
}

void CButton::SetCheck(int check) {
  ::SendMessage(m_hWnd, BM_SETCHECK, static_cast<WPARAM>(check), 0);
}
