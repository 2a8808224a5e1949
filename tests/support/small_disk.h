// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

// A file system of its own, a few blocks large (tmpfs), mounted on a new
// folder for a test that needs a disk to fill up; unmounted and its folder
// removed again when it goes. Mounting needs the right to (root in the
// test's namespace): where it is missing, mounted() is false and why() says
// what the system answered, for the test to skip with.
class SmallDisk {
 public:
  explicit SmallDisk(std::filesystem::path at, std::size_t bytes = 64 * 1024);
  ~SmallDisk();
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool mounted() const { return mounted_; }
  const std::string& why() const { return why_; }
  const std::filesystem::path& path() const { return path_; }

  // Writes the file `name` on it until not one more byte fits; false when
  // the file cannot be made.
  bool Fill(const std::string& name = "filler") const;

 private:
  std::filesystem::path path_;
  bool mounted_ = false;
  std::string why_;
};
