// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/command_text.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include <algorithm>

#include "calc/design_inputs.h"
#include "options/option_rules.h"
#include "report/design_options.h"

namespace {

// Each message is one line on standard error, named after the command.
void WriteError(std::string_view name, std::string_view message) {
  // string_view need not end in a null, so both texts are printed with an explicit length through
  // "%.*s".
  std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(name.size()), name.data(),
               static_cast<int>(message.size()), message.data());
}

}  // namespace

int CommandText::UsageError(std::string_view message) const {
  WriteError(name, message);
  // The usage lines already end with a newline, so the "Try ... --help" hint lands on a line of
  // its own.
  std::fprintf(stderr, "%.*sTry '%.*s --help' for more.\n", static_cast<int>(usage.size()),
               usage.data(), static_cast<int>(name.size()), name.data());
  return kExitUsage;
}

int CommandText::Refusal(std::string_view message) const {
  WriteError(name, message);
  return kExitUsage;
}

int CommandText::Failure(std::string_view message) const {
  WriteError(name, message);
  return kExitFailure;
}

int CommandText::WriteStandardOutput(std::string_view text) const {
  // Success needs both the whole text written and a good flush, since buffered bytes may fail only
  // once flushed.
  if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0) {
    return 0;
  }
  // errno is saved first because building the message below may change it.
  const int reason = errno;
  WriteError(name, std::string("cannot write to standard output: ") + std::strerror(reason));
  return kExitFailure;
}

int CommandText::StreamStandardOutput(
    const std::function<bool(const std::function<bool(std::string_view)>&)>& write) const {
  // The sink reports whether each piece was written whole; `write` decides whether a false result
  // stops it, and its own result decides the outcome.
  const bool written = write([](std::string_view piece) {
    return std::fwrite(piece.data(), 1, piece.size(), stdout) == piece.size();
  });
  if (written && std::fflush(stdout) == 0) return 0;
  const int reason = errno;
  WriteError(name, std::string("cannot write to standard output: ") + std::strerror(reason));
  return kExitFailure;
}

std::string CommandText::Help() const {
  return std::string(usage) + "\n" + std::string(helpIntro) + DesignOptions::InputsHelp() +
         WithOptionHelp(helpOutput);
}

// Walks the text a line at a time, keeping each line's newline; a last line without one is still
// taken whole, as "ab" gives min(npos, 1) + 1 = 2.
std::string WithOptionHelp(std::string_view text) {
  std::string filled;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size() - 1) + 1;
    const std::string_view line = text.substr(0, end);
    // For "@weld-gap\n" the name looked up drops the leading '@' and the trailing newline; a line
    // naming no known option is copied as it stands.
    const OptionRule* rule =
        line.starts_with('@') ? FindOptionRule(line.substr(1, line.size() - 2)) : nullptr;
    filled += rule != nullptr ? OptionHelp(*rule) : std::string(line);
    text.remove_prefix(end);
  }
  return filled;
}

int CommandText::RefuseDesignInputs(const ChamberDesign& design) const {
  const std::optional<std::string> refused = ValidateDesignInputs(design);
  // Inputs that validate produce no message and the status 0.
  if (!refused) return 0;
  WriteError(name, *refused);
  return kExitUsage;
}

void CommandText::Warn(const std::vector<DesignFinding>& findings,
                       std::string_view prefix) const {
  for (const DesignFinding& finding : findings) {
    WriteError(name, "warning: " + std::string(prefix) + finding.text);
  }
}

void CommandText::WarnOfRows(std::size_t withFindings, std::size_t designs) const {
  // With no design outside the range, nothing is written.
  if (withFindings == 0) return;
  WriteError(name, "warning: outside the range the model was made for: " +
                       std::to_string(withFindings) + " of " + std::to_string(designs) +
                       " designs; their rows carry the findings");
}
