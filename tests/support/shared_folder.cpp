// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/shared_folder.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Whether a user who is neither owner nor group member reaches into folder.
bool OthersMayEnter(const fs::path& folder) {
  std::error_code ec;
  const fs::path real = fs::canonical(folder, ec);
  if (ec) return false;
  for (fs::path at = real;; at = at.parent_path()) {
    struct stat info {};
    if (::stat(at.c_str(), &info) != 0 || (info.st_mode & S_IXOTH) == 0) return false;
    if (at == at.root_path()) return true;
  }
}

}  // namespace

fs::path MakeFolderOthersMayEnter(std::string_view prefix) {
  std::error_code ec;
  const fs::path temporary = fs::temp_directory_path(ec);
  for (const fs::path& base : {temporary, fs::path("/tmp"), fs::path("/var/tmp")}) {
    if (base.empty() || !OthersMayEnter(base)) continue;
    std::string name = (base / (std::string(prefix) + "-XXXXXX")).string();
    if (::mkdtemp(name.data()) == nullptr) continue;
    ::chmod(name.c_str(), 0755);
    return name;
  }
  return {};
}
