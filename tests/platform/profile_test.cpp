// SPDX-License-Identifier: GPL-3.0-or-later
// The application's profile: texts kept between runs in the user's
// configuration folder, once the program has named its registry key.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

#include "platform/framework.h"

namespace {

// Points XDG_CONFIG_HOME at a fresh temporary folder for each test, so every test starts with no
// profile file and leaves none behind.
class Profile : public testing::Test {
 protected:
  void SetUp() override {
    // Read before the ASSERT, so TearDown has a value to put back even when SetUp stops early.
    saved_ = qgetenv("XDG_CONFIG_HOME");
    ASSERT_TRUE(home_.isValid());
    qputenv("XDG_CONFIG_HOME", home_.path().toUtf8());
  }
  void TearDown() override { qputenv("XDG_CONFIG_HOME", saved_); }

  // The profile is expected in a folder named after the application, in an .ini file of the same
  // name.
  QString File() const { return home_.filePath("profile_test/profile_test.ini"); }

  QTemporaryDir home_;
  QByteArray saved_;
};

TEST_F(Profile, NothingIsReadOrStoredBeforeTheKeyIsNamed) {
  CWinApp app(u"profile_test");
  EXPECT_FALSE(app.WriteProfileString(u"Design", u"rpm", u"11000"));
  EXPECT_EQ(app.GetProfileString(u"Design", u"rpm", u"9800"), u"9800");
  // Neither the failed write nor the read may create anything in the configuration folder.
  EXPECT_TRUE(QDir(home_.path()).isEmpty());
}

TEST_F(Profile, KeepsEntriesForTheNextRun) {
  {
    CWinApp first(u"profile_test");
    first.SetRegistryKey(u"Applications locales générées par AppWizard");
    EXPECT_TRUE(first.WriteProfileString(u"Design", u"rpm", u"11000"));
    // A comma and a non-ASCII letter must come back unchanged.
    EXPECT_TRUE(first.WriteProfileString(u"Design", u"power", u"31,5 é"));
    // The same entry name in another section is kept apart.
    EXPECT_TRUE(first.WriteProfileString(u"Patterns", u"rpm", u"other section"));
  }
  // The scope has ended, so anything `first` writes at destruction is already on disk.
  ASSERT_TRUE(QFile::exists(File()));
  CWinApp next(u"profile_test");
  next.SetRegistryKey(u"Applications locales générées par AppWizard");
  EXPECT_EQ(next.GetProfileString(u"Design", u"rpm"), u"11000");
  EXPECT_EQ(next.GetProfileString(u"Design", u"power"), u"31,5 é");
  EXPECT_EQ(next.GetProfileString(u"Patterns", u"rpm"), u"other section");
  // A missing entry with no default gives an empty text.
  EXPECT_EQ(next.GetProfileString(u"Design", u"displacement"), u"");
  EXPECT_EQ(next.GetProfileString(u"Design", u"displacement", u"124.9"), u"124.9");
  // A null value removes the entry.
  EXPECT_TRUE(next.WriteProfileString(u"Design", u"rpm", nullptr));
  EXPECT_EQ(next.GetProfileString(u"Design", u"rpm", u"gone"), u"gone");
}

TEST_F(Profile, SaysWhenItCannotWrite) {
  // The profile's folder is taken by a file.
  QFile blocker(home_.filePath("profile_test"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  CWinApp app(u"profile_test");
  app.SetRegistryKey(u"key");
  EXPECT_FALSE(app.WriteProfileString(u"Design", u"rpm", u"11000"));
  EXPECT_EQ(app.GetProfileString(u"Design", u"rpm", u"9800"), u"9800");
}

}  // namespace
