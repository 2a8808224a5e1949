// SPDX-License-Identifier: GPL-3.0-or-later
#include "version_info.h"

#include "platform/byte_reader.h"

namespace {

// Reads the node at the reader's position, which lies on a 4-byte boundary;
// offsets stay relative to the start of the block, as the format aligns them.
std::optional<VersionNode> ReadNode(ByteReader& reader, std::span<const std::uint8_t> bytes) {
  // The node's length and end are measured from here.
  const std::size_t start = reader.position();
  const auto length = reader.U16();
  const auto valueLength = reader.U16();
  const auto type = reader.U16();
  // The test is on the optional: a failed read of the type leaves no key, which rejects the node.
  auto key = type ? reader.String() : std::nullopt;
  // A length under 6 cannot even hold the three 16-bit fields.
  if (!key || *length < 6 || start + *length > bytes.size() || !reader.AlignTo4())
    return std::nullopt;
  VersionNode node{std::move(*key), *type, {}, {}};
  const std::size_t end = start + *length;
  // A text value's length counts UTF-16 units, so 5 means 10 bytes.
  const std::size_t valueBytes = *type == 1 ? *valueLength * 2u : *valueLength;
  if (reader.position() + valueBytes > end) return std::nullopt;
  // The bound checks above keep this read inside the block.
  const auto value = reader.Bytes(valueBytes);
  node.value.assign(value->begin(), value->end());
  // Each child starts on a 4-byte boundary; reading stops at the parent's end.
  while (reader.AlignTo4() && reader.position() < end) {
    auto child = ReadNode(reader, bytes);
    if (!child) return std::nullopt;
    node.children.push_back(std::move(*child));
  }
  // Moving to the stated end skips any padding, so the parent resumes at its next sibling.
  if (!reader.Seek(end)) return std::nullopt;
  return node;
}

}  // namespace

// The first child whose key matches exactly, with case counted.
const VersionNode* VersionNode::Child(std::u16string_view childKey) const {
  for (const VersionNode& child : children) {
    if (child.key == childKey) return &child;
  }
  return nullptr;
}

std::u16string VersionNode::Text() const {
  std::u16string text;
  // Bytes are paired little-endian; an odd last byte is dropped.
  for (std::size_t i = 0; i + 1 < value.size(); i += 2) {
    text.push_back(static_cast<char16_t>(value[i] | value[i + 1] << 8));
  }
  while (!text.empty() && text.back() == u'\0') text.pop_back();
  return text;
}

std::optional<VersionNode> ParseVersionInfo(std::span<const std::uint8_t> bytes) {
  ByteReader reader(bytes);
  return ReadNode(reader, bytes);
}
