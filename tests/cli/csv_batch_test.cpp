// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/csv_batch.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// A stream that gives its text, then fails as a disk or a pipe can.
class FailingInput {
 public:
  explicit FailingInput(std::string text) : text_(std::move(text)) {
    file_ =
        fopencookie(this, "r", {.read = Read, .write = nullptr, .seek = nullptr, .close = nullptr});
  }
  ~FailingInput() {
    if (file_ != nullptr) std::fclose(file_);
  }
  FailingInput(const FailingInput&) = delete;
  FailingInput& operator=(const FailingInput&) = delete;

  std::FILE* file() const { return file_; }

 private:
  static ssize_t Read(void* cookie, char* buffer, std::size_t size) {
    auto* self = static_cast<FailingInput*>(cookie);
    if (self->given_ == self->text_.size()) {
      errno = EIO;
      return -1;
    }
    const std::size_t n = std::min(size, self->text_.size() - self->given_);
    std::memcpy(buffer, self->text_.data() + self->given_, n);
    self->given_ += n;
    return static_cast<ssize_t>(n);
  }

  std::string text_;
  std::size_t given_ = 0;
  std::FILE* file_ = nullptr;
};

struct Streams {
  char* out = nullptr;
  std::size_t outSize = 0;
  char* errors = nullptr;
  std::size_t errorsSize = 0;
  std::FILE* outFile = open_memstream(&out, &outSize);
  std::FILE* errorsFile = open_memstream(&errors, &errorsSize);

  ~Streams() {
    std::free(out);
    std::free(errors);
  }
  std::string Errors() {
    std::fclose(outFile);
    std::fclose(errorsFile);
    return {errors, errorsSize};
  }
};

// Rows read before the failure are computed; the failure is a failure,
// never taken for the end of the input.
TEST(CsvBatch, ReadErrorAfterTheHeaderFails) {
  FailingInput in("rpm\n9800\n");
  Streams streams;
  EXPECT_EQ(CsvBatch(ChamberDesign(), streams.outFile, streams.errorsFile).Run(in.file()),
            kBatchBadRows);
  EXPECT_EQ(streams.Errors(), "tubrix-calc: cannot read standard input: Input/output error\n");
  EXPECT_NE(std::string(streams.out, streams.outSize).find("\n124.9,"), std::string::npos);
}

TEST(CsvBatch, ReadErrorBeforeTheHeaderIsNotAMissingHeader) {
  FailingInput in("");
  Streams streams;
  EXPECT_EQ(
      CsvBatch(ChamberDesign(), streams.outFile, streams.errorsFile).Run(in.file(), "\"d.csv\""),
      kBatchBadRows);
  EXPECT_EQ(streams.Errors(), "tubrix-calc: cannot read \"d.csv\": Input/output error\n");
}

}  // namespace
