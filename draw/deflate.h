// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// The data compressed as a zlib stream (RFC 1950 around RFC 1951's
// deflate), what a PDF's /FlateDecode filter reads. Written here rather
// than taken from zlib so that the native programs and the WebAssembly
// module, which has no zlib of its own to build from, give the very same
// bytes: the matches are found greedily through hash chains of a fixed
// depth, and each block is coded with the fixed Huffman codes or, where
// that would be longer, stored as it is. Any data, empty included.
std::string ZlibCompress(std::string_view data);
