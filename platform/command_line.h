// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// What a desktop program's command line asks for, read before any window
// system is needed: the program's own --help (-h) and --version (-V), or a
// run. Qt's own options (-platform NAME, --display NAME, -style NAME,
// -reverse, ...) go through to Qt, with one or two dashes. Any other
// argument, an option or not, is a usage error; "--" alone is taken and
// ends the options.
struct CommandLineRequest {
  enum Kind { Run, Help, Version, UsageError };
  Kind kind = Run;
  std::string option;    // for UsageError: the argument as given
  bool operand = false;  // for UsageError: it is no option ("extra-arg", "-")
};

CommandLineRequest ReadCommandLine(int argc, const char* const* argv);
