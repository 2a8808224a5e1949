// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/win_app.h"

#include <QApplication>
#include <QWidget>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/command_line.h"
#include "platform/qt_setup.h"
#include "platform/single_instance.h"
#include "platform/window_functions.h"
#include "platform/window_record.h"
#include "platform/wnd.h"

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
END_MESSAGE_MAP()

namespace {

CWinApp* currentApp = nullptr;

// Name used when there is no application object, or before AfxWinMain has
// named it.
std::u16string& FallbackName() {
  static std::u16string name;
  return name;
}

// Brings the program's top window to the front: the modal window on top,
// else the main window.
void BringToFront() {
  QWidget* window = QApplication::activeModalWidget();
  if (window == nullptr && currentApp != nullptr && currentApp->m_pMainWnd != nullptr) {
    if (WindowRecord* record = LiveWindow(currentApp->m_pMainWnd->m_hWnd)) window = record->widget;
  }
  if (window == nullptr) return;
  window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  window->show();
  window->raise();
  window->activateWindow();
}

// The program's name before Qt is up: the application object's, else the
// executable's file name without folder and extension.
std::string NameBeforeQt(const char* argv0) {
  if (currentApp != nullptr && currentApp->m_pszAppName != nullptr)
    return QString::fromUtf16(currentApp->m_pszAppName).toStdString();
  std::error_code error;
  std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) path = argv0 != nullptr ? argv0 : "";
  return path.stem().string();
}

void Write(std::FILE* stream, const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

// Answers --help, --version or a bad option; the exit status, or -1 to run.
int AnswerCommandLine(int argc, char** argv) {
  const CommandLineRequest request = ReadCommandLine(argc, argv);
  if (request.kind == CommandLineRequest::Run) return -1;
  const std::string name = NameBeforeQt(argc > 0 ? argv[0] : nullptr);
  const CWinApp::ProgramInfo info = currentApp != nullptr ? currentApp->m_programInfo
                                                          : CWinApp::ProgramInfo{};
  const std::string usage = "usage: " + name + " [--help] [--version] [Qt options]\n";
  switch (request.kind) {
    case CommandLineRequest::Help:
      Write(stdout, usage + info.help);
      return 0;
    case CommandLineRequest::Version:
      Write(stdout, name + (info.version.empty() ? "" : " " + info.version) + "\n" +
                        info.versionNotice);
      return 0;
    default:
      Write(stderr, name + ": unknown option \"" + request.option + "\"\n" + usage + "Try '" +
                        name + " --help' for more.\n");
      return 2;
  }
}

}  // namespace

CWinApp::CWinApp(LPCTSTR appName) {
  if (appName != nullptr) {
    appName_ = appName;
    m_pszAppName = appName_.c_str();
  }
  currentApp = this;
}

CWinApp::~CWinApp() {
  if (currentApp == this) currentApp = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() { return 0; }

HICON CWinApp::LoadIcon(UINT id) const {
  return ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(id));
}

void CWinApp::SetRegistryKey(LPCTSTR key) {
  registryKey_ = key != nullptr ? key : u"";
  m_pszRegistryKey = registryKey_.c_str();
  profileName_ = AfxGetAppName();
  m_pszProfileName = profileName_.c_str();
}

CWinApp* AfxGetApp() { return currentApp; }

LPCTSTR AfxGetAppName() {
  if (currentApp != nullptr && currentApp->m_pszAppName != nullptr) return currentApp->m_pszAppName;
  FallbackName() = ExecutableBaseName().toStdU16String();
  return FallbackName().c_str();
}

int AfxWinMain(int argc, char** argv) {
  if (const int status = AnswerCommandLine(argc, argv); status >= 0) return status;
  QApplication application(argc, argv);
  PreventSettingsFiles();
  const QString executableName = ExecutableBaseName();
  CWinApp* app = currentApp;
  if (app != nullptr && app->m_pszAppName == nullptr) {
    app->appName_ = executableName.toStdU16String();
    app->m_pszAppName = app->appName_.c_str();
  }
  QApplication::setApplicationName(QString::fromStdU16String(AfxGetAppName()));
  if (app != nullptr) {
    const CWinApp::ProgramInfo& info = app->m_programInfo;
    QApplication::setOrganizationName(QString::fromStdString(info.organisation));
    QApplication::setApplicationVersion(QString::fromStdString(info.version));
    QGuiApplication::setDesktopFileName(QString::fromStdString(info.desktopFileName));
  }
  QApplication::setQuitOnLastWindowClosed(false);

  const QString session =
      GraphicalSessionKey(QGuiApplication::platformName(), qEnvironmentVariable("DISPLAY"),
                          qEnvironmentVariable("WAYLAND_DISPLAY"));
  SingleInstance instance(executableName, session);
  if (!instance.IsFirst()) {
    Write(stderr, executableName.toStdString() +
                      ": already running on this display; its window was brought to the "
                      "front.\n");
    return 0;
  }
  instance.OnOtherStart(BringToFront);

  if (app == nullptr) return 1;
  if (!app->InitInstance()) return app->ExitInstance();
  QApplication::setQuitOnLastWindowClosed(true);
  QApplication::exec();
  return app->ExitInstance();
}
