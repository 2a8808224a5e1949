// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/removal_on_signal.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <iterator>

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr std::size_t kCount = std::size(kSignals);

// Read by the handler, so plain data that is only ever written while no
// removal is armed (armed is set last and cleared first).
struct Pending {
  volatile std::sig_atomic_t armed = 0;
  int folder = -1;
  char name[64] = {};
  struct sigaction previous[kCount] = {};
  bool installed[kCount] = {};
};

Pending pending;
std::mutex armedOnce;

extern "C" void RemoveAndResignal(int signal) {
  const int saved = errno;
  if (pending.armed != 0) {
    ::unlinkat(pending.folder, pending.name, 0);
    pending.armed = 0;
  }
  // The program's own way of ending on this signal, delivered as soon as
  // this handler returns (the signal is blocked while it runs).
  for (std::size_t i = 0; i < kCount; ++i) {
    if (kSignals[i] == signal) ::sigaction(signal, &pending.previous[i], nullptr);
  }
  ::raise(signal);
  errno = saved;
}

}  // namespace

RemovalOnSignal::RemovalOnSignal(int folder, const std::string& name) : only_(armedOnce) {
  pending.folder = folder;
  const std::size_t length = std::min(name.size(), sizeof pending.name - 1);
  std::memcpy(pending.name, name.data(), length);
  pending.name[length] = '\0';
  std::atomic_signal_fence(std::memory_order_seq_cst);
  pending.armed = 1;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  struct sigaction action {};
  action.sa_handler = RemoveAndResignal;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < kCount; ++i) {
    pending.installed[i] = false;
    if (::sigaction(kSignals[i], nullptr, &pending.previous[i]) != 0) continue;
    const bool endsTheProgram = (pending.previous[i].sa_flags & SA_SIGINFO) == 0 &&
                                pending.previous[i].sa_handler == SIG_DFL;
    if (endsTheProgram) pending.installed[i] = ::sigaction(kSignals[i], &action, nullptr) == 0;
  }
}

RemovalOnSignal::~RemovalOnSignal() {
  const int saved = errno;
  for (std::size_t i = 0; i < kCount; ++i) {
    if (pending.installed[i]) ::sigaction(kSignals[i], &pending.previous[i], nullptr);
  }
  pending.armed = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  errno = saved;
}
