// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/combo_box.h"

#include "platform/window_functions.h"

int CComboBox::AddString(LPCTSTR text) {
  if (m_hWnd == nullptr) return static_cast<int>(CB_ERR);
  return static_cast<int>(::SendMessage(m_hWnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
}

int CComboBox::GetCount() const { return static_cast<int>(::SendMessage(m_hWnd, CB_GETCOUNT, 0, 0)); }

int CComboBox::GetCurSel() const {
  if (m_hWnd == nullptr) return static_cast<int>(CB_ERR);
  return static_cast<int>(::SendMessage(m_hWnd, CB_GETCURSEL, 0, 0));
}

int CComboBox::SetCurSel(int index) {
  if (m_hWnd == nullptr) return static_cast<int>(CB_ERR);
  return static_cast<int>(
      ::SendMessage(m_hWnd, CB_SETCURSEL, static_cast<WPARAM>(static_cast<std::intptr_t>(index)), 0));
}

int CComboBox::GetLBText(int index, CString& text) const {
  text.clear();
  const auto item = static_cast<WPARAM>(static_cast<std::intptr_t>(index));
  const auto length = static_cast<int>(::SendMessage(m_hWnd, CB_GETLBTEXTLEN, item, 0));
  if (m_hWnd == nullptr || length < 0) return static_cast<int>(CB_ERR);
  text.resize(static_cast<std::size_t>(length) + 1);
  ::SendMessage(m_hWnd, CB_GETLBTEXT, item, reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(length));
  return length;
}

void CComboBox::ResetContent() { ::SendMessage(m_hWnd, CB_RESETCONTENT, 0, 0); }
