// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "report/removal_on_signal.h"

namespace fs = std::filesystem;

namespace {

// Keeps errno as the first failure left it while cleaning up after it.
class SavedErrno {
 public:
  SavedErrno() : value_(errno) {}
  ~SavedErrno() { errno = value_; }
  SavedErrno(const SavedErrno&) = delete;
  SavedErrno& operator=(const SavedErrno&) = delete;

 private:
  int value_;
};

bool Fail(int error) {
  errno = error;
  return false;
}

// An open file descriptor, closed when it goes (errno kept as it was).
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) {
      const SavedErrno keep;
      ::close(fd_);
    }
  }
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(const Descriptor&) = delete;

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }

  // Closes it now; false (errno set) when the close reports a failed write.
  bool Close() { return ::close(std::exchange(fd_, -1)) == 0; }

 private:
  int fd_;
};

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Resolves a chain of symbolic links to the path that holds the data.
// Returns an empty path for a loop or a link that cannot be read.
fs::path FollowLinks(fs::path path) {
  std::error_code ec;
  for (int hops = 0; fs::is_symlink(fs::symlink_status(path, ec)); ++hops) {
    if (hops == 40) return {};
    const fs::path next = fs::read_symlink(path, ec);
    if (ec) return {};
    path = next.is_absolute() ? next : path.parent_path() / next;
  }
  return path;
}

// The folder that holds the target, open for the *at calls. A folder that
// may be searched but not read is still usable that way (O_PATH); it just
// cannot be synced.
class Folder {
 public:
  static std::optional<Folder> Open(const fs::path& path) {
    Descriptor readable(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (readable.valid()) return Folder(std::move(readable), true);
    if (errno != EACCES) return std::nullopt;
    Descriptor searchable(::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!searchable.valid()) return std::nullopt;
    return Folder(std::move(searchable), false);
  }

  int fd() const { return fd_.get(); }

  bool Writable() const { return ::faccessat(fd(), ".", W_OK | X_OK, AT_EACCESS) == 0; }

  // Makes a rename in it last; a file system that cannot sync folders
  // (EINVAL) keeps renames in its own way.
  bool Sync() const { return !readable_ || ::fsync(fd()) == 0 || errno == EINVAL; }

 private:
  Folder(Descriptor fd, bool readable) : fd_(std::move(fd)), readable_(readable) {}

  Descriptor fd_;
  bool readable_;
};

// Extended attributes hold ACLs and the like, which a new file would not
// have. The SELinux label is given to a new file by the system's policy.
bool HasExtendedAttributes(const fs::path& file) {
  const ssize_t size = ::listxattr(file.c_str(), nullptr, 0);
  if (size == 0 || (size < 0 && (errno == ENOTSUP || errno == ENOSYS))) return false;
  if (size < 0) return true;  // cannot tell: take the way that keeps them
  std::vector<char> names(static_cast<std::size_t>(size));
  const ssize_t got = ::listxattr(file.c_str(), names.data(), names.size());
  if (got < 0) return true;
  for (ssize_t at = 0; at < got;) {
    const std::string name(names.data() + at);
    if (name != "security.selinux") return true;
    at += static_cast<ssize_t>(name.size()) + 1;
  }
  return false;
}

// Whether a new file renamed over this one keeps everything the user had.
bool CanReplaceAtomically(const Folder& folder, const fs::path& target, const struct stat& info) {
  return info.st_nlink == 1 && info.st_uid == ::geteuid() && folder.Writable() &&
         !HasExtendedAttributes(target);
}

// Writes the file that is there. Opened without O_CREAT (and without
// O_TRUNC, so that a failure to reserve room changes nothing); a FIFO
// without a reader fails at once (ENXIO) instead of blocking forever.
bool WriteInPlace(const Folder& folder, const std::string& name, std::string_view bytes) {
  Descriptor fd(::openat(folder.fd(), name.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK));
  if (!fd.valid()) return false;
  const int flags = ::fcntl(fd.get(), F_GETFL);
  if (flags == -1 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) return false;
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return false;
  if (!S_ISREG(info.st_mode)) return WriteAll(fd.get(), bytes) && fd.Close();
  const auto size = static_cast<off_t>(bytes.size());
  if (size > 0 && ::fallocate(fd.get(), FALLOC_FL_KEEP_SIZE, 0, size) != 0 && errno != EOPNOTSUPP &&
      errno != ENOSYS) {
    return false;
  }
  return WriteAll(fd.get(), bytes) && ::ftruncate(fd.get(), size) == 0 && ::fsync(fd.get()) == 0 &&
         fd.Close();
}

// A short name for a temporary file, so that any name the folder takes
// leaves room for it.
std::string TemporaryName(unsigned attempt) {
  return ".tubrix-" + std::to_string(::getpid()) + "-" + std::to_string(attempt) + ".tmp";
}

// The new content on its way into the folder: a file without a name, or
// with a temporary one that is removed again unless it is renamed over the
// target (also when a signal ends the program meanwhile).
class Temporary {
 public:
  static std::optional<Temporary> Create(const Folder& folder, TemporaryFile kind) {
    if (kind == TemporaryFile::kUnnamed) {
      Descriptor fd(::openat(folder.fd(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
      if (fd.valid()) return Temporary(folder, std::move(fd));
      // Kernels and file systems without O_TMPFILE answer one of these.
      if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return std::nullopt;
    }
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
      std::string name = TemporaryName(attempt);
      auto removal = std::make_unique<RemovalOnSignal>(folder.fd(), name);
      Descriptor fd(::openat(folder.fd(), name.c_str(),
                             O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666));
      if (fd.valid()) return Temporary(folder, std::move(fd), std::move(name), std::move(removal));
      if (errno != EEXIST) return std::nullopt;
    }
    return std::nullopt;
  }

  Temporary(Temporary&& other) noexcept
      : folder_(other.folder_),
        fd_(std::move(other.fd_)),
        name_(std::exchange(other.name_, {})),
        removal_(std::move(other.removal_)) {}
  Temporary& operator=(const Temporary&) = delete;
  ~Temporary() {
    if (!name_.empty()) {
      const SavedErrno keep;
      ::unlinkat(folder_, name_.c_str(), 0);
    }
  }

  int fd() const { return fd_.get(); }

  // Gives it the group and permission bits of the file it replaces (the
  // group first: a change of group clears the set-ID bits). False when the
  // user may not give a file that group, or the file system keeps bits of
  // its own (EPERM on a FAT disk): a new file would then differ.
  bool TakeOver(const struct stat& replaced) const {
    struct stat info {};
    if (::fstat(fd(), &info) != 0) return false;
    if (info.st_gid != replaced.st_gid &&
        ::fchown(fd(), static_cast<uid_t>(-1), replaced.st_gid) != 0) {
      return false;
    }
    const mode_t bits = replaced.st_mode & 07777;
    return ::fchmod(fd(), bits) == 0 ||
           (::fstat(fd(), &info) == 0 && (info.st_mode & 07777) == bits);
  }

  // Flushes it to disk and renames it over target.
  bool Commit(const std::string& target) {
    if (::fsync(fd()) != 0) return false;
    if (name_.empty() && !GiveName()) return false;
    if (!fd_.Close()) return false;
    if (::renameat(folder_, name_.c_str(), folder_, target.c_str()) != 0) return false;
    name_.clear();
    removal_.reset();
    return true;
  }

 private:
  Temporary(const Folder& folder, Descriptor fd) : folder_(folder.fd()), fd_(std::move(fd)) {}
  Temporary(const Folder& folder, Descriptor fd, std::string name,
            std::unique_ptr<RemovalOnSignal> removal)
      : folder_(folder.fd()),
        fd_(std::move(fd)),
        name_(std::move(name)),
        removal_(std::move(removal)) {}

  // Links the unnamed file into the folder under a temporary name, only
  // ever kept until the rename that follows. /proc gives the way every
  // user may take; without it, only a privileged process can link.
  bool GiveName() {
    const std::string self = "/proc/self/fd/" + std::to_string(fd());
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
      std::string name = TemporaryName(attempt);
      auto removal = std::make_unique<RemovalOnSignal>(folder_, name);
      if (::linkat(AT_FDCWD, self.c_str(), folder_, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
          (errno == ENOENT && ::linkat(fd(), "", folder_, name.c_str(), AT_EMPTY_PATH) == 0)) {
        name_ = std::move(name);
        removal_ = std::move(removal);
        return true;
      }
      if (errno != EEXIST) return false;
    }
    return false;
  }

  int folder_;
  Descriptor fd_;
  std::string name_;
  std::unique_ptr<RemovalOnSignal> removal_;
};

enum class Outcome { kWritten, kFailed, kWriteInPlace };

// replaced: the file the new one takes the place of, or null for a new one.
Outcome WriteThroughTemporary(const Folder& folder, const std::string& target,
                              const struct stat* replaced, std::string_view bytes,
                              TemporaryFile kind) {
  std::optional<Temporary> temporary = Temporary::Create(folder, kind);
  if (!temporary) return Outcome::kFailed;
  if (replaced != nullptr && !temporary->TakeOver(*replaced)) return Outcome::kWriteInPlace;
  if (!WriteAll(temporary->fd(), bytes)) return Outcome::kFailed;
  if (!temporary->Commit(target)) {
    // A file mounted over another one cannot be renamed over.
    return replaced != nullptr && errno == EBUSY ? Outcome::kWriteInPlace : Outcome::kFailed;
  }
  return folder.Sync() ? Outcome::kWritten : Outcome::kFailed;
}

}  // namespace

bool ReplaceFile(const fs::path& path, std::string_view bytes, TemporaryFile temporary) {
  const fs::path target = FollowLinks(path);
  if (target.empty()) return Fail(ELOOP);
  if (!target.has_filename()) return Fail(EISDIR);
  const std::optional<Folder> folder =
      Folder::Open(target.has_parent_path() ? target.parent_path() : fs::path("."));
  if (!folder) return false;
  const std::string name = target.filename().string();

  struct stat info {};
  if (::fstatat(folder->fd(), name.c_str(), &info, 0) != 0) {
    if (errno != ENOENT) return false;
    return WriteThroughTemporary(*folder, name, nullptr, bytes, temporary) == Outcome::kWritten;
  }
  if (S_ISDIR(info.st_mode)) return Fail(EISDIR);
  if (!S_ISREG(info.st_mode)) return WriteInPlace(*folder, name, bytes);
  // Renaming would get round a read-only file; refuse it as opening would.
  if (::faccessat(folder->fd(), name.c_str(), W_OK, AT_EACCESS) != 0) return false;
  // Root passes that check on any file. A file without a single write bit
  // was protected on purpose (rm and editors ask before touching one), so
  // it is refused whoever saves.
  if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return Fail(EACCES);
  if (CanReplaceAtomically(*folder, target, info)) {
    switch (WriteThroughTemporary(*folder, name, &info, bytes, temporary)) {
      case Outcome::kWritten:
        return true;
      case Outcome::kFailed:
        return false;
      case Outcome::kWriteInPlace:
        break;
    }
  }
  return WriteInPlace(*folder, name, bytes);
}
