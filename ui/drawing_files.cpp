// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/drawing_files.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "report/replace_file.h"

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
  CFileDialog dialog(FALSE, first->ending + 1, nullptr, 0, filter.c_str());
  dialog.m_ofn.nFilterIndex = chosenType;
  if (dialog.DoModal() != IDOK) return FALSE;
  CString path = dialog.GetPathName();
  if (path.empty()) return FALSE;
  chosenType = dialog.m_ofn.nFilterIndex;
  // The file's ending says what it holds; a name with another ending gets
  // the one of the type chosen.
  const DrawingFileType* type = nullptr;
  for (const DrawingFileType& candidate : types) {
    if (EndsWithIgnoringCase(path, candidate.ending)) type = &candidate;
  }
  if (type == nullptr) {
    const std::size_t index = chosenType >= 1 && chosenType <= types.size() ? chosenType - 1 : 0;
    type = types.begin() + index;
    path += type->ending;
  }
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
