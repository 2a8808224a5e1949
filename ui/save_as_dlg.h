// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

#include "platform/framework.h"

// The save dialog of every save of the program: it asks before an existing
// file is replaced, naming the file, its kind and its size, and No keeps
// the dialog open for another name. `finalPath`, when given, turns the
// name the user confirmed (and the filter entry chosen, from 1) into the
// file that will be written, so that the question is about that file.
class CSaveAsDlg : public CFileDialog {
 public:
  using FinalPath = std::function<CString(const CString& chosen, DWORD filterIndex)>;

  CSaveAsDlg(LPCTSTR defaultExtension, LPCTSTR fileName, LPCTSTR filter,
             FinalPath finalPath = {});

  // The file to write, after a successful DoModal.
  CString GetFinalPath() const;

 protected:
  BOOL OnFileNameOK() override;

 private:
  FinalPath finalPath_;
};

// "\"PATH\" already exists (KIND, N bytes).\nDo you want to replace it?";
// empty when nothing (or a folder) is at `path`.
CString ReplaceQuestion(const CString& path);
