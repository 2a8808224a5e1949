// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/data_exchange.h"

#include <cstdint>
#include <utility>

#include "platform/window_functions.h"
#include "platform/window_record.h"
#include "platform/wnd.h"

void DDX_Control(CDataExchange* pDX, int id, CWnd& control) {
  if (pDX == nullptr || pDX->m_pDlgWnd == nullptr || LiveWindow(control.m_hWnd) != nullptr) return;
  WindowRecord* child = LiveWindow(GetDlgItem(pDX->m_pDlgWnd->m_hWnd, id));
  if (child == nullptr || child->bound != nullptr) return;
  child->bound = &control;
  control.m_hWnd = child;
}

namespace {

// The dialog's child `id`, or null when the exchange has no dialog.
HWND ExchangeItem(const CDataExchange* pDX, int id) {
  if (pDX == nullptr || pDX->m_pDlgWnd == nullptr) return nullptr;
  return GetDlgItem(pDX->m_pDlgWnd->m_hWnd, id);
}

}  // namespace

void DDX_Check(CDataExchange* pDX, int id, int& value) {
  const HWND item = ExchangeItem(pDX, id);
  if (item == nullptr) return;
  if (pDX->m_bSaveAndValidate) {
    value = static_cast<int>(SendMessage(item, BM_GETCHECK, 0, 0));
  } else {
    SendMessage(item, BM_SETCHECK, static_cast<WPARAM>(value), 0);
  }
}

void DDX_CBIndex(CDataExchange* pDX, int id, int& index) {
  const HWND item = ExchangeItem(pDX, id);
  if (item == nullptr) return;
  if (pDX->m_bSaveAndValidate) {
    index = static_cast<int>(SendMessage(item, CB_GETCURSEL, 0, 0));
  } else {
    SendMessage(item, CB_SETCURSEL, static_cast<WPARAM>(static_cast<std::intptr_t>(index)), 0);
  }
}

void DDX_Text(CDataExchange* pDX, int id, CString& text) {
  const HWND item = ExchangeItem(pDX, id);
  if (item == nullptr) return;
  if (pDX->m_bSaveAndValidate) {
    CString read(static_cast<std::size_t>(GetWindowTextLength(item)) + 1, u'\0');
    read.resize(static_cast<std::size_t>(GetWindowText(item, read.data(), static_cast<int>(read.size()))));
    text = std::move(read);
  } else {
    SetWindowText(item, text.c_str());
  }
}
