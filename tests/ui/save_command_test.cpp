// SPDX-License-Identifier: GPL-3.0-or-later
// The Save command: the file dialog answered as the user answers it, and
// the file it leaves on disk.

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "res/resource_ids.h"
#include "tests/support/default_report.h"
#include "tests/support/shared_folder.h"
#include "tests/support/small_disk.h"
#include "tests/support/window_widgets.h"
#include "tests/ui/form_fixture.h"

namespace {

// The report's file types: the report, and every file.
const QStringList kReportFilters = {"Pipe Parameters (*.txt)", "All files (*)"};

class SaveCommandTest : public FormTest {
 protected:
  void SetUp() override { ASSERT_TRUE(folder_.isValid()); }

  QString PathOf(const QString& name) const { return folder_.filePath(name); }

  // Clicks Save and, in the file dialog, types `typed` into the name field
  // (which starts with the name of the last Save, empty at first) and
  // accepts it; `afterChoosing` runs
  // once the dialog has taken the name, before the report is written (the
  // disk changing under the user). Then answers the message, when one is
  // expected.
  void SaveAs(const QString& typed, const QString& message = {},
              const std::function<void()>& afterChoosing = {}) {
    const QString lastName = lastName_;
    lastName_ = QFileInfo(typed).suffix().isEmpty() ? QFileInfo(typed).fileName() + ".txt"
                                                    : QFileInfo(typed).fileName();
    // A file already there is replaced only once the user said yes.
    const QString target = QFileInfo(typed).suffix().isEmpty() ? typed + ".txt" : typed;
    const QFileInfo existing(target);
    const bool asks = QFileInfo(typed).isAbsolute() && existing.exists() && !existing.isDir();
    answers_.Expect<QFileDialog>([typed, afterChoosing, lastName](QFileDialog* dialog) {
      auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
      ASSERT_NE(name, nullptr);
      EXPECT_EQ(name->text(), lastName);
      EXPECT_EQ(dialog->nameFilters(), kReportFilters);
      TypeFileNameAndAccept(dialog, typed);
      if (dialog->isVisible()) {  // the name was not taken: end the test, not hang
        ADD_FAILURE() << "the file dialog did not take " << typed.toStdString();
        dialog->reject();
      }
      if (afterChoosing) afterChoosing();
    });
    if (asks) {
      answers_.Expect<QMessageBox>([target](QMessageBox* box) {
        EXPECT_TRUE(box->text().startsWith("\"" + target + "\" already exists ("))
            << box->text().toStdString();
        EXPECT_TRUE(box->text().endsWith(").\nDo you want to replace it?"));
        box->button(QMessageBox::Yes)->click();
      });
    }
    if (!message.isEmpty()) ExpectMessage(message);
    Click(IDC_SAVE);
    EXPECT_EQ(answers_.pending(), 0);
  }

  QStringList FolderContent() const { return ::FolderContent(folder_.path()); }

  static QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
  }

  static void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }

  QTemporaryDir folder_;
  QString lastName_;  // of the file the last SaveAs chose
};

TEST_F(SaveCommandTest, WritesTheReportOfTheDesign) {
  RunForm([&] {
    ComputeAndConfirmShow();
    const FormState before = State();
    ExpectNoMessageBox([&] { SaveAs(PathOf("chamber.txt")); });
    EXPECT_EQ(ReadFile(PathOf("chamber.txt")), kDefaultReport);
    EXPECT_EQ(State(), before);
  });
}

TEST_F(SaveCommandTest, ANameWithoutExtensionGetsTxt) {
  RunForm([&] {
    ComputeAndConfirmShow();
    SaveAs(PathOf("chamber"));
    EXPECT_EQ(FolderContent(), QStringList{"chamber.txt: " + QString::fromLatin1(kDefaultReport)});
  });
}

// What the user sees before a file is replaced: its path, its kind and
// its size; No keeps the file and the dialog, for another name.
struct ReplaceCase {
  const char* name;
  const char* file;
  QByteArray bytes;
  QString question;  // after the quoted path
};

const ReplaceCase kReplaceCases[] = {
    {"Report", "chamber.txt", "an older report\n",
     " already exists (plain text document, 16 bytes).\nDo you want to replace it?"},
    {"PatternPdf", "pieces.pdf", "%PDF-1.5\n%\xe2\xe3\xcf\xd3\n1 0 obj\n<<>>\nendobj\n",
     " already exists (PDF document, 35 bytes).\nDo you want to replace it?"},
};

class ReplaceQuestionTest : public SaveCommandTest,
                            public ::testing::WithParamInterface<ReplaceCase> {};

TEST_P(ReplaceQuestionTest, NoKeepsTheFileAndTheDialogYesReplacesIt) {
  const ReplaceCase& c = GetParam();
  const QString path = PathOf(c.file);
  WriteFile(path, c.bytes);
  RunForm([&] {
    ComputeAndConfirmShow();
    // No: the file stays, the dialog too; another name is then taken.
    answers_.Expect<QFileDialog>([&](QFileDialog* dialog) {
      answers_.Expect<QMessageBox>([&](QMessageBox* box) {
        EXPECT_EQ(box->text().toStdString(), ("\"" + path + "\"" + c.question).toStdString());
        EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
        box->button(QMessageBox::No)->click();
      });
      TypeFileNameAndAccept(dialog, path);
      EXPECT_TRUE(dialog->isVisible());
      EXPECT_EQ(ReadFile(path), c.bytes);
      TypeFileNameAndAccept(dialog, PathOf("other.txt"));
    });
    Click(IDC_SAVE);
    EXPECT_EQ(answers_.pending(), 0);
    EXPECT_EQ(ReadFile(path), c.bytes);
    EXPECT_EQ(ReadFile(PathOf("other.txt")), kDefaultReport);
    lastName_ = "other.txt";
    // Yes: the report replaces it.
    SaveAs(path);
    EXPECT_EQ(ReadFile(path), kDefaultReport);
  });
}

INSTANTIATE_TEST_SUITE_P(SaveCommand, ReplaceQuestionTest, ::testing::ValuesIn(kReplaceCases),
                         CaseName());

// The report's dialog lists every file too, so that one about to be
// replaced is seen; a name without extension still gets ".txt" there.
TEST_F(SaveCommandTest, AllFilesAreListedAndANameStillGetsTxt) {
  WriteFile(PathOf("pieces.pdf"), "%PDF-1.5\n");
  RunForm([&] {
    ComputeAndConfirmShow();
    answers_.Expect<QFileDialog>([&](QFileDialog* dialog) {
      dialog->setDirectory(folder_.path());
      dialog->selectNameFilter(kReportFilters[1]);
      QTest::qWait(50);
      auto* list = dialog->findChild<QAbstractItemView*>("listView");
      ASSERT_NE(list, nullptr);
      QStringList listed;
      EXPECT_TRUE(QTest::qWaitFor([&] { return list->model()->rowCount(list->rootIndex()) > 0; }, 2000));
      for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row)
        listed << list->model()->index(row, 0, list->rootIndex()).data().toString();
      EXPECT_TRUE(listed.contains("pieces.pdf")) << listed.join(", ").toStdString();
      TypeFileNameAndAccept(dialog, PathOf("chamber"));
    });
    Click(IDC_SAVE);
    EXPECT_EQ(ReadFile(PathOf("chamber.txt")), kDefaultReport);
  });
}

TEST_F(SaveCommandTest, CancelWritesNothingAndSaysNothing) {
  RunForm([&] {
    ComputeAndConfirmShow();
    const FormState before = State();
    answers_.Expect<QFileDialog>(
        [](QFileDialog* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    ExpectNoMessageBox([&] { Click(IDC_SAVE); });
    EXPECT_EQ(FolderContent(), QStringList{});
    EXPECT_EQ(State(), before);
  });
}

TEST_F(SaveCommandTest, BeforeComputeDoesNothingAtAll) {
  RunForm([&] {
    const FormState before = State();
    ExpectNoModalWindow([&] { SendCommand(IDC_SAVE); });  // the button itself is disabled
    EXPECT_EQ(State(), before);
  });
}

// Within a run the file dialog opens in the folder of the last Save, with
// its name, whether that Save worked or not.
TEST_F(SaveCommandTest, TheNextSaveOpensWhereTheLastWentWithItsName) {
  ASSERT_TRUE(QDir(folder_.path()).mkdir("reports"));
  RunForm([&] {
    ComputeAndConfirmShow();
    SaveAs(PathOf("reports/first"));
    answers_.Expect<QFileDialog>([&](QFileDialog* dialog) {
      EXPECT_EQ(dialog->directory().absolutePath(), PathOf("reports"));
      EXPECT_EQ(dialog->findChild<QLineEdit*>("fileNameEdit")->text(), "first.txt");
      // The file is there now: replacing it asks first.
      answers_.Expect<QMessageBox>([&](QMessageBox* box) {
        EXPECT_TRUE(box->text().startsWith("\"" + PathOf("reports/first.txt") + "\" already"));
        box->button(QMessageBox::Yes)->click();
      });
      QTest::keyClick(dialog, Qt::Key_Return);  // the name as it stands
    });
    Click(IDC_SAVE);
    EXPECT_EQ(answers_.pending(), 0);
    EXPECT_EQ(FolderContent(), (QStringList{"reports/", "reports/first.txt: " +
                                                            QString::fromLatin1(kDefaultReport)}));
  });
}

// Typing the name of a folder, with or without its extension, opens that
// folder in the file dialog instead of choosing it; the user then gives up.
class SaveOntoAFolderTest : public SaveCommandTest,
                            public ::testing::WithParamInterface<const char*> {};

TEST_P(SaveOntoAFolderTest, TheDialogOpensTheFolderAndNothingIsWritten) {
  ASSERT_TRUE(QDir(folder_.path()).mkdir("old.txt"));
  WriteFile(PathOf("old.txt/inside.txt"), "keep me\n");
  RunForm([&] {
    ComputeAndConfirmShow();
    const QString typed = PathOf(GetParam());
    answers_.Expect<QFileDialog>([&](QFileDialog* dialog) {
      TypeFileNameAndAccept(dialog, typed);
      EXPECT_TRUE(dialog->isVisible());
      EXPECT_EQ(dialog->directory().absolutePath(), PathOf("old.txt"));
      // No empty list of completions stays over the dialog.
      auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
      ASSERT_TRUE(name != nullptr && name->completer() != nullptr);
      QTest::qWait(300);  // the folder's entries come in the background
      EXPECT_FALSE(name->completer()->popup()->isVisible());
      QTest::keyClick(dialog, Qt::Key_Escape);
    });
    ExpectNoMessageBox([&] { Click(IDC_SAVE); });
    EXPECT_EQ(FolderContent(), (QStringList{"old.txt/", "old.txt/inside.txt: keep me\n"}));
  });
}

INSTANTIATE_TEST_SUITE_P(SaveCommand, SaveOntoAFolderTest, ::testing::Values("old.txt", "old"),
                         [](const auto& row) {
                           return std::string(row.index == 0 ? "WithExtension"
                                                             : "WithoutExtension");
                         });

// A shared report folder the user may not write, holding a report the user
// may: the report is written where it is, and stays the user's. The user
// is nobody while the report is written (the effective ids, given back
// right after), so the test works in a folder of its own that nobody may
// enter, wherever TMPDIR points.
TEST_F(SaveCommandTest, AWritableFileInAFolderTheUserMayNotWriteIsSaved) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to become nobody for the save";
  constexpr uid_t kNobody = 65534;  // and its group nogroup
  const std::filesystem::path own = MakeFolderOthersMayEnter("tubrix-save");
  ASSERT_FALSE(own.empty()) << "no folder that nobody may enter";
  struct Removal {
    std::filesystem::path folder;
    ~Removal() {
      ::chmod((folder / "shared").c_str(), 0755);
      std::error_code ec;
      std::filesystem::remove_all(folder, ec);
    }
  } removal{own};
  const QString top = QString::fromStdString(own.string());
  const QString path = top + "/shared/chamber.txt";
  const QByteArray shared = QFile::encodeName(top + "/shared");
  const QByteArray file = QFile::encodeName(path);
  ASSERT_TRUE(QDir(top).mkdir("shared"));
  WriteFile(path, "an older report\n");
  ASSERT_EQ(::chown(file.constData(), kNobody, kNobody), 0);
  ASSERT_EQ(::chmod(file.constData(), 0644), 0);
  ASSERT_EQ(::chmod(shared.constData(), 0555), 0);
  struct Root {
    ~Root() {
      if (::seteuid(0) != 0 || ::setegid(0) != 0) std::abort();  // the next tests need root
    }
  } backToRoot;
  RunForm([&] {
    ComputeAndConfirmShow();
    // The question before replacing it, and nothing after.
    SaveAs(path, {}, [&] {
      ASSERT_EQ(::setegid(kNobody), 0);
      ASSERT_EQ(::seteuid(kNobody), 0);
    });
    EXPECT_EQ(::seteuid(0), 0);
    EXPECT_EQ(::FolderContent(top), (QStringList{"shared/", "shared/chamber.txt: " +
                                                                QString::fromLatin1(kDefaultReport)}));
  });
  struct stat info {};
  ASSERT_EQ(::stat(file.constData(), &info), 0);
  EXPECT_EQ(info.st_uid, kNobody);
  EXPECT_EQ(info.st_mode & 07777, 0644u);
}

// --- "Error on file save" ---
// The message: its first line, then the file and the system's reason, as
// tubrix-calc gives them.
QString SaveErrorMessage(const QString& path, int reason) {
  return "Error on file save\n\"" + QDir::cleanPath(path) +
         "\": " + QString::fromLocal8Bit(std::strerror(reason));
}

// The reason each failure below gives.
int SaveErrorReason(std::string_view name) {
  static const std::map<std::string_view, int> kReasons = {
      {"InsideAFile", ENOTDIR},
      {"InAFolderThatDoesNotExist", ENOENT},
      {"InAFolderThatVanishedAfterChoosing", ENOENT},
      {"OntoAFolderMadeAfterChoosing", EISDIR},
      {"OntoAReadOnlyFile", EACCES},
      {"OntoAFullDevice", ENOSPC},
      {"WhileTheDiskFillsUp", EFBIG},
      {"OntoAFullDisk", ENOSPC},
      {"ANewFileOntoAFullDisk", ENOSPC}};
  const auto found = kReasons.find(name);
  return found != kReasons.end() ? found->second : 0;
}

// Each time the user is told "Error on file save", the form stays as it was,
// whatever lay at the chosen name before is still there, byte for byte,
// nothing is left beside it, and the next Save works.

class SaveErrorTest;

struct SaveErrorCase {
  const char* name;
  std::function<void(SaveErrorTest&)> setup;  // the folder before Save
  const char* typed;                          // in the folder
  // Runs once the file dialog has taken the name, before the report is
  // written: the disk changing under the user.
  std::function<void(SaveErrorTest&)> afterChoosing;
  QStringList folderAfterwards;  // FolderContent, a full disk's filler left out
};

void PrintTo(const SaveErrorCase& c, std::ostream* out) { *out << c.name; }

class SaveErrorTest : public SaveCommandTest, public ::testing::WithParamInterface<SaveErrorCase> {
 public:
  using SaveCommandTest::PathOf;
  using SaveCommandTest::WriteFile;

  // A 64 KiB disk at disk/, filled up; the test is skipped where it cannot
  // be mounted (the full device and the file-size limit stand in for it).
  void MountFullDisk() {
    disk_.emplace(PathOf("disk").toStdString());
    if (!disk_->mounted()) GTEST_SKIP() << disk_->why();
  }
  void FillDisk() { ASSERT_TRUE(disk_->Fill()); }

  // Lets the report's write stop after 100 bytes (it needs about 800), as a
  // disk that fills up while it is written; lifted again after the Save.
  void LimitFileSize() {
    const struct rlimit small = {100, limit_.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  }

 protected:
  void SetUp() override {
    SaveCommandTest::SetUp();
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit_), 0);
    previous_ = std::signal(SIGXFSZ, SIG_IGN);  // else the limit ends the test
  }
  void TearDown() override {
    ::setrlimit(RLIMIT_FSIZE, &limit_);
    std::signal(SIGXFSZ, previous_);
    disk_.reset();
  }

  void LiftFileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &limit_); }

  QStringList FolderAfterwards() const {
    QStringList content = FolderContent();
    content.removeIf([](const QString& entry) { return entry.startsWith("disk/filler: "); });
    return content;
  }

 private:
  std::optional<SmallDisk> disk_;
  struct rlimit limit_ {};
  void (*previous_)(int) = SIG_DFL;
};

TEST_P(SaveErrorTest, KeepsWhatWasThereAndTheForm) {
  const SaveErrorCase& c = GetParam();
  if (c.setup) c.setup(*this);
  if (IsSkipped() || HasFatalFailure()) return;
  RunForm([&] {
    ComputeAndConfirmShow();
    const FormState before = State();
    const QString typed = PathOf(c.typed);
    const QString path = QFileInfo(typed).suffix().isEmpty() ? typed + ".txt" : typed;
    SaveAs(typed, SaveErrorMessage(path, SaveErrorReason(c.name)), [&] {
      if (c.afterChoosing) c.afterChoosing(*this);
    });
    LiftFileSizeLimit();
    EXPECT_EQ(FolderAfterwards(), c.folderAfterwards);
    EXPECT_EQ(State(), before);

    ExpectNoMessageBox([&] { SaveAs(PathOf("again.txt")); });
    EXPECT_EQ(ReadFile(PathOf("again.txt")), kDefaultReport);
  });
}

const QString kOlder = "an older report\n";

INSTANTIATE_TEST_SUITE_P(
    SaveCommand, SaveErrorTest,
    ::testing::Values(
        // A "folder" that is a regular file: a place that even root cannot write.
        SaveErrorCase{
            "InsideAFile",
            [](SaveErrorTest& test) { test.WriteFile(test.PathOf("notes.txt"), "keep me\n"); },
            "notes.txt/chamber.txt",
            {},
            {"notes.txt: keep me\n"}},
        SaveErrorCase{"InAFolderThatDoesNotExist", {}, "missing/chamber.txt", {}, {}},
        SaveErrorCase{
            "InAFolderThatVanishedAfterChoosing",
            [](SaveErrorTest& test) { ASSERT_TRUE(QDir(test.PathOf("")).mkdir("reports")); },
            "reports/chamber.txt",
            [](SaveErrorTest& test) {
              ASSERT_TRUE(QDir(test.PathOf("reports")).removeRecursively());
            },
            {}},
        SaveErrorCase{"OntoAFolderMadeAfterChoosing",
                      {},
                      "chamber",
                      [](SaveErrorTest& test) {
                        ASSERT_TRUE(QDir(test.PathOf("")).mkdir("chamber.txt"));
                        test.WriteFile(test.PathOf("chamber.txt/inside.txt"), "keep me\n");
                      },
                      {"chamber.txt/", "chamber.txt/inside.txt: keep me\n"}},
        // Whoever saves, root included.
        SaveErrorCase{"OntoAReadOnlyFile",
                      [](SaveErrorTest& test) {
                        test.WriteFile(test.PathOf("chamber.txt"), kOlder.toLatin1());
                        ASSERT_TRUE(QFile::setPermissions(
                            test.PathOf("chamber.txt"),
                            QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
                      },
                      "chamber.txt",
                      {},
                      {"chamber.txt: " + kOlder}},
        // /dev/full takes no byte: a full disk on every machine.
        SaveErrorCase{"OntoAFullDevice",
                      [](SaveErrorTest& test) {
                        ASSERT_TRUE(QFile::link("/dev/full", test.PathOf("full.txt")));
                      },
                      "full.txt",
                      {},
                      {"full.txt -> /dev/full"}},
        SaveErrorCase{"WhileTheDiskFillsUp",
                      [](SaveErrorTest& test) {
                        test.WriteFile(test.PathOf("chamber.txt"), kOlder.toLatin1());
                      },
                      "chamber.txt",
                      [](SaveErrorTest& test) { test.LimitFileSize(); },
                      {"chamber.txt: " + kOlder}},
        SaveErrorCase{"OntoAFullDisk",
                      [](SaveErrorTest& test) {
                        test.MountFullDisk();
                        if (test.IsSkipped()) return;
                        test.WriteFile(test.PathOf("disk/chamber.txt"), kOlder.toLatin1());
                        test.FillDisk();
                      },
                      "disk/chamber.txt",
                      {},
                      {"disk/", "disk/chamber.txt: " + kOlder}},
        SaveErrorCase{"ANewFileOntoAFullDisk",
                      [](SaveErrorTest& test) {
                        test.MountFullDisk();
                        if (test.IsSkipped()) return;
                        test.FillDisk();
                      },
                      "disk/chamber.txt",
                      {},
                      {"disk/"}}),
    [](const auto& row) { return std::string(row.param.name); });

// The typed folder does not exist: nothing lands in the folder the file
// dialog shows instead.
TEST_F(SaveCommandTest, AFolderThatDoesNotExistWritesNothingElsewhere) {
  const QString shownFolderFile = QDir::current().filePath("chamber.txt");
  ASSERT_FALSE(QFile::exists(shownFolderFile));
  RunForm([&] {
    ComputeAndConfirmShow();
    SaveAs(PathOf("missing/chamber.txt"), SaveErrorMessage(PathOf("missing/chamber.txt"), ENOENT));
  });
  EXPECT_FALSE(QFile::exists(shownFolderFile));
}

}  // namespace
