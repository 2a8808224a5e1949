// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/wnd.h"

// The file open/save dialog (Qt's own file dialog, not the desktop's).
//
// The filter uses bars: "Description|pattern|...||"; each pair becomes one
// entry shown as "Description (pattern)" (or as the description alone when
// it already ends with the pattern in parentheses). A name typed without an
// extension gets `defaultExtension` (with or without its dot). The name
// field starts with `fileName`, empty when null. With several entries, a
// name typed without an extension gets the one of the entry chosen when its
// pattern is a single "*.ext". An existing file is
// replaced without a question unless OFN_OVERWRITEPROMPT is in `flags`:
// then "NAME already exists. Do you want to replace it?" asks, and No keeps
// the dialog open. A derived dialog can check the name itself in
// OnFileNameOK.
class CFileDialog : public CWnd {
 public:
  CFileDialog(BOOL openFileDialog, LPCTSTR defaultExtension = nullptr, LPCTSTR fileName = nullptr,
              DWORD flags = 0, LPCTSTR filter = nullptr, CWnd* parent = nullptr);

  // IDOK when the user chose a file, IDCANCEL otherwise. The owner is the
  // parent, else the active window.
  virtual int DoModal();

  // The full path of the chosen file; empty before a successful DoModal.
  CString GetPathName() const { return pathName_; }
  // The file name without folder.
  CString GetFileName() const;

  // Called when the user confirms a name, after the question of
  // OFN_OVERWRITEPROMPT; GetPathName and m_ofn.nFilterIndex tell the name
  // and the filter entry chosen. Nonzero keeps the dialog open for another
  // name. This one accepts every name.
  virtual BOOL OnFileNameOK();

  DWORD m_dwFlags;
  // The filter entry shown first, and after a successful DoModal the one
  // chosen, counted from 1 (0 is taken as 1).
  struct {
    DWORD nFilterIndex = 1;
  } m_ofn;

 private:
  // Takes the name the user confirmed, and the filter entry chosen, as the
  // dialog's answer; false when the dialog is to stay open for another.
  bool TakeName(const CString& path, DWORD filterIndex);

  bool open_;
  CString defaultExtension_;
  CString fileName_;
  CString filter_;
  CWnd* parent_;
  CString pathName_;
};
