// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/save_as_dlg.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

namespace {

// 1234567 → "1,234,567".
std::u16string GroupedDigits(std::uintmax_t value) {
  const std::string digits = std::to_string(value);
  std::u16string text;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i != 0 && (digits.size() - i) % 3 == 0) text += u',';
    text += static_cast<char16_t>(digits[i]);
  }
  return text;
}

}  // namespace

CSaveAsDlg::CSaveAsDlg(LPCTSTR defaultExtension, LPCTSTR fileName, LPCTSTR filter,
                       FinalPath finalPath)
    : CFileDialog(FALSE, defaultExtension, fileName, 0, filter, nullptr),
      finalPath_(std::move(finalPath)) {}

CString CSaveAsDlg::GetFinalPath() const {
  const CString chosen = GetPathName();
  if (chosen.empty() || !finalPath_) return chosen;
  return finalPath_(chosen, m_ofn.nFilterIndex);
}

BOOL CSaveAsDlg::OnFileNameOK() {
  const CString question = ReplaceQuestion(GetFinalPath());
  if (question.empty()) return FALSE;
  return AfxMessageBox(question.c_str(), MB_YESNO | MB_ICONEXCLAMATION) == IDYES ? FALSE : TRUE;
}

CString ReplaceQuestion(const CString& path) {
  std::error_code error;
  const std::filesystem::path file(path);
  const std::filesystem::file_status status = std::filesystem::status(file, error);
  if (error || !std::filesystem::exists(status) || std::filesystem::is_directory(status))
    return {};
  SHFILEINFO info;
  CString kind;
  if (SHGetFileInfo(path.c_str(), 0, &info, sizeof info, SHGFI_TYPENAME) != 0)
    kind = info.szTypeName;
  if (kind.empty()) kind = u"file";
  CString question = u"\"" + path + u"\" already exists (" + kind;
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  if (!error) {
    question += u", " + GroupedDigits(size) + (size == 1 ? u" byte" : u" bytes");
  }
  question += u").\nDo you want to replace it?";
  return question;
}
