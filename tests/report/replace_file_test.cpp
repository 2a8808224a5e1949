// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/replace_file.h"

#include <fcntl.h>
#include <grp.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "calc/compute_chamber.h"
#include "report/parameter_report.h"
#include "tests/support/shared_folder.h"
#include "tests/support/small_disk.h"

namespace fs = std::filesystem;

namespace {

constexpr uid_t kRoot = 0;
constexpr uid_t kNobody = 65534;  // and its group nogroup
constexpr gid_t kUsers = 100;
constexpr int kCannotDropPrivileges = 254;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Who saves: root, or the unprivileged user nobody, on its own or as a
// member of the group users as well.
enum class Saver { kAsRoot, kAsNobody, kAsNobodyInUsers };

// Runs save in a child process as saver, with the umask 022. Returns 0 when
// it succeeded, the errno it left when it failed, kCannotDropPrivileges
// when the user could not be changed.
int SaveAs(Saver saver, const std::function<bool()>& save) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::umask(022);
    if (saver != Saver::kAsRoot) {
      const gid_t users[] = {kUsers};
      const bool dropped = ::setgroups(saver == Saver::kAsNobodyInUsers ? 1 : 0, users) == 0 &&
                           ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0 &&
                           ::geteuid() == kNobody;
      if (!dropped) ::_exit(kCannotDropPrivileges);
    }
    errno = 0;
    if (save()) ::_exit(0);
    ::_exit(errno != 0 ? errno : 255);
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

struct stat StatOf(const fs::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) info.st_ino = 0;
  return info;
}

// Makes a file with its owner, group and permission bits.
void Make(const fs::path& path, const std::string& bytes, uid_t owner, gid_t group, mode_t mode) {
  WriteFile(path, bytes);
  ASSERT_EQ(::chown(path.c_str(), owner, group), 0) << path;
  ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
}

void Own(const fs::path& folder, uid_t owner, gid_t group, mode_t mode) {
  ASSERT_EQ(::chown(folder.c_str(), owner, group), 0) << folder;
  ASSERT_EQ(::chmod(folder.c_str(), mode), 0) << folder;
}

// The names in a folder, sorted, each regular file with its content: a
// left-over temporary file shows here, and so does the other name of a
// hard link.
std::vector<std::string> Listing(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    std::string name = entry.path().filename().string();
    if (entry.is_regular_file(ec) && name != "filler") name += ": " + ReadFile(entry.path());
    names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end());
  return names;
}

using Names = std::vector<std::string>;

// A fresh folder for each test, open to every user so that nobody can reach
// it (outside TMPDIR when that is private); whatever a test leaves in it is
// removed afterwards.
class ReplaceFileTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = MakeFolderOthersMayEnter("tubrix-replace");
    ASSERT_FALSE(folder_.empty()) << "no folder that nobody may enter";
  }

  void TearDown() override {
    disk_.reset();
    std::error_code ec;
    ::chmod(folder_.c_str(), 0755);
    for (const auto& entry : fs::recursive_directory_iterator(folder_, ec)) {
      if (entry.is_directory(ec)) ::chmod(entry.path().c_str(), 0755);  // else remove_all stops
    }
    fs::remove_all(folder_, ec);
  }

  Names List(const fs::path& folder) const { return Listing(folder); }
  Names List() const { return Listing(folder_); }

  // Mounts a 64 KiB disk in the folder; false (and the test skipped) where
  // that cannot be done.
  bool MountSmallDisk() {
    disk_.emplace(folder_ / "disk");
    if (disk_->mounted()) return true;
    const std::string why = disk_->why();
    disk_.reset();
    [&] { GTEST_SKIP() << why; }();
    return false;
  }

  fs::path folder_;
  std::optional<SmallDisk> disk_;
};

// --- Whose file, in whose folder: what a save keeps ---

// What a row of the table finds after the save: the target's inode is the
// one it had (written in place), a new one (renamed over it) or none.
enum class Inode { kSame, kNew, kNone };

struct SaveCase {
  const char* name;
  Saver saver;
  // Lays out the folder; returns the file to save to. `disk` is a small
  // disk filled up, for the rows that name it.
  std::function<fs::path(const fs::path& folder, const fs::path& disk)> setup;
  bool fullDisk;
  std::string saved;  // the bytes saved
  int error;          // 0: the save succeeds; else the errno it fails with
  std::string content;
  uid_t owner;
  gid_t group;
  mode_t mode;
  nlink_t links;
  Inode inode;
  Names listing;  // of the target's folder afterwards
};

void PrintTo(const SaveCase& c, std::ostream* out) { *out << c.name; }

// A path of exactly `length` bytes inside folder, its folders made.
fs::path LongPath(const fs::path& folder, std::size_t length) {
  std::string path = folder.string();
  const std::string file = "/r.txt";
  while (path.size() + file.size() < length) {
    const std::size_t room = length - path.size() - file.size();
    const std::size_t segment = room > 256 ? std::min<std::size_t>(200, room - 2) : room - 1;
    path.append("/").append(segment, 'd');
  }
  fs::create_directories(path);
  return path + file;
}

const std::string kOld = "old report\n";
const std::string kNew = "new report\n";
const std::string kOlder = std::string(2000, 'o');
const std::string kLarger = std::string(9000, 'n');  // more blocks than kOlder

// One row a line where it fits, so that the columns can be read across.
// clang-format off
const SaveCase kSaveCases[] = {
    {"NewFile", Saver::kAsRoot, [](const fs::path& f, const fs::path&) { return f / "r.txt"; },
     false, kNew, 0, kNew, kRoot, kRoot, 0644, 1, Inode::kNone, {"r.txt: " + kNew}},
    {"NewFileAsNobody", Saver::kAsNobody,
     [](const fs::path& f, const fs::path&) {
       Own(f, kNobody, kNobody, 0755);
       return f / "r.txt";
     },
     false, kNew, 0, kNew, kNobody, kNobody, 0644, 1, Inode::kNone, {"r.txt: " + kNew}},
    {"OwnFileIsReplaced", Saver::kAsRoot,
     [](const fs::path& f, const fs::path&) {
       Make(f / "r.txt", kOld, kRoot, kUsers, 0640);
       return f / "r.txt";
     },
     false, kNew, 0, kNew, kRoot, kUsers, 0640, 1, Inode::kNew, {"r.txt: " + kNew}},
    {"OwnFileAsNobody", Saver::kAsNobody,
     [](const fs::path& f, const fs::path&) {
       Own(f, kNobody, kNobody, 0755);
       Make(f / "r.txt", kOld, kNobody, kNobody, 0600);
       return f / "r.txt";
     },
     false, kNew, 0, kNew, kNobody, kNobody, 0600, 1, Inode::kNew, {"r.txt: " + kNew}},
    {"OwnFileKeepsAGroupItsOwnerIsIn", Saver::kAsNobodyInUsers,
     [](const fs::path& f, const fs::path&) {
       Own(f, kNobody, kNobody, 0755);
       Make(f / "r.txt", kOld, kNobody, kUsers, 0660);
       return f / "r.txt";
     },
     false, kNew, 0, kNew, kNobody, kUsers, 0660, 1, Inode::kNew, {"r.txt: " + kNew}},
    {"OwnFileOfAGroupItsOwnerIsNotIn", Saver::kAsNobody,
     [](const fs::path& f, const fs::path&) {
       Own(f, kNobody, kNobody, 0755);
       Make(f / "r.txt", kOld, kNobody, kRoot, 0664);
       return f / "r.txt";
     },
     false, kNew, 0, kNew, kNobody, kRoot, 0664, 1, Inode::kSame, {"r.txt: " + kNew}},
    // A shared report folder the user may not write.
    {"WritableFileInAReadOnlyFolder", Saver::kAsNobody,
     [](const fs::path& f, const fs::path&) {
       Make(f / "r.txt", kOld, kNobody, kNobody, 0644);
       Own(f, kRoot, kRoot, 0555);
       return f / "r.txt";
     },
     false, kNew, 0, kNew, kNobody, kNobody, 0644, 1, Inode::kSame, {"r.txt: " + kNew}},
    {"SharedFileSavedByAMemberOfItsGroup", Saver::kAsNobodyInUsers,
     [](const fs::path& f, const fs::path&) {
       Own(f, kRoot, kUsers, 0775);
       Make(f / "team.txt", kOld, kRoot, kUsers, 0660);
       return f / "team.txt";
     },
     false, kNew, 0, kNew, kRoot, kUsers, 0660, 1, Inode::kSame, {"team.txt: " + kNew}},
    {"AnotherUsersFileSavedByRoot", Saver::kAsRoot,
     [](const fs::path& f, const fs::path&) {
       Make(f / "r.txt", kOld, kNobody, kNobody, 0640);
       return f / "r.txt";
     },
     false, kNew, 0, kNew, kNobody, kNobody, 0640, 1, Inode::kSame, {"r.txt: " + kNew}},
    {"HardLinkKeepsBothNames", Saver::kAsRoot,
     [](const fs::path& f, const fs::path&) {
       Make(f / "r.txt", kOld, kRoot, kRoot, 0644);
       fs::create_hard_link(f / "r.txt", f / "other.txt");
       return f / "r.txt";
     },
     false, kNew, 0, kNew, kRoot, kRoot, 0644, 2, Inode::kSame,
     {"other.txt: " + kNew, "r.txt: " + kNew}},
    {"HardLinkAsNobody", Saver::kAsNobody,
     [](const fs::path& f, const fs::path&) {
       Own(f, kNobody, kNobody, 0755);
       Make(f / "r.txt", kOld, kNobody, kNobody, 0644);
       fs::create_hard_link(f / "r.txt", f / "other.txt");
       return f / "r.txt";
     },
     false, kNew, 0, kNew, kNobody, kNobody, 0644, 2, Inode::kSame,
     {"other.txt: " + kNew, "r.txt: " + kNew}},
    // `echo > path` works for a path of 4,086 bytes; so must a save.
    {"LongPathOfANewFile", Saver::kAsRoot,
     [](const fs::path& f, const fs::path&) { return LongPath(f, 4086); }, false, kNew, 0, kNew,
     kRoot, kRoot, 0644, 1, Inode::kNone, {"r.txt: " + kNew}},
    {"LongPathOfAnExistingFile", Saver::kAsNobody,
     [](const fs::path& f, const fs::path&) {
       const fs::path file = LongPath(f, 4086);
       Make(file, kOld, kNobody, kNobody, 0644);
       Own(file.parent_path(), kNobody, kNobody, 0755);
       return file;
     },
     false, kNew, 0, kNew, kNobody, kNobody, 0644, 1, Inode::kNew, {"r.txt: " + kNew}},
    {"ReadOnlyFileAsRoot", Saver::kAsRoot,
     [](const fs::path& f, const fs::path&) {
       Make(f / "r.txt", kOld, kRoot, kRoot, 0444);
       return f / "r.txt";
     },
     false, kNew, EACCES, kOld, kRoot, kRoot, 0444, 1, Inode::kSame, {"r.txt: " + kOld}},
    {"ReadOnlyFileAsNobody", Saver::kAsNobody,
     [](const fs::path& f, const fs::path&) {
       Own(f, kNobody, kNobody, 0755);
       Make(f / "r.txt", kOld, kNobody, kNobody, 0444);
       return f / "r.txt";
     },
     false, kNew, EACCES, kOld, kNobody, kNobody, 0444, 1, Inode::kSame, {"r.txt: " + kOld}},
    {"AnotherUsersReadOnlyFile", Saver::kAsNobody,
     [](const fs::path& f, const fs::path&) {
       Make(f / "r.txt", kOld, kRoot, kRoot, 0644);
       return f / "r.txt";
     },
     false, kNew, EACCES, kOld, kRoot, kRoot, 0644, 1, Inode::kSame, {"r.txt: " + kOld}},
    {"NewFileInAReadOnlyFolder", Saver::kAsNobody,
     [](const fs::path& f, const fs::path&) {
       fs::create_directory(f / "shared");
       return f / "shared" / "r.txt";
     },
     false, kNew, EACCES, "", 0, 0, 0, 0, Inode::kNone, {}},
    {"FolderThatDoesNotExist", Saver::kAsRoot,
     [](const fs::path& f, const fs::path&) {
       fs::create_directory(f / "shared");
       return f / "shared" / "missing" / "r.txt";
     },
     false, kNew, ENOENT, "", 0, 0, 0, 0, Inode::kNone, {}},
    {"FullDiskKeepsTheOwnFile", Saver::kAsRoot,
     [](const fs::path&, const fs::path& disk) {
       Make(disk / "r.txt", kOlder, kRoot, kRoot, 0644);
       return disk / "r.txt";
     },
     true, kLarger, ENOSPC, kOlder, kRoot, kRoot, 0644, 1, Inode::kSame,
     {"filler", "r.txt: " + kOlder}},
    {"FullDiskKeepsAFileWrittenInPlace", Saver::kAsRoot,
     [](const fs::path&, const fs::path& disk) {
       Make(disk / "r.txt", kOlder, kNobody, kUsers, 0664);
       return disk / "r.txt";
     },
     true, kLarger, ENOSPC, kOlder, kNobody, kUsers, 0664, 1, Inode::kSame,
     {"filler", "r.txt: " + kOlder}},
    {"FullDiskMakesNoNewFile", Saver::kAsNobody,
     [](const fs::path&, const fs::path& disk) {
       Own(disk, kNobody, kNobody, 0755);
       return disk / "r.txt";
     },
     true, kNew, ENOSPC, "", 0, 0, 0, 0, Inode::kNone, {"filler"}},
};
// clang-format on

class SaveCaseTest : public ReplaceFileTest, public testing::WithParamInterface<SaveCase> {};

TEST_P(SaveCaseTest, KeepsWhatTheUserHad) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give the files their owners";
  const SaveCase& c = GetParam();
  if (c.fullDisk && !MountSmallDisk()) return;
  const fs::path disk = disk_ ? disk_->path() : fs::path();
  const fs::path file = c.setup(folder_, disk);
  if (c.fullDisk) {
    ASSERT_TRUE(disk_->Fill());
  }
  const ino_t before = StatOf(file).st_ino;

  const int result = SaveAs(c.saver, [&] { return ReplaceFile(file, c.saved); });
  if (result == kCannotDropPrivileges) GTEST_SKIP() << "cannot become nobody";
  EXPECT_EQ(result, c.error) << std::strerror(result);

  const struct stat after = StatOf(file);
  switch (c.inode) {
    case Inode::kSame:
      EXPECT_EQ(after.st_ino, before);
      break;
    case Inode::kNew:
      EXPECT_NE(after.st_ino, before);
      break;
    case Inode::kNone:
      EXPECT_EQ(before, 0u);
      break;
  }
  if (c.content.empty() && c.links == 0) {
    EXPECT_FALSE(fs::exists(file));
  } else {
    EXPECT_EQ(ReadFile(file), c.content);
    EXPECT_EQ(after.st_uid, c.owner);
    EXPECT_EQ(after.st_gid, c.group);
    EXPECT_EQ(after.st_mode & 07777, c.mode);
    EXPECT_EQ(after.st_nlink, c.links);
  }
  if (fs::exists(file.parent_path())) {
    EXPECT_EQ(List(file.parent_path()), c.listing);
  }
}

INSTANTIATE_TEST_SUITE_P(ReplaceFile, SaveCaseTest, testing::ValuesIn(kSaveCases),
                         [](const testing::TestParamInfo<SaveCase>& p) {
                           return std::string(p.param.name);
                         });

// --- Other kinds of target ---

TEST_F(ReplaceFileTest, PathNamingAFolder) {
  fs::create_directory(folder_ / "sub");
  WriteFile(folder_ / "sub" / "keep.txt", "keep");
  errno = 0;
  EXPECT_FALSE(ReplaceFile(folder_ / "sub", "new\n"));
  EXPECT_EQ(errno, EISDIR);
  EXPECT_FALSE(ReplaceFile(folder_ / "sub" / "", "new\n"));
  EXPECT_TRUE(fs::is_directory(folder_ / "sub"));
  EXPECT_EQ(List(folder_ / "sub"), Names{"keep.txt: keep"});
  EXPECT_EQ(List(), Names{"sub"});
}

TEST_F(ReplaceFileTest, NewFileFollowsTheUmask) {
  const mode_t old = ::umask(027);
  const bool written = ReplaceFile(folder_ / "r.txt", "new\n");
  ::umask(old);
  ASSERT_TRUE(written);
  EXPECT_EQ(StatOf(folder_ / "r.txt").st_mode & 07777, 0640u);
}

// Linux file names are bytes: one that is not UTF-8 is a name like any other.
TEST_F(ReplaceFileTest, FileNameThatIsNotUtf8) {
  const fs::path file = folder_ / "r\xE9sum\xE9\xFF.txt";
  ASSERT_TRUE(ReplaceFile(file, "new\n"));
  ASSERT_TRUE(ReplaceFile(file, "newer\n"));
  EXPECT_EQ(List(), Names{"r\xE9sum\xE9\xFF.txt: newer\n"});
}

TEST_F(ReplaceFileTest, SymbolicLinkKeepsPointingAtTheReplacedFile) {
  fs::create_directory(folder_ / "data");
  WriteFile(folder_ / "data" / "r.txt", "old\n");
  fs::create_symlink("data/r.txt", folder_ / "link.txt");
  ASSERT_TRUE(ReplaceFile(folder_ / "link.txt", "new\n"));
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(folder_ / "link.txt")));
  EXPECT_EQ(fs::read_symlink(folder_ / "link.txt"), "data/r.txt");
  EXPECT_EQ(List(folder_ / "data"), Names{"r.txt: new\n"});
}

TEST_F(ReplaceFileTest, LinkLoopIsRefused) {
  fs::create_symlink("b", folder_ / "a");
  fs::create_symlink("a", folder_ / "b");
  errno = 0;
  EXPECT_FALSE(ReplaceFile(folder_ / "a", "new\n"));
  EXPECT_EQ(errno, ELOOP);
  EXPECT_EQ(List(), (Names{"a", "b"}));
}

TEST_F(ReplaceFileTest, LinkToDevFullFails) {
  if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "/dev/full may not be written here";
  fs::create_symlink("/dev/full", folder_ / "full.txt");
  errno = 0;
  EXPECT_FALSE(ReplaceFile(folder_ / "full.txt", "new\n"));
  EXPECT_EQ(errno, ENOSPC);
  EXPECT_EQ(fs::read_symlink(folder_ / "full.txt"), "/dev/full");
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
  EXPECT_EQ(List(), Names{"full.txt"});
}

TEST_F(ReplaceFileTest, FifoIsWrittenInPlace) {
  const fs::path fifo = folder_ / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_TRUE(ReplaceFile(fifo, "new\n"));
  char bytes[16] = {};
  EXPECT_EQ(::read(reader, bytes, sizeof bytes), 4);
  ::close(reader);
  EXPECT_EQ(std::string(bytes), "new\n");
  EXPECT_TRUE(fs::is_fifo(fifo));
}

TEST_F(ReplaceFileTest, FifoWithoutReaderFailsInsteadOfWaiting) {
  const fs::path fifo = folder_ / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  errno = 0;
  EXPECT_FALSE(ReplaceFile(fifo, "new\n"));
  EXPECT_EQ(errno, ENXIO);
  EXPECT_TRUE(fs::is_fifo(fifo));
}

TEST_F(ReplaceFileTest, DeviceIsWrittenInPlace) {
  EXPECT_TRUE(ReplaceFile("/dev/null", "new\n"));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

// An ACL (here: nobody may write the file too) lives in an extended
// attribute that a new file would not have: the file is written in place.
TEST_F(ReplaceFileTest, AccessControlListIsKept) {
  const fs::path file = folder_ / "r.txt";
  WriteFile(file, "old\n");
  // The system.posix_acl_access value: version 2, then {tag, permissions, id}
  // for the owner, nobody, the group, the mask and others (acl(5)).
  const std::uint32_t any = 0xFFFFFFFF;
  struct Entry {
    std::uint16_t tag, permissions;
    std::uint32_t id;
  };
  const Entry entries[] = {
      {0x01, 6, any}, {0x02, 6, kNobody}, {0x04, 4, any}, {0x10, 6, any}, {0x20, 4, any}};
  std::string acl(4, '\0');
  acl[0] = 2;
  acl.append(reinterpret_cast<const char*>(entries), sizeof entries);
  if (::setxattr(file.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0) {
    GTEST_SKIP() << "no ACLs here: " << std::strerror(errno);
  }
  const ino_t before = StatOf(file).st_ino;
  ASSERT_TRUE(ReplaceFile(file, "new\n"));
  EXPECT_EQ(StatOf(file).st_ino, before);
  std::string kept(acl.size() + 16, '\0');
  const ssize_t size =
      ::getxattr(file.c_str(), "system.posix_acl_access", kept.data(), kept.size());
  ASSERT_GE(size, 0) << std::strerror(errno);
  kept.resize(static_cast<std::size_t>(size));
  EXPECT_EQ(kept, acl);
  EXPECT_EQ(List(), Names{"r.txt: new\n"});
}

// --- Synced before the save reports success ---

// The files ReplaceFile synced, by device and inode: the test is linked with
// --wrap=fsync, so that every fsync call passes __wrap_fsync first.
std::vector<std::pair<dev_t, ino_t>> synced;

std::pair<dev_t, ino_t> IdOf(const fs::path& path) {
  const struct stat info = StatOf(path);
  return {info.st_dev, info.st_ino};
}

bool WasSynced(const fs::path& path) {
  return std::find(synced.begin(), synced.end(), IdOf(path)) != synced.end();
}

// The file that holds the new content is on the disk when the save says it
// is: written in place (a file with a second link), or renamed over the
// old one, then with the folder that holds the new name.
TEST_F(ReplaceFileTest, TheSavedFileIsSyncedBeforeTheSaveReturns) {
  const fs::path file = folder_ / "r.txt";
  WriteFile(file, "old\n");
  fs::create_hard_link(file, folder_ / "other.txt");
  synced.clear();
  ASSERT_TRUE(ReplaceFile(file, "in place\n"));
  EXPECT_EQ(ReadFile(folder_ / "other.txt"), "in place\n");
  EXPECT_TRUE(WasSynced(file));
  fs::remove(folder_ / "other.txt");
  for (const TemporaryFile temporary : {TemporaryFile::kUnnamed, TemporaryFile::kNamed}) {
    synced.clear();
    const ino_t before = StatOf(file).st_ino;
    ASSERT_TRUE(ReplaceFile(file, "renamed\n", temporary));
    EXPECT_NE(StatOf(file).st_ino, before);
    EXPECT_TRUE(WasSynced(file));
    EXPECT_TRUE(WasSynced(folder_));
  }
}

// --- A write that stops part way ---

// A file-size limit stops the write part way, as a disk that fills up while
// the report is written: RLIMIT_FSIZE set in a child, which gets EFBIG.
int SaveUnderSizeLimit(const fs::path& file, const std::string& bytes,
                       TemporaryFile temporary = TemporaryFile::kUnnamed) {
  return SaveAs(Saver::kAsRoot, [&] {
    std::signal(SIGXFSZ, SIG_IGN);  // else the limit kills the process
    const struct rlimit small = {100, 100};
    return ::setrlimit(RLIMIT_FSIZE, &small) == 0 && ReplaceFile(file, bytes, temporary);
  });
}

// With a temporary file without a name, or with a named one (as on file
// systems without O_TMPFILE): the named one is removed again.
TEST_F(ReplaceFileTest, WriteStoppedPartWayKeepsTheOlderFile) {
  const fs::path file = folder_ / "r.txt";
  for (const TemporaryFile temporary : {TemporaryFile::kUnnamed, TemporaryFile::kNamed}) {
    WriteFile(file, "old\n");
    EXPECT_EQ(SaveUnderSizeLimit(file, std::string(3000, 'n'), temporary), EFBIG);
    EXPECT_EQ(List(), Names{"r.txt: old\n"}) << (temporary == TemporaryFile::kNamed);
  }
}

// What a write in place can leave: the start of the new content over the old.
TEST_F(ReplaceFileTest, WriteInPlaceStoppedPartWayLeavesTheStartOfTheNewContent) {
  const fs::path file = folder_ / "r.txt";
  WriteFile(file, std::string(150, 'o'));
  fs::create_hard_link(file, folder_ / "other.txt");
  EXPECT_EQ(SaveUnderSizeLimit(file, std::string(3000, 'n')), EFBIG);
  EXPECT_EQ(ReadFile(file), std::string(100, 'n') + std::string(50, 'o'));
}

// --- A signal during the save ---

struct SignalCase {
  int signal;
  TemporaryFile temporary;
};

void PrintTo(const SignalCase& c, std::ostream* out) {
  *out << sigabbrev_np(c.signal) << (c.temporary == TemporaryFile::kNamed ? " named" : " unnamed");
}

class SignalDuringSaveTest : public ReplaceFileTest,
                             public testing::WithParamInterface<SignalCase> {
 protected:
  // Whether the process has a file open in folder_ that is not the target:
  // the temporary file, named or not.
  bool WritesTemporary(pid_t process) const {
    std::error_code ec;
    for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(process) + "/fd", ec)) {
      const std::string open = fs::read_symlink(fd.path(), ec).string();
      if (open.starts_with(folder_.string() + "/") && !open.ends_with("/r.txt")) return true;
    }
    return false;
  }
};

// The save is made long (32 MiB) and the signal sent while the temporary
// file is being written; whatever moment it hits, the folder holds the
// target alone, with the old content or the whole new one.
TEST_P(SignalDuringSaveTest, LeavesNoTemporaryFile) {
  const auto [signal, temporary] = GetParam();
  const fs::path file = folder_ / "r.txt";
  const std::string bytes(32 << 20, 'n');
  bool hit = false;
  for (int attempt = 0; attempt < 20 && !hit; ++attempt) {
    WriteFile(file, "old\n");
    const pid_t child = ::fork();
    if (child == 0) ::_exit(ReplaceFile(file, bytes, temporary) ? 0 : 1);
    ASSERT_GT(child, 0);
    while (!WritesTemporary(child) && ::waitpid(child, nullptr, WNOHANG) == 0) {
      std::this_thread::yield();
    }
    ::kill(child, signal);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    hit = WIFSIGNALED(status) && WTERMSIG(status) == signal;
    EXPECT_TRUE(hit || (WIFEXITED(status) && WEXITSTATUS(status) == 0));
    ASSERT_EQ(fs::directory_iterator(folder_)->path(), file);
    ASSERT_EQ(std::distance(fs::directory_iterator(folder_), {}), 1);
    const auto size = fs::file_size(file);
    EXPECT_TRUE(size == 4 || size == bytes.size()) << size;
  }
  EXPECT_TRUE(hit) << "the save always ended before the signal came";
}

INSTANTIATE_TEST_SUITE_P(ReplaceFile, SignalDuringSaveTest,
                         testing::Values(SignalCase{SIGINT, TemporaryFile::kUnnamed},
                                         SignalCase{SIGTERM, TemporaryFile::kUnnamed},
                                         SignalCase{SIGHUP, TemporaryFile::kUnnamed},
                                         SignalCase{SIGINT, TemporaryFile::kNamed},
                                         SignalCase{SIGTERM, TemporaryFile::kNamed},
                                         SignalCase{SIGHUP, TemporaryFile::kNamed}),
                         [](const testing::TestParamInfo<SignalCase>& p) {
                           return std::string(sigabbrev_np(p.param.signal)) +
                                  (p.param.temporary == TemporaryFile::kNamed ? "Named"
                                                                              : "Unnamed");
                         });

class WriteParameterReportTest : public ReplaceFileTest {
 protected:
  WriteParameterReportTest() { ComputeChamber(design_); }

  std::u16string Path(std::u16string_view name) const {
    return folder_.u16string() + u"/" + std::u16string(name);
  }

  ChamberDesign design_;
};

TEST_F(WriteParameterReportTest, Utf8FileName) {
  ASSERT_TRUE(WriteParameterReport(design_, Path(u"r\u00e9sum\u00e9 \u6392\u6c17.txt")));
  EXPECT_EQ(List(), Names{"r\xC3\xA9sum\xC3\xA9 \xE6\x8E\x92\xE6\xB0\x97.txt: " +
                          ParameterReportText(design_)});
}

TEST_F(WriteParameterReportTest, SameDesignTwiceGivesTheSameFile) {
  ASSERT_TRUE(WriteParameterReport(design_, Path(u"r.txt")));
  const std::string first = ReadFile(folder_ / "r.txt");
  ASSERT_TRUE(WriteParameterReport(design_, Path(u"r.txt")));
  EXPECT_EQ(ReadFile(folder_ / "r.txt"), first);
  EXPECT_EQ(first, ParameterReportText(design_));
  EXPECT_EQ(List(), Names{"r.txt: " + first});
}

TEST_F(WriteParameterReportTest, UnpairedSurrogateIsRefused) {
  const char16_t bad[] = {u'r', 0xD800, u'.', u't', u'x', u't'};
  errno = 0;
  EXPECT_FALSE(WriteParameterReport(design_, Path(std::u16string_view(bad, 6))));
  EXPECT_EQ(errno, EILSEQ);
  EXPECT_FALSE(WriteParameterReport(design_, u""));
  EXPECT_EQ(List(), Names{});
}

}  // namespace

extern "C" int __real_fsync(int fd);  // NOLINT: the linker's name for the real one

extern "C" int __wrap_fsync(int fd) {  // NOLINT
  struct stat info {};
  if (::fstat(fd, &info) == 0) synced.emplace_back(info.st_dev, info.st_ino);
  return __real_fsync(fd);
}
