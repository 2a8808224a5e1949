// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string_view>

// How ReplaceFile makes its temporary file. kUnnamed takes a file without a
// name where the system offers one (O_TMPFILE) and falls back to kNamed
// elsewhere; kNamed always gives it a short name at once, and removes it
// again when SIGINT, SIGTERM or SIGHUP ends the program during the save.
enum class TemporaryFile { kUnnamed, kNamed };

// Writes bytes to the file at path (any byte string the system takes as a
// file name), keeping everything the user had there but the content.
//
// Atomically, so that a reader sees either the old file or the complete new
// one, when that changes nothing else: for a path that does not exist yet,
// and for a regular file with a single link, owned by the saving user, with
// no ACL or other extended attribute, in a folder the user may write. The
// bytes go to a temporary file in the same folder (opened relative to it,
// so that a target path close to the length limit stays valid), are synced
// and renamed over the target, and the folder is synced; the new file takes
// the old one's permission bits and group. A new file gets 0666 less the
// umask.
//
// Every other existing file is written in place, so that its owner, group,
// permission bits, links and ACLs stay as they were: a file of another user
// (a shared file saved by a member of its group), one with more than one
// hard link, one in a folder the user may not write, one whose group the
// user may not give a new file; a device or a FIFO (a FIFO without a reader
// fails with ENXIO rather than waiting for one). Room for the new bytes is
// reserved first where the file system allows, so that a full disk fails
// before the file is touched; a write that fails after that (an I/O error,
// a file-size limit) leaves the start of the new content over the old one.
// Regular files are synced before the call returns.
//
// A symbolic link is followed: the file it points to is written and the
// link stays a link.
//
// Returns false when the target is a folder (EISDIR), a link loop (ELOOP),
// a file that may not be written or that has no write permission bit at all
// (EACCES, refused for root too), in a folder that does not exist (ENOENT)
// or may not be written, and when any write, sync, close or the rename
// fails; errno then holds the cause (ENOSPC, EIO, ...). An atomic save that
// fails leaves the old file and no temporary file behind.
bool ReplaceFile(const std::filesystem::path& path, std::string_view bytes,
                 TemporaryFile temporary = TemporaryFile::kUnnamed);
