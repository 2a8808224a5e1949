// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/cli/program_run.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

void Redirect(const fs::path& path, int flags, int fd) {
  const int opened = ::open(path.c_str(), flags, 0644);
  if (opened < 0 || ::dup2(opened, fd) < 0) ::_exit(126);
  if (opened != fd) ::close(opened);
}

}  // namespace

void ProgramTest::SetUp() {
  std::string name = (fs::temp_directory_path() / "tubrix-cli-XXXXXX").string();
  ASSERT_NE(::mkdtemp(name.data()), nullptr);
  folder_ = name;
}

void ProgramTest::TearDown() { fs::remove_all(folder_); }

std::string ProgramTest::ProgramPath(const char* variable) {
  const char* program = std::getenv(variable);
  return program != nullptr ? program : std::string("missing-") + variable;
}

std::string ProgramTest::ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string ProgramTest::Quoted(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

ProgramResult ProgramTest::Run(const std::string& program, std::vector<std::string> args,
                               const ProgramIo& io) const {
  const fs::path in = io.inputPath.empty() ? folder_ / ".stdin" : io.inputPath;
  if (io.inputPath.empty()) std::ofstream(in, std::ios::binary) << io.input;
  const fs::path out = io.outputPath.empty() ? folder_ / ".stdout" : io.outputPath;
  const fs::path err = folder_ / ".stderr";
  const pid_t child = ::fork();
  if (child == 0) {
    if (::chdir(folder_.c_str()) != 0) ::_exit(126);
    if (io.closedInput) {
      ::close(0);
    } else {
      Redirect(in, O_RDONLY, 0);
    }
    Redirect(out, O_WRONLY | O_CREAT | O_TRUNC, 1);
    Redirect(err, O_WRONLY | O_CREAT | O_TRUNC, 2);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ProgramResult result;
  int status = 0;
  if (::waitpid(child, &status, 0) == child && WIFEXITED(status)) {
    result.status = WEXITSTATUS(status);
  }
  if (io.outputPath.empty()) result.out = ReadFile(out);
  result.err = ReadFile(err);
  fs::remove(folder_ / ".stdin");
  fs::remove(folder_ / ".stdout");
  fs::remove(err);
  return result;
}

ProgramResult ProgramTest::Calc(std::vector<std::string> args, const ProgramIo& io) const {
  return Run(ProgramPath("TUBRIX_CALC"), std::move(args), io);
}

ProgramResult ProgramTest::Draw(std::vector<std::string> args, const ProgramIo& io) const {
  return Run(ProgramPath("TUBRIX_DRAW"), std::move(args), io);
}

ProgramResult ProgramTest::Shell(const std::string& line) const {
  return Run("/bin/sh", {"-c", line});
}
