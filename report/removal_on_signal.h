// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <mutex>
#include <string>

// While it lives, removes the file `name` in the folder open as `folder`
// when SIGINT, SIGTERM or SIGHUP ends the program, then lets the signal end
// it as it would have. A signal the program ignores or handles itself is
// left alone: the program then goes on and cleans up as usual. One removal
// is armed at a time in the whole process; a second one waits for the first
// to be dropped. The name must be shorter than 64 bytes.
class RemovalOnSignal {
 public:
  RemovalOnSignal(int folder, const std::string& name);
  ~RemovalOnSignal();
  RemovalOnSignal(const RemovalOnSignal&) = delete;
  RemovalOnSignal& operator=(const RemovalOnSignal&) = delete;

 private:
  std::lock_guard<std::mutex> only_;
};
