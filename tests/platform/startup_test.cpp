// SPDX-License-Identifier: GPL-3.0-or-later
// What a framework program reads before its window comes up: the command
// line, and the key and folder of its single-copy lock.

#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "platform/command_line.h"
#include "platform/single_instance.h"

namespace {

// One command line and the request ReadCommandLine must return for it.
struct CommandLineCase {
  const char* name;
  std::vector<const char*> args;  // after the program's name
  // The request expected.
  CommandLineRequest::Kind kind;
  // The offending argument for a usage error; empty otherwise.
  const char* option;
  // True when the error is about a file argument rather than an option, as with two files or a
  // lone "-".
  bool operand = false;
  // The file to open; empty when none is given.
  const char* file = "";
};

// Qt's own options, with one or two dashes, are skipped together with their value, so "-title
// --help" runs ("--help" is the title). The first unknown argument is reported even before --help.
// --help after a file still asks for help. After "--", "--help" is a file name.
const CommandLineCase kCommandLines[] = {
    {"Nothing", {}, CommandLineRequest::Run, ""},
    {"Help", {"--help"}, CommandLineRequest::Help, ""},
    {"Version", {"--version"}, CommandLineRequest::Version, ""},
    {"VersionAfterQtOption",
     {"-platform", "offscreen", "--version"},
     CommandLineRequest::Version,
     ""},
    {"QtOptionsWithTwoDashes",
     {"--platform", "offscreen", "--reverse"},
     CommandLineRequest::Run,
     ""},
    {"QtOptionWithItsValue", {"-style=fusion", "--display", ":3"}, CommandLineRequest::Run, ""},
    {"QtValueThatLooksLikeAnOption", {"-title", "--help"}, CommandLineRequest::Run, ""},
    {"Unknown", {"--verbose"}, CommandLineRequest::UsageError, "--verbose"},
    {"UnknownWithValue", {"--rpm=9800"}, CommandLineRequest::UsageError, "--rpm=9800"},
    {"UnknownAfterQtOption", {"-reverse", "--bogus"}, CommandLineRequest::UsageError, "--bogus"},
    {"UnknownBeforeHelp", {"--bogus", "--help"}, CommandLineRequest::UsageError, "--bogus"},
    {"ShortHelp", {"-h"}, CommandLineRequest::Help, ""},
    {"ShortVersion", {"-reverse", "-V"}, CommandLineRequest::Version, ""},
    {"AFileToOpen", {"chamber.txt"}, CommandLineRequest::Run, "", false, "chamber.txt"},
    {"TwoFiles", {"a.txt", "b.txt"}, CommandLineRequest::UsageError, "b.txt", true},
    {"Dash", {"-"}, CommandLineRequest::UsageError, "-", true},
    {"FileAfterQtOption",
     {"-platform", "xcb", "chamber.txt"},
     CommandLineRequest::Run,
     "",
     false,
     "chamber.txt"},
    {"EndOfOptions", {"--reverse", "--"}, CommandLineRequest::Run, ""},
    {"FileNamedLikeAnOption", {"--", "--help"}, CommandLineRequest::Run, "", false, "--help"},
    {"HelpAfterAFile", {"chamber.txt", "--help"}, CommandLineRequest::Help, ""},
    {"UnknownShortOption", {"-x"}, CommandLineRequest::UsageError, "-x"},
    {"UnknownOneDashOption",
     {"-nosuchqtoption"},
     CommandLineRequest::UsageError,
     "-nosuchqtoption"},
};

class CommandLineTest : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineTest, ReadsWhatTheUserAsks) {
  const CommandLineCase& c = GetParam();
  // ReadCommandLine expects the program name first, as in a real argv.
  std::vector<const char*> argv{"tubrix"};
  argv.insert(argv.end(), c.args.begin(), c.args.end());
  const CommandLineRequest request = ReadCommandLine(static_cast<int>(argv.size()), argv.data());
  EXPECT_EQ(request.kind, c.kind);
  EXPECT_EQ(request.option, c.option);
  EXPECT_EQ(request.operand, c.operand);
  EXPECT_EQ(request.file, c.file);
}

INSTANTIATE_TEST_SUITE_P(Startup, CommandLineTest, ::testing::ValuesIn(kCommandLines),
                         [](const auto& row) { return std::string(row.param.name); });

// The three arguments are the platform name, the X11 display and the Wayland display. The screen
// number after the dot is dropped, but the host is kept. On Wayland only the Wayland name counts.
// The platform is part of the key. No slash survives, yet "a/b" and "a_b" stay distinct, so a
// slash is not simply replaced by an underscore.
TEST(SessionKey, OneKeyPerDisplay) {
  const auto key = [](const char* platform, const char* x11, const char* wayland) {
    return GraphicalSessionKey(platform, x11, wayland);
  };
  EXPECT_EQ(key("xcb", ":0", ""), key("xcb", ":0.0", ""));  // screens of one display
  EXPECT_EQ(key("xcb", "host:10.1", ""), key("xcb", "host:10", ""));
  EXPECT_NE(key("xcb", ":0", ""), key("xcb", ":1", ""));
  EXPECT_NE(key("xcb", ":0", ""), key("xcb", "host:0", ""));
  EXPECT_NE(key("xcb", "a/b:0", ""), key("xcb", "a_b:0", ""));
  EXPECT_EQ(key("wayland", ":0", ""), key("wayland", ":1", "wayland-0"));
  EXPECT_NE(key("wayland", "", "wayland-0"), key("wayland", "", "wayland-1"));
  EXPECT_NE(key("xcb", ":0", "wayland-0"), key("wayland", ":0", "wayland-0"));
  EXPECT_FALSE(key("xcb", "/tmp/launch-x/org.xquartz:0", "").contains(u'/'));
  EXPECT_FALSE(key("wayland", "", "/run/user/1/wayland-9").contains(u'/'));
}

// The lock goes to XDG_RUNTIME_DIR when set, else to the temporary folder;
// a lock that cannot be made lets the program run alone.
TEST(SingleCopyLock, FolderAndALockThatCannotBeMade) {
  // Kept so the variable can be restored at the end.
  const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
  QTemporaryDir runtime;
  ASSERT_TRUE(runtime.isValid());
  qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
  EXPECT_EQ(SingleInstance::Folder(), runtime.path());
  {
    SingleInstance first(QStringLiteral("startup-test"), QStringLiteral("key"));
    EXPECT_TRUE(first.IsFirst());
    // The lock leaves an entry in the folder. QDir::System is included so non-regular files such
    // as sockets are counted too.
    EXPECT_FALSE(QDir(runtime.path()).entryList(QDir::Files | QDir::System).isEmpty());
  }
  qunsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(SingleInstance::Folder(), QDir::tempPath());
  // Nothing can be created in /proc, not even by root.
  qputenv("XDG_RUNTIME_DIR", "/proc");
  EXPECT_EQ(SingleInstance::Folder(), "/proc");
  const SingleInstance alone(QStringLiteral("startup-test"), QStringLiteral("key"));
  // The lock cannot be made in /proc, yet the program still counts as the first copy and runs.
  EXPECT_TRUE(alone.IsFirst());
  qputenv("XDG_RUNTIME_DIR", saved);
  // An unset variable reads back as empty, so it is removed again rather than left set to nothing.
  if (saved.isEmpty()) qunsetenv("XDG_RUNTIME_DIR");
}

}  // namespace
