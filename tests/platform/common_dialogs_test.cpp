// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "platform/framework.h"
#include "tests/support/modal_answers.h"
#include "tests/support/window_widgets.h"

namespace {

// The lambda given to Expect gets the Qt box that AfxMessageBox opens for an MB_OK call, checks
// its text, Warning icon, single Ok button and title, and clicks that button so that the call can
// return. The title it expects is the same program name that the last line reads back through
// AfxGetAppName.
TEST(MessageBox, ShowsTextOneOkTheExclamationIconAndTheProgramName) {
  ModalAnswers answers;
  answers.Expect<QMessageBox>([](QMessageBox* box) {
    EXPECT_EQ(box->text(), "Hits Compute first");
    EXPECT_EQ(box->windowTitle(), "platform_common_dialogs_test");
    EXPECT_EQ(box->icon(), QMessageBox::Warning);
    // ASSERT rather than EXPECT, because the click below takes buttons().first(), which needs at
    // least one button.
    ASSERT_EQ(box->buttons().size(), 1);
    EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
    box->buttons().first()->click();
  });
  // The one button clicked above is the Ok button, so IDOK here shows which result that button
  // maps to.
  EXPECT_EQ(AfxMessageBox(u"Hits Compute first", MB_OK), IDOK);
  EXPECT_EQ(std::u16string(AfxGetAppName()), u"platform_common_dialogs_test");
}

// No button is clicked; closing the box through its window still yields IDOK. The call passes only
// the text, so its default flags are used.
TEST(MessageBox, ClosingTheBoxCountsAsOk) {
  ModalAnswers answers;
  answers.Expect<QMessageBox>([](QMessageBox* box) { box->close(); });
  EXPECT_EQ(AfxMessageBox(u"New Computation"), IDOK);
}

class SaveDialog : public ::testing::Test {
 protected:
  // FALSE asks for a save dialog, ".txt" is the default extension, no initial name and no flags
  // are given, and the filter uses the "description|pattern||" form, where the double bar ends the
  // list. The tests below expect one Qt name filter and the suffix "txt" without its dot.
  CFileDialog MakeDialog() {
    return CFileDialog(FALSE, u".txt", nullptr, 0, u"Pipe Parameters (*.txt)|*.txt||");
  }
  // Each test gets its own empty folder, and QTemporaryDir removes it when the fixture is
  // destroyed.
  QTemporaryDir folder;
  ModalAnswers answers;
};

TEST_F(SaveDialog, OffersOneFilterEntryAnEmptyNameAndNoOverwriteQuestion) {
  answers.Expect<QFileDialog>([](QFileDialog* dialog) {
    EXPECT_EQ(dialog->nameFilters(), QStringList{"Pipe Parameters (*.txt)"});
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(dialog->defaultSuffix(), "txt");
    // With DontConfirmOverwrite set, choosing a file that exists raises no question, which the
    // next test relies on.
    EXPECT_TRUE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
    // "fileNameEdit" is the name field of Qt's own widget-based dialog. It can be found only
    // because the native dialog is turned off, as the line above checks.
    EXPECT_EQ(dialog->findChild<QLineEdit*>("fileNameEdit")->text(), "");
    // Rejecting gives IDCANCEL and leaves the path empty, as the last two lines check.
    dialog->reject();
  });
  CFileDialog dialog = MakeDialog();
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(dialog.GetPathName(), u"");
}

TEST_F(SaveDialog, NameWithoutExtensionGetsTxtAndAnExistingFileIsChosenWithoutQuestion) {
  // An empty old.txt is created first so that the second run picks a file that already exists.
  const QString existing = folder.filePath("old.txt");
  QFile file(existing);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  const QString typed = folder.filePath("report");
  answers.Expect<QFileDialog>(
      [typed](QFileDialog* dialog) { TypeFileNameAndAccept(dialog, typed); });
  // The second dialog again starts with an empty name field, so the first run's name does not
  // carry over.
  answers.Expect<QFileDialog>([existing](QFileDialog* dialog) {
    EXPECT_EQ(dialog->findChild<QLineEdit*>("fileNameEdit")->text(), "");
    TypeFileNameAndAccept(dialog, existing);
  });
  CFileDialog first = MakeDialog();
  ASSERT_EQ(first.DoModal(), IDOK);
  // "report" has no extension, so the default is added: report becomes report.txt.
  EXPECT_EQ(QString::fromStdU16String(first.GetPathName()), folder.filePath("report.txt"));
  EXPECT_EQ(first.GetFileName(), u"report.txt");
  CFileDialog second = MakeDialog();
  ASSERT_EQ(second.DoModal(), IDOK);
  // The existing file comes back unchanged, and only the two answers queued above were used, so no
  // overwrite question came up.
  EXPECT_EQ(QString::fromStdU16String(second.GetPathName()), existing);
}

// A whole path typed into the name field, keystroke by keystroke, comes
// back as typed, also when its folder does not exist: the save must then
// fail there rather than land in the folder the dialog shows.
TEST_F(SaveDialog, WholeTypedPathComesBackAsTyped) {
  // Each case pairs the text typed after the folder's path with the path expected back, also
  // relative to that folder.
  struct Case {
    const char* typed;
    const char* chosen;
  };
  // The first case keeps the missing folder "missing" and adds ".txt". The third shows that
  // "sub/../other.txt" is reduced to "other.txt" and that a typed .txt is not doubled.
  const Case cases[] = {{"missing/chamber", "missing/chamber.txt"},
                        {"chamber", "chamber.txt"},
                        {"sub/../other.txt", "other.txt"}};
  for (const Case& c : cases) {
    const QString typed = folder.path() + "/" + c.typed;
    answers.Expect<QFileDialog>(
        [typed](QFileDialog* dialog) { TypeFileNameAndAccept(dialog, typed); });
    CFileDialog dialog = MakeDialog();
    // Streaming the typed text names the case that failed.
    ASSERT_EQ(dialog.DoModal(), IDOK) << c.typed;
    EXPECT_EQ(QString::fromStdU16String(dialog.GetPathName()), folder.path() + "/" + c.chosen);
  }
}

// "~" at the start of a typed path is the home folder, as in the desktop's
// own dialogs; a "~name" of no user stays a name.
TEST_F(SaveDialog, TildeStandsForTheHomeFolder) {
  // HOME is pointed at the temporary folder so that "~" resolves there. The old value is put back
  // after the loop.
  const QByteArray savedHome = qgetenv("HOME");
  qputenv("HOME", folder.path().toLocal8Bit());
  struct Case {
    const char* typed;
    QString chosen;
  };
  // The third case names no user, so "~no-such-user-here" stays a plain folder name under the
  // dialog's directory.
  const Case cases[] = {{"~/pipe", folder.path() + "/pipe.txt"},
                        {"~/sub/../pipe2.txt", folder.path() + "/pipe2.txt"},
                        {"~no-such-user-here/pipe", folder.path() + "/~no-such-user-here/pipe.txt"}};
  for (const Case& c : cases) {
    const QString typed = c.typed;
    answers.Expect<QFileDialog>([&](QFileDialog* dialog) {
      // The dialog's directory is set to the same folder that HOME points to, so a name that stays
      // relative also lands there.
      dialog->setDirectory(folder.path());
      TypeFileNameAndAccept(dialog, typed);
    });
    CFileDialog dialog = MakeDialog();
    ASSERT_EQ(dialog.DoModal(), IDOK) << c.typed;
    EXPECT_EQ(QString::fromStdU16String(dialog.GetPathName()), c.chosen) << c.typed;
  }
  qputenv("HOME", savedHome);
}

TEST_F(SaveDialog, WritesNoSettingsFile) {
  // HOME and XDG_CONFIG_HOME point into the build tree for this test.
  const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  // Hidden entries are listed too, so any file written into the configuration folder, dotted or
  // not, changes the list.
  const auto entries = [&config] {
    return QDir(config).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
  };
  const QStringList before = entries();
  answers.Expect<QFileDialog>(
      [this](QFileDialog* dialog) { TypeFileNameAndAccept(dialog, folder.filePath("a")); });
  CFileDialog dialog = MakeDialog();
  // The result is not checked; the test only needs the dialog to have been accepted once before
  // the listing is compared.
  dialog.DoModal();
  CWinApp app;
  // The key is stored and read back through m_pszRegistryKey, while the listing compared below
  // must stay unchanged.
  app.SetRegistryKey(u"Applications locales générées par AppWizard");
  EXPECT_EQ(std::u16string(app.m_pszRegistryKey), u"Applications locales générées par AppWizard");
  EXPECT_EQ(entries(), before);
  EXPECT_FALSE(QFile::exists(config + "/QtProject.conf"));
}

}  // namespace
