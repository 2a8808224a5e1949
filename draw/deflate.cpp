// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/deflate.h"

#include <array>
#include <cstdint>
#include <vector>

namespace {

constexpr int kMinMatch = 3;
constexpr int kMaxMatch = 258;
constexpr int kWindow = 32768;
constexpr int kHashBits = 15;
// How many earlier places with the same three bytes are tried: enough for
// the drawings' repetitive operators, few enough to stay fast.
constexpr int kChainDepth = 64;
// A stored block holds at most this many bytes.
constexpr std::size_t kMaxBlock = 65535;

constexpr std::array<int, 29> kLengthBase = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,
                                             15, 17, 19, 23, 27, 31, 35, 43, 51,  59,
                                             67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<int, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                              2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<int, 30> kDistanceBase = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<int, 30> kDistanceExtra = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// A literal byte (length 0) or a match of `length` bytes `distance` back.
struct Token {
  std::uint16_t length;
  std::uint16_t value;  // the byte, or the distance
};

// Bits least significant first, as deflate packs them.
class BitWriter {
 public:
  explicit BitWriter(std::string& out) : out_(out) {}
  void Bits(std::uint32_t value, int count) {
    buffer_ |= static_cast<std::uint64_t>(value) << filled_;
    filled_ += count;
    while (filled_ >= 8) {
      out_ += static_cast<char>(buffer_ & 0xFFu);
      buffer_ >>= 8;
      filled_ -= 8;
    }
  }
  // A Huffman code, which deflate packs most significant bit first.
  void Code(std::uint32_t code, int count) {
    std::uint32_t reversed = 0;
    for (int i = 0; i < count; ++i) reversed |= ((code >> i) & 1u) << (count - 1 - i);
    Bits(reversed, count);
  }
  void Align() {
    if (filled_ > 0) Bits(0, 8 - filled_);
  }
  int Pending() const { return filled_; }

 private:
  std::string& out_;
  std::uint64_t buffer_ = 0;
  int filled_ = 0;
};

int LengthSymbol(int length) {
  int i = 28;
  while (kLengthBase[i] > length) --i;
  return i;
}

int DistanceSymbol(int distance) {
  int i = 29;
  while (kDistanceBase[i] > distance) --i;
  return i;
}

// The fixed literal/length code's length in bits for a symbol.
int FixedBits(int symbol) {
  if (symbol < 144) return 8;
  if (symbol < 256) return 9;
  if (symbol < 280) return 7;
  return 8;
}

void PutFixed(BitWriter& bits, int symbol) {
  if (symbol < 144) {
    bits.Code(0x30 + symbol, 8);
  } else if (symbol < 256) {
    bits.Code(0x190 + symbol - 144, 9);
  } else if (symbol < 280) {
    bits.Code(symbol - 256, 7);
  } else {
    bits.Code(0xC0 + symbol - 280, 8);
  }
}

std::size_t TokenBits(const Token& token) {
  if (token.length == 0) return static_cast<std::size_t>(FixedBits(token.value));
  const int length = LengthSymbol(token.length), distance = DistanceSymbol(token.value);
  return static_cast<std::size_t>(FixedBits(257 + length) + kLengthExtra[length] + 5 +
                                  kDistanceExtra[distance]);
}

void PutToken(BitWriter& bits, const Token& token) {
  if (token.length == 0) {
    PutFixed(bits, token.value);
    return;
  }
  const int length = LengthSymbol(token.length), distance = DistanceSymbol(token.value);
  PutFixed(bits, 257 + length);
  bits.Bits(static_cast<std::uint32_t>(token.length - kLengthBase[length]), kLengthExtra[length]);
  bits.Code(static_cast<std::uint32_t>(distance), 5);
  bits.Bits(static_cast<std::uint32_t>(token.value - kDistanceBase[distance]),
            kDistanceExtra[distance]);
}

std::uint32_t HashAt(std::string_view data, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(
                                             static_cast<unsigned char>(data[at + i])); };
  return ((byte(0) << 10) ^ (byte(1) << 5) ^ byte(2)) & ((1u << kHashBits) - 1);
}

// The data as literals and the longest earlier matches found, greedily.
std::vector<Token> Tokenise(std::string_view data) {
  std::vector<Token> tokens;
  std::vector<std::int64_t> head(std::size_t{1} << kHashBits, -1);
  std::vector<std::int64_t> previous(kWindow, -1);
  const std::size_t size = data.size();
  const auto remember = [&](std::size_t at) {
    if (at + kMinMatch > size) return;
    const std::uint32_t hash = HashAt(data, at);
    previous[at % kWindow] = head[hash];
    head[hash] = static_cast<std::int64_t>(at);
  };
  std::size_t at = 0;
  while (at < size) {
    std::size_t best = 0, bestDistance = 0;
    if (at + kMinMatch <= size) {
      std::int64_t candidate = head[HashAt(data, at)];
      const std::size_t longest = std::min<std::size_t>(kMaxMatch, size - at);
      for (int depth = 0; depth < kChainDepth && candidate >= 0; ++depth) {
        const auto from = static_cast<std::size_t>(candidate);
        if (at - from > kWindow) break;
        std::size_t length = 0;
        while (length < longest && data[from + length] == data[at + length]) ++length;
        if (length > best) {
          best = length;
          bestDistance = at - from;
          if (length == longest) break;
        }
        candidate = previous[from % kWindow];
      }
    }
    if (best >= kMinMatch) {
      tokens.push_back({static_cast<std::uint16_t>(best), static_cast<std::uint16_t>(bestDistance)});
      for (std::size_t i = 0; i < best; ++i) remember(at + i);
      at += best;
    } else {
      tokens.push_back({0, static_cast<unsigned char>(data[at])});
      remember(at);
      ++at;
    }
  }
  return tokens;
}

std::uint32_t Adler32(std::string_view data) {
  std::uint32_t a = 1, b = 0;
  for (const char c : data) {
    a = (a + static_cast<unsigned char>(c)) % 65521u;
    b = (b + a) % 65521u;
  }
  return (b << 16) | a;
}

// One block of tokens covering data[begin, end): fixed Huffman codes, or
// stored when that is shorter.
void PutBlock(BitWriter& bits, std::string_view data, std::size_t begin, std::size_t end,
              const Token* first, const Token* last, bool final) {
  std::size_t coded = 3 + 7;  // the header and the end of the block
  for (const Token* t = first; t != last; ++t) coded += TokenBits(*t);
  const std::size_t pad = static_cast<std::size_t>((8 - (bits.Pending() + 3) % 8) % 8);
  const std::size_t stored = 3 + pad + 32 + 8 * (end - begin);
  bits.Bits(final ? 1u : 0u, 1);
  if (stored < coded) {
    bits.Bits(0, 2);
    bits.Align();
    const auto length = static_cast<std::uint32_t>(end - begin);
    bits.Bits(length, 16);
    bits.Bits(~length & 0xFFFFu, 16);
    for (std::size_t i = begin; i < end; ++i) bits.Bits(static_cast<unsigned char>(data[i]), 8);
    return;
  }
  bits.Bits(1, 2);
  for (const Token* t = first; t != last; ++t) PutToken(bits, *t);
  PutFixed(bits, 256);
}

}  // namespace

std::string ZlibCompress(std::string_view data) {
  // Deflate with a 32 KiB window; the check bits make the header a multiple of 31.
  std::string out = "\x78\x9C";
  BitWriter bits(out);
  const std::vector<Token> tokens = Tokenise(data);
  // Blocks of whole tokens covering at most kMaxBlock bytes each, so that
  // any of them can be stored.
  std::size_t begin = 0, token = 0;
  do {
    std::size_t end = begin, last = token;
    while (last < tokens.size()) {
      const std::size_t covers = tokens[last].length == 0 ? 1 : tokens[last].length;
      if (end + covers - begin > kMaxBlock) break;
      end += covers;
      ++last;
    }
    PutBlock(bits, data, begin, end, tokens.data() + token, tokens.data() + last,
             last == tokens.size());
    begin = end;
    token = last;
  } while (token < tokens.size());
  bits.Align();
  const std::uint32_t check = Adler32(data);
  for (const int shift : {24, 16, 8, 0}) out += static_cast<char>((check >> shift) & 0xFFu);
  return out;
}
