// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/command_line.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace {

// The options Qt reads itself (QGuiApplication, QApplication and the X11
// and Wayland platforms), without their dash; the first ones take a value
// as the next argument.
constexpr std::array<std::string_view, 16> kQtOptionsWithValue = {"platform",
                                                                  "platformpluginpath",
                                                                  "platformtheme",
                                                                  "plugin",
                                                                  "qwindowgeometry",
                                                                  "geometry",
                                                                  "qwindowicon",
                                                                  "icon",
                                                                  "qwindowtitle",
                                                                  "title",
                                                                  "session",
                                                                  "display",
                                                                  "name",
                                                                  "visual",
                                                                  "style",
                                                                  "stylesheet"};
constexpr std::array<std::string_view, 7> kQtFlags = {
    "reverse", "widgetcount", "sync", "nograb", "dograb", "testability", "qmljsdebugger"};

bool Contains(const auto& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

CommandLineRequest ReadCommandLine(int argc, const char* const* argv) {
  bool options = true;
  std::string file;
  bool fileGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i] != nullptr ? argv[i] : "";
    if (argument == "-" || ((!options || !argument.starts_with('-')) && fileGiven))
      return {CommandLineRequest::UsageError, std::string(argument), true, {}};
    if (!options || !argument.starts_with('-')) {
      file = argument;
      fileGiven = true;
      continue;
    }
    if (argument == "--") {
      options = false;
      continue;
    }
    if (argument == "--help" || argument == "-h") return {CommandLineRequest::Help, {}, false, {}};
    if (argument == "--version" || argument == "-V") return {CommandLineRequest::Version, {}, false, {}};
    // Qt takes its options with one dash or two; "-style=fusion" and
    // "-qmljsdebugger=port:1234" carry their value.
    std::string_view name = argument.substr(argument.starts_with("--") ? 2 : 1);
    const bool inlineValue = name.find('=') != std::string_view::npos;
    name = name.substr(0, name.find('='));
    if (Contains(kQtOptionsWithValue, name)) {
      if (!inlineValue) ++i;  // its value, whatever it looks like
      continue;
    }
    if (Contains(kQtFlags, name)) continue;
    return {CommandLineRequest::UsageError, std::string(argument), false, {}};
  }
  CommandLineRequest run;
  run.file = std::move(file);
  return run;
}
