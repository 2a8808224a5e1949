// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

// What a run of a program left.
struct ProgramResult {
  int status = -1;  // the exit status, or -1 when it did not exit
  std::string out;
  std::string err;
};

// Where a run's standard input comes from and its standard output goes.
struct ProgramIo {
  std::string input;                 // written to a file that is standard input
  bool closedInput = false;          // standard input closed instead
  std::filesystem::path inputPath;   // this file (or folder) as standard input instead
  std::filesystem::path outputPath;  // standard output into this file, not read back

  static ProgramIo Input(std::string text, std::filesystem::path output = {}) {
    ProgramIo io;
    io.input = std::move(text);
    io.outputPath = std::move(output);
    return io;
  }
  static ProgramIo Closed() {
    ProgramIo io;
    io.closedInput = true;
    return io;
  }
  static ProgramIo From(std::filesystem::path path) {
    ProgramIo io;
    io.inputPath = std::move(path);
    return io;
  }
};

// A fixture for tests that run the real tubrix-calc and tubrix-draw, whose
// paths come in the environment variables TUBRIX_CALC and TUBRIX_DRAW; each
// test gets a fresh folder of its own.
class ProgramTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  ProgramResult Run(const std::string& program, std::vector<std::string> args,
                    const ProgramIo& io = {}) const;
  ProgramResult Calc(std::vector<std::string> args, const ProgramIo& io = {}) const;
  ProgramResult Draw(std::vector<std::string> args, const ProgramIo& io = {}) const;
  // Runs a line of /bin/sh in the test's folder.
  ProgramResult Shell(const std::string& line) const;

  static std::string ProgramPath(const char* variable);
  static std::string ReadFile(const std::filesystem::path& path);
  // text quoted for /bin/sh
  static std::string Quoted(const std::string& text);

  std::filesystem::path folder_;
};
