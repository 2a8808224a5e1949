// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// Text that a person gave (an argument, a CSV field), in double quotes for a
// message that names it, safe for any terminal: control characters and
// bytes that are not UTF-8 written as escapes ("\r", "\t", "\x00", "\xff"),
// never raw, so that a carriage return cannot overwrite the message nor a
// 0 byte cut it short; a text longer than kEchoLength characters is cut
// there and ends in "…".
std::string EchoText(std::string_view text);

inline constexpr std::size_t kEchoLength = 40;

// A file's name as EchoText writes text, but whole however long: a message
// about a file names the very file.
std::string EchoFileName(std::string_view name);
