// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up of the desktop program against a bare Qt Widgets dialog with the
// same controls (bare_dialog): the time from exec to the first map of the
// program's top-level window, on a private X server (Xvfb). The two programs
// run by turns, so that whatever else the machine does weighs on both
// alike; the figure that counts is the median of the ratios of the pairs.
// Each program gets a fresh XDG_RUNTIME_DIR, so that its single-copy lock is
// its own.
//
// Skips (with an error line) when Xvfb cannot start.

#include <X11/Xlib.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kTargetRatio = 1.15;

// A private X server for the whole run.
class XServer {
 public:
  XServer() {
    int fds[2];
    if (::pipe(fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> args{"Xvfb", "-displayfd", "3", "-screen", "0", "480x640x24",
                                  "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const bool started =
        posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (!started) {
      ::close(fds[0]);
      pid_ = 0;
      return;
    }
    std::string number;
    char c = 0;
    pollfd wait{fds[0], POLLIN, 0};
    while (::poll(&wait, 1, 10000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    if (number.empty()) return;
    name_ = ":" + number;
    display_ = XOpenDisplay(name_.c_str());
    if (display_ != nullptr) {
      // Every top-level window that is mapped reaches us as MapNotify.
      XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
      XSync(display_, False);
    }
  }
  ~XServer() {
    if (display_ != nullptr) XCloseDisplay(display_);
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  bool ok() const { return display_ != nullptr; }
  const std::string& name() const { return name_; }

  // Waits up to ten seconds for the next top-level window to be mapped;
  // its time, or nothing.
  std::optional<Clock::time_point> WaitForMap() {
    const auto limit = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < limit) {
      while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type == MapNotify) return Clock::now();
      }
      pollfd wait{ConnectionNumber(display_), POLLIN, 0};
      ::poll(&wait, 1, 50);
    }
    return std::nullopt;
  }

  // Drops the events left over from the previous program.
  void Drain() {
    XSync(display_, False);
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
    }
  }

 private:
  pid_t pid_ = 0;
  std::string name_;
  Display* display_ = nullptr;
};

XServer& Server() {
  static XServer server;
  return server;
}

// Seconds from exec to the first map of the program's window; nothing when
// it does not come up. The program is ended once its window is there.
std::optional<double> TimeToWindow(const std::string& program) {
  XServer& server = Server();
  server.Drain();
  char runtime[] = "/tmp/tubrix-startup-XXXXXX";
  if (::mkdtemp(runtime) == nullptr) return std::nullopt;
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    if (text.starts_with("DISPLAY=") || text.starts_with("XDG_RUNTIME_DIR=") ||
        text.starts_with("QT_QPA_PLATFORM=") || text.starts_with("WAYLAND_DISPLAY="))
      continue;
    environment.push_back(text);
  }
  environment.push_back("DISPLAY=" + server.name());
  environment.push_back(std::string("XDG_RUNTIME_DIR=") + runtime);
  std::vector<char*> envp;
  for (std::string& text : environment) envp.push_back(text.data());
  envp.push_back(nullptr);
  std::string path = program;
  char* argv[] = {path.data(), nullptr};

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const auto start = Clock::now();
  const bool spawned =
      posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data()) == 0;
  posix_spawn_file_actions_destroy(&actions);
  std::optional<double> seconds;
  if (spawned) {
    if (const auto mapped = server.WaitForMap())
      seconds = std::chrono::duration<double>(*mapped - start).count();
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
  }
  std::filesystem::remove_all(runtime);
  return seconds;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

double medianRatio = 0.0;

// One iteration starts both programs, by turns which goes first; the
// iteration's time is the desktop program's.
void BM_StartupAgainstBareDialog(benchmark::State& state) {
  if (!Server().ok()) {
    state.SkipWithError("no X server (Xvfb) could be started");
    return;
  }
  std::vector<double> ratios;
  std::vector<double> tubrix;
  std::vector<double> bare;
  bool tubrixFirst = true;
  for (auto _ : state) {
    std::optional<double> ours;
    std::optional<double> theirs;
    if (tubrixFirst) {
      ours = TimeToWindow(TUBRIX_PROGRAM);
      theirs = TimeToWindow(BARE_DIALOG);
    } else {
      theirs = TimeToWindow(BARE_DIALOG);
      ours = TimeToWindow(TUBRIX_PROGRAM);
    }
    tubrixFirst = !tubrixFirst;
    if (!ours || !theirs) {
      state.SkipWithError("a program's window did not come up");
      return;
    }
    state.SetIterationTime(*ours);
    tubrix.push_back(*ours);
    bare.push_back(*theirs);
    ratios.push_back(*ours / *theirs);
  }
  medianRatio = Median(ratios);
  state.counters["tubrix_ms"] = Median(tubrix) * 1000.0;
  state.counters["bare_ms"] = Median(bare) * 1000.0;
  state.counters["median_ratio"] = medianRatio;
}
BENCHMARK(BM_StartupAgainstBareDialog)->UseManualTime()->Iterations(31)->Unit(
    benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (medianRatio <= 0.0) return 1;
  const bool met = medianRatio <= kTargetRatio;
  std::printf("tubrix / bare Qt dialog, median of %s: %.3f (target <= %.2f): %s\n",
              "31 alternating pairs", medianRatio, kTargetRatio, met ? "met" : "MISSED");
  return met ? 0 : 1;
}
