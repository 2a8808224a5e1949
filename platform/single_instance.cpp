// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/single_instance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QThread>
#include <QUrl>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace {

QString UserKey() {
#if defined(Q_OS_UNIX)
  return QString::number(getuid());
#else
  return qEnvironmentVariable("USERNAME", QStringLiteral("user"));
#endif
}

// Tells the first copy to come to the front; false when it does not take
// the request. It may still be starting, so the connection is tried a few
// times.
bool AskFirstCopy(const QString& socketPath) {
  for (int attempt = 0; attempt < 20; ++attempt) {
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (socket.waitForConnected(250)) {
      socket.write("front\n");
      const bool sent = socket.waitForBytesWritten(1000) || socket.bytesToWrite() == 0;
      socket.disconnectFromServer();
      return sent;
    }
    QThread::msleep(100);
  }
  return false;
}

// Text safe in a file name: letters, digits, '.', '-' and '_' stay, every
// other byte is written %XX, so different names stay different.
QString FileNamePart(const QString& text) {
  return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

}  // namespace

QString GraphicalSessionKey(const QString& platformName, const QString& x11Display,
                            const QString& waylandDisplay) {
  if (platformName == QLatin1String("xcb")) {
    // host:display.screen names one display whatever the screen.
    QString display = x11Display;
    const qsizetype colon = display.lastIndexOf(u':');
    const qsizetype dot = display.indexOf(u'.', colon + 1);
    if (colon >= 0 && dot > colon) display.truncate(dot);
    return QStringLiteral("x11-") + FileNamePart(display);
  }
  if (platformName.startsWith(QLatin1String("wayland"))) {
    return QStringLiteral("wayland-") +
           FileNamePart(waylandDisplay.isEmpty() ? QStringLiteral("wayland-0") : waylandDisplay);
  }
  return FileNamePart(platformName);
}

QString SingleInstance::Folder() {
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty() && QFileInfo(runtime).isDir()) return runtime;
  return QDir::tempPath();
}

SingleInstance::SingleInstance(const QString& programName, const QString& session) {
  const QString name = QStringLiteral("%1-%2-%3").arg(FileNamePart(programName), UserKey(), session);
  const QDir folder(Folder());
  socketPath_ = folder.filePath(name);
  // The kernel's lock on an open file: it goes with the process, however
  // that ends, so no lock is ever stale, and taking it writes nothing to
  // the disk (QLockFile flushes its file to the disk, which costs a start
  // tens of milliseconds on a disk-backed folder).
  const QByteArray lockPath = QFile::encodeName(folder.filePath(name + QStringLiteral(".lock")));
  lockFile_ = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (lockFile_ < 0) return;  // no room for the lock: run alone
  if (::flock(lockFile_, LOCK_EX | LOCK_NB) != 0) {
    const bool taken = errno == EWOULDBLOCK;
    ::close(lockFile_);
    lockFile_ = -1;
    // Another copy holds the lock: hand over to it. A lock that cannot be
    // taken otherwise, or a copy that does not answer, leaves this one to
    // run alone.
    if (taken && AskFirstCopy(socketPath_)) first_ = false;
    return;
  }
  // Holding the lock, this copy owns the name: a socket left behind by a
  // copy that crashed can go.
  QLocalServer::removeServer(socketPath_);
  server_ = std::make_unique<QLocalServer>();
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_->listen(socketPath_)) return;
  QObject::connect(server_.get(), &QLocalServer::newConnection, server_.get(), [this] {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
      QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      if (bringToFront_) bringToFront_();
    }
  });
}

SingleInstance::~SingleInstance() {
  if (server_) server_->close();
  if (lockFile_ >= 0) ::close(lockFile_);
}

void SingleInstance::OnOtherStart(std::function<void()> bringToFront) {
  bringToFront_ = std::move(bringToFront);
}
