// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSocketNotifier>
#include <QString>
#include <functional>
#include <memory>

// One copy of a program per user and graphical session (display). The first
// copy holds a lock file and listens on a local socket, both named after the
// program, the user and the display, in XDG_RUNTIME_DIR when that is set
// and in the temporary folder otherwise; a later copy on the same display
// finds the lock taken, asks the first over the socket to come to the front,
// and gives way. A copy on another display runs on its own.
//
// The check never keeps the program from starting: when the lock cannot be
// made (a full or read-only folder) or the first copy does not answer, this
// copy runs as a lone copy.
//
// The lock is the kernel's lock on an open file and the socket a plain Unix
// socket: QLockFile flushes its file to the disk and QLocalServer brings in
// Qt's network library with a few dozen more libraries, which together made
// every start noticeably slower (see bench/startup_bench.cpp).
class SingleInstance {
 public:
  SingleInstance(const QString& programName, const QString& session);
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // True unless the first copy on this display took the request to come
  // to the front; then this copy is to end.
  bool IsFirst() const { return first_; }
  // What the first copy does when a later one starts.
  void OnOtherStart(std::function<void()> bringToFront);

  // Where the lock file and the socket go: XDG_RUNTIME_DIR when set, else
  // the temporary folder.
  static QString Folder();

 private:
  void Listen();
  void TakeRequests();

  QByteArray socketPath_;
  int lockFile_ = -1;  // held open, with the kernel's lock on it, while this copy runs
  int server_ = -1;    // the listening socket of the first copy
  std::unique_ptr<QSocketNotifier> requests_;
  std::function<void()> bringToFront_;
  bool first_ = true;
};

// The graphical session a GUI program runs in, as a short text that can be
// part of a file name: the X display for the xcb platform (":1" and ":1.0"
// are the same display), the Wayland display for Wayland (default
// "wayland-0"), else the platform's name.
QString GraphicalSessionKey(const QString& platformName, const QString& x11Display,
                            const QString& waylandDisplay);
