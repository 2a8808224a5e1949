// SPDX-License-Identifier: GPL-3.0-or-later
#include <sys/stat.h>

#include <gtest/gtest.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace {

// Reads lines from a process until `line` comes or the time is up.
bool WaitForLine(QProcess& process, const QByteArray& line, int timeoutMs = 10000) {
  QByteArray seen;
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < timeoutMs) {
    process.waitForReadyRead(100);
    seen += process.readAllStandardOutput();
    if (seen.split('\n').contains(line)) return true;
    if (process.state() == QProcess::NotRunning) break;
  }
  return false;
}

TEST(SingleCopy, SecondStartBringsTheFirstToTheFrontAndEndsWithoutShowingAnything) {
  QProcess first;
  first.start(TUBRIX_SINGLE_COPY_APP, {});
  ASSERT_TRUE(WaitForLine(first, "ready"));

  QProcess second;
  second.start(TUBRIX_SINGLE_COPY_APP, {});
  ASSERT_TRUE(second.waitForFinished(10000));
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_EQ(second.readAllStandardOutput(), "");
  // It says why it shows nothing.
  EXPECT_TRUE(second.readAllStandardError().split('\n').contains(
      "platform_single_copy_app: already running on this display; its window was brought to the "
      "front."));

  EXPECT_TRUE(WaitForLine(first, "raised"));
  ASSERT_TRUE(first.waitForFinished(10000));

  // With the first copy gone, the next start runs normally.
  QProcess third;
  third.start(TUBRIX_SINGLE_COPY_APP, {"once"});
  EXPECT_TRUE(WaitForLine(third, "ready"));
  EXPECT_TRUE(third.waitForFinished(10000));
}

// A copy that crashed leaves its socket behind (its lock goes with the
// process): the next copy takes the name over, so that a start after that
// one still hands over to it and only one copy runs.
TEST(SingleCopy, SocketLeftByACrashedCopyIsTakenOver) {
  QTemporaryDir runtime;
  ASSERT_TRUE(runtime.isValid());
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("XDG_RUNTIME_DIR", runtime.path());
  const auto start = [&environment](QProcess& process) {
    process.setProcessEnvironment(environment);
    process.start(TUBRIX_SINGLE_COPY_APP, {});
  };
  QProcess crashed;
  start(crashed);
  ASSERT_TRUE(WaitForLine(crashed, "ready"));
  crashed.kill();
  ASSERT_TRUE(crashed.waitForFinished(10000));
  int sockets = 0;
  for (const QString& name : QDir(runtime.path()).entryList(QDir::AllEntries | QDir::System)) {
    struct stat info {};
    const QByteArray path = QFile::encodeName(runtime.filePath(name));
    if (::lstat(path.constData(), &info) == 0 && S_ISSOCK(info.st_mode)) ++sockets;
  }
  ASSERT_EQ(sockets, 1) << "the crashed copy left no socket behind";

  QProcess first;
  start(first);
  ASSERT_TRUE(WaitForLine(first, "ready"));
  QProcess second;
  start(second);
  ASSERT_TRUE(second.waitForFinished(10000)) << "the second copy runs beside the first";
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_EQ(second.readAllStandardOutput(), "");
  EXPECT_TRUE(WaitForLine(first, "raised"));
  EXPECT_TRUE(first.waitForFinished(10000));
}

}  // namespace
