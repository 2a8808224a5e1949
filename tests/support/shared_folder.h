// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string_view>

// A new, empty folder of mode 0755 for a test that works as another user
// (nobody): made in the temporary folder when every folder above it lets
// other users through, else in the system's shared /tmp or /var/tmp, as
// TMPDIR may name a private folder (mode 0700) that only its owner can
// enter. `prefix` starts its name. An empty path when none could be made.
std::filesystem::path MakeFolderOthersMayEnter(std::string_view prefix);
