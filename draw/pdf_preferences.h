// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

// The PDF document with viewer preferences that ask a viewer to print it
// at its true size (/ViewerPreferences << /PrintScaling /None >> in its
// catalog), which cairo cannot write itself; everything else kept. Nothing
// when the bytes are not a PDF that can be read.
std::optional<std::string> WithoutPrintScaling(const std::string& pdf);
