// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QUrl>
#include <cerrno>
#include <cstring>
#include <optional>

namespace {

QString UserKey() { return QString::number(getuid()); }

// The socket address of `path`; nothing when the path is too long for one.
std::optional<sockaddr_un> Address(const QByteArray& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.isEmpty() || static_cast<std::size_t>(path.size()) >= sizeof address.sun_path)
    return std::nullopt;
  std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
  return address;
}

// Tells the first copy to come to the front; false when it does not take
// the request. It may still be starting, so the connection is tried a few
// times.
bool AskFirstCopy(const QByteArray& socketPath) {
  const auto address = Address(socketPath);
  if (!address) return false;
  for (int attempt = 0; attempt < 20; ++attempt) {
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0) return false;
    // The connection is the request: the first copy takes it, comes to the
    // front and closes it, whether or not it read anything.
    const bool connected =
        ::connect(socket, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) == 0;
    if (connected) ::send(socket, "front\n", 6, MSG_NOSIGNAL);
    ::close(socket);
    if (connected) return true;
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
  socketPath_ = QFile::encodeName(folder.filePath(name));
  // The kernel's lock on an open file: it goes with the process, however
  // that ends, so no lock is ever stale, and taking it writes nothing to
  // the disk.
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
  Listen();
}

void SingleInstance::Listen() {
  const auto address = Address(socketPath_);
  if (!address) return;
  // Holding the lock, this copy owns the name: a socket left behind by a
  // copy that crashed can go.
  ::unlink(socketPath_.constData());
  server_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (server_ < 0) return;
  if (::bind(server_, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0 ||
      ::chmod(socketPath_.constData(), 0600) != 0 || ::listen(server_, 8) != 0) {
    ::close(server_);
    server_ = -1;
    return;
  }
  requests_ = std::make_unique<QSocketNotifier>(server_, QSocketNotifier::Read);
  QObject::connect(requests_.get(), &QSocketNotifier::activated, requests_.get(),
                   [this] { TakeRequests(); });
}

void SingleInstance::TakeRequests() {
  bool asked = false;
  for (int client; (client = ::accept4(server_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
    ::close(client);
    asked = true;
  }
  if (asked && bringToFront_) bringToFront_();
}

SingleInstance::~SingleInstance() {
  requests_.reset();
  if (server_ >= 0) {
    ::close(server_);
    ::unlink(socketPath_.constData());
  }
  if (lockFile_ >= 0) ::close(lockFile_);
}

void SingleInstance::OnOtherStart(std::function<void()> bringToFront) {
  bringToFront_ = std::move(bringToFront);
}
