// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// What a desktop program's command line asks for, read before any window
// system is needed: the program's own --help and --version, or a run. Qt's
// own options (-platform NAME, --display NAME, -style NAME, -reverse, ...)
// go through to Qt, with one or two dashes; any other option that starts
// with "--" is a usage error. Other arguments are left alone.
struct CommandLineRequest {
  enum Kind { Run, Help, Version, UsageError };
  Kind kind = Run;
  std::string option;  // for UsageError: the option as given
};

CommandLineRequest ReadCommandLine(int argc, const char* const* argv);
