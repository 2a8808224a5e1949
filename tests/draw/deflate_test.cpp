// SPDX-License-Identifier: GPL-3.0-or-later
// Our own deflate encoder read back with the system's zlib: every kind of
// data comes back as it went in, the stream is well formed to its end
// (Adler-32 included), and what repeats takes less room.

#include "draw/deflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <optional>
#include <string>

namespace {

// zlib's inflate of the whole stream; nothing when it is not one valid,
// complete zlib stream with nothing after it.
std::optional<std::string> Inflate(const std::string& stream) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return std::nullopt;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data()));
  z.avail_in = static_cast<uInt>(stream.size());
  std::string out;
  char buffer[16384];
  int status = Z_OK;
  while (status == Z_OK) {
    z.next_out = reinterpret_cast<Bytef*>(buffer);
    z.avail_out = sizeof buffer;
    status = inflate(&z, Z_NO_FLUSH);
    out.append(buffer, sizeof buffer - z.avail_out);
  }
  const bool whole = status == Z_STREAM_END && z.avail_in == 0;
  inflateEnd(&z);
  if (!whole) return std::nullopt;
  return out;
}

// Deterministic bytes that do not compress: a linear congruential sequence.
std::string Noise(std::size_t size) {
  std::string out(size, '\0');
  std::uint32_t state = 12345;
  for (char& c : out) {
    state = state * 1103515245u + 12345u;
    c = static_cast<char>(state >> 24);
  }
  return out;
}

std::string Repeat(const std::string& part, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += part;
  return out;
}

struct Case {
  const char* name;
  std::string data;
};

class DeflateRoundTrip : public ::testing::TestWithParam<Case> {};

TEST_P(DeflateRoundTrip, InflatesToTheSameBytes) {
  const std::string& data = GetParam().data;
  const std::string stream = ZlibCompress(data);
  const std::optional<std::string> back = Inflate(stream);
  ASSERT_TRUE(back.has_value());
  EXPECT_TRUE(*back == data);
  // The same data, the same bytes.
  EXPECT_EQ(ZlibCompress(data), stream);
}

std::string Content() {
  return Repeat("0.5 0.5 0.5 RG\n12.345 67.89 m\n98.765 43.21 l\nS\n", 2000);
}

INSTANTIATE_TEST_SUITE_P(
    Data, DeflateRoundTrip,
    ::testing::Values(Case{"Empty", ""}, Case{"OneByte", "A"}, Case{"TwoBytes", "AB"},
                      Case{"ZeroByte", std::string(1, '\0')},
                      Case{"HighBytes", "\xFF\xFE\x90\x8F\x80"},
                      Case{"LongRun", std::string(100000, 'x')},
                      Case{"RunOfZeros", std::string(70000, '\0')},
                      Case{"LongestMatchAndOneMore", std::string(3 + 258 + 1, 'q')},
                      Case{"Noise", Noise(1000)}, Case{"NoiseOver64KiB", Noise(200000)},
                      Case{"NoiseOfExactlyOneStoredBlock", Noise(65535)},
                      Case{"ContentStream", Content()},
                      Case{"FarMatches", Noise(40000) + Noise(40000)},
                      Case{"MixedOver64KiB", Noise(30000) + std::string(50000, 'z') + Noise(30000)}),
    [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

TEST(Deflate, RepeatedContentTakesLittleRoom) {
  const std::string data = Content();
  EXPECT_LT(ZlibCompress(data).size(), data.size() / 20);
}

TEST(Deflate, NoiseGrowsByLittleMoreThanTheFraming) {
  // Stored blocks: 5 bytes a block, the 2-byte header and the 4-byte check.
  const std::string data = Noise(200000);
  EXPECT_LE(ZlibCompress(data).size(), data.size() + 4 * 5 + 6);
}

TEST(Deflate, EmptyDataIsOneEmptyFinalBlock) {
  EXPECT_EQ(ZlibCompress(""), std::string("\x78\x9C\x03\x00\x00\x00\x00\x01", 8));
}

}  // namespace
