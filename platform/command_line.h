// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// What a desktop program's command line asks for, read before any window
// system is needed: the program's own --help (-h) and --version (-V), or a
// run. Qt's own options (-platform NAME, --display NAME, -style NAME,
// -reverse, ...) go through to Qt, with one or two dashes. One argument
// that is no option is the file the program is to open; "--" alone is
// taken and ends the options. Any other option, a second file or "-" (no
// file) is a usage error.
struct CommandLineRequest {
  enum Kind { Run, Help, Version, UsageError };
  Kind kind = Run;
  std::string option;    // for UsageError: the argument as given
  bool operand = false;  // for UsageError: it is no option ("second-file", "-")
  std::string file;      // for Run: the file to open, empty for none
};

CommandLineRequest ReadCommandLine(int argc, const char* const* argv);
