// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/drawing_files.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "report/replace_file.h"
#include "ui/save_as_dlg.h"

std::string ToUtf8(const CString& text) {
  // The standard library's own conversion, through a path; a lone
  // surrogate, which no person types, reads as nothing.
  try {
    const std::u8string bytes = std::filesystem::path(text).u8string();
    return std::string(bytes.begin(), bytes.end());
  } catch (const std::exception&) {
    return {};
  }
}

CString FromUtf8(std::string_view text) {
  try {
    return std::filesystem::path(std::u8string(text.begin(), text.end())).u16string();
  } catch (const std::exception&) {
    return {};
  }
}

namespace {

bool EndsWithIgnoringCase(const CString& text, std::u16string_view ending) {
  if (text.size() < ending.size()) return false;
  for (std::size_t i = 0; i < ending.size(); ++i) {
    char16_t c = text[text.size() - ending.size() + i];
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    if (c != ending[i]) return false;
  }
  return true;
}

void Tell(const std::string& message) { AfxMessageBox(FromUtf8(message).c_str(), MB_OK); }

}  // namespace

BOOL SaveDrawing(std::initializer_list<DrawingFileType> types, DWORD& chosenType, BOOL open,
                 const std::function<DrawingOutcome(DrawingKind)>& draw) {
  if (types.size() == 0) return FALSE;
  CString filter;
  for (const DrawingFileType& type : types) filter += type.filter;
  filter += u"|";
  const DrawingFileType* first = types.begin();
  // The file's ending says what it holds; a name with another ending gets
  // the one of the type chosen. The question before replacing a file is
  // about the file so named.
  const auto typeOf = [&types](const CString& path, DWORD index) {
    const DrawingFileType* type = nullptr;
    for (const DrawingFileType& candidate : types) {
      if (EndsWithIgnoringCase(path, candidate.ending)) type = &candidate;
    }
    if (type != nullptr) return std::pair{type, path};
    type = types.begin() + (index >= 1 && index <= types.size() ? index - 1 : 0);
    return std::pair{type, path + type->ending};
  };
  CSaveAsDlg dialog(first->ending + 1, nullptr, filter.c_str(),
                    [&typeOf](const CString& chosen, DWORD index) {
                      return typeOf(chosen, index).second;
                    });
  dialog.m_ofn.nFilterIndex = chosenType;
  if (dialog.DoModal() != IDOK) return FALSE;
  if (dialog.GetPathName().empty()) return FALSE;
  chosenType = dialog.m_ofn.nFilterIndex;
  const auto [type, path] = typeOf(dialog.GetPathName(), chosenType);
  const DrawingOutcome drawing = draw(type->kind);
  if (drawing.status != DrawingOutcome::kDrawn) {
    Tell(drawing.message);
    return FALSE;
  }
  const std::filesystem::path file(path);
  errno = 0;
  if (!ReplaceFile(file, drawing.bytes)) {
    const int reason = errno != 0 ? errno : EIO;
    Tell("cannot write \"" + ToUtf8(path) + "\": " + std::strerror(reason));
    return FALSE;
  }
  if (open && !ShellOpenFile(path.c_str())) {
    Tell("no program could open \"" + ToUtf8(path) + "\"");
  }
  return TRUE;
}
