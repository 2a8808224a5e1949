// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

// cairo stamps every PDF with the moment it was made (/CreationDate in the
// document information) and qpdf would give it a random document ID: both
// functions below write the document again without the date and with a
// fixed ID, so that the same drawing gives the same bytes on every run.
// Nothing when the bytes are not a PDF that can be read.

// The PDF document with viewer preferences that ask a viewer to print it
// at its true size (/ViewerPreferences << /PrintScaling /None >> in its
// catalog), which cairo cannot write itself; everything else kept.
std::optional<std::string> WithoutPrintScaling(const std::string& pdf);

// The PDF document as it is, but for the date and the ID.
std::optional<std::string> WithoutCreationDate(const std::string& pdf);
