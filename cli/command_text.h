// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "calc/chamber_design.h"
#include "calc/design_findings.h"

// The exit statuses every Tubrix command uses; each command's --help says
// what they mean for it.
inline constexpr int kExitFailure = 1;  // the work could not be done or written
inline constexpr int kExitUsage = 2;    // a usage error, or inputs outside the model's domain

// What every Tubrix command's --version says after its name and version:
// who holds the copyright, and the licence, in the words GNU programs use.
inline constexpr char kCopyrightNotice[] =
    "Copyright (C) 2009 the Tubrix project\n"
    "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

// What a Tubrix command says about itself, and the messages it writes the
// same way as every other command: each on standard error, starting with
// the command's name.
// The help text with each line "@OPTION" (such as "@weld-gap") replaced by
// that option's entry as the options' own description gives it, so that
// every command explains a shared option in the same words.
std::string WithOptionHelp(std::string_view text);

struct CommandText {
  std::string_view name;        // "tubrix-calc"
  std::string_view usage;       // the usage lines, each ended by a newline
  std::string_view helpIntro;   // --help: what the command does, up to the inputs
  std::string_view helpOutput;  // --help: the command's own options, after the inputs;
                                // a line "@OPTION" stands for a shared option's entry

  // Writes the message, the usage lines and where to find help to standard
  // error; returns kExitUsage.
  int UsageError(std::string_view message) const;

  // Writes the message alone, one line that says why an option cannot
  // apply, to standard error; returns kExitUsage.
  int Refusal(std::string_view message) const;

  // Writes the message (why the work could not be done) to standard error;
  // returns kExitFailure.
  int Failure(std::string_view message) const;

  // Runs the command's work, `work()` returning the exit status. Running out
  // of memory anywhere in it (or asking for more than a container holds)
  // ends with the command's own message and kExitFailure rather than an
  // abort; files are only ever replaced whole once made, so a file it was
  // to write is left as it was.
  template <typename Work>
  int GuardMemory(Work work) const {
    try {
      return work();
    } catch (const std::bad_alloc&) {
      return Failure("out of memory: the output could not be made");
    } catch (const std::length_error&) {
      return Failure("out of memory: the output could not be made");
    }
  }

  // Writes text to standard output; returns 0, or reports a failure (a full
  // disk, a closed pipe) on standard error and returns kExitFailure.
  int WriteStandardOutput(std::string_view text) const;

  // Writes to standard output what `write` hands its sink, piece by piece,
  // as it is made; returns as WriteStandardOutput does.
  int StreamStandardOutput(
      const std::function<bool(const std::function<bool(std::string_view)>&)>& write) const;

  // The --help text: usage, intro, the eight design inputs with their units
  // and defaults, then the command's own options.
  std::string Help() const;

  // Reports design inputs outside the model's domain on standard error and
  // returns kExitUsage; returns 0 for inputs that can be computed.
  int RefuseDesignInputs(const ChamberDesign& design) const;

  // Writes each finding of a design outside the model's range to standard
  // error as "NAME: warning: PREFIX<sentence>"; the work goes on.
  void Warn(const std::vector<DesignFinding>& findings, std::string_view prefix = {}) const;

  // For a list of designs: one line saying how many of them lie outside
  // the model's range and that their rows carry the findings.
  void WarnOfRows(std::size_t withFindings, std::size_t designs) const;
};
