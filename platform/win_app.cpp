// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/win_app.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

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

// The file the command line names, for ParseCommandLine.
std::string& CommandLineFile() {
  static std::string file;
  return file;
}

// Answers --help, --version or a bad option; the exit status, or -1 to run.
int AnswerCommandLine(int argc, char** argv) {
  const CommandLineRequest request = ReadCommandLine(argc, argv);
  if (request.kind == CommandLineRequest::Run) {
    CommandLineFile() = request.file;
    return -1;
  }
  const std::string name = NameBeforeQt(argc > 0 ? argv[0] : nullptr);
  const CWinApp::ProgramInfo info =
      currentApp != nullptr ? currentApp->m_programInfo : CWinApp::ProgramInfo{};
  const std::string usage = "usage: " + name + " [-h|--help] [-V|--version] [Qt options] [FILE]\n";
  switch (request.kind) {
    case CommandLineRequest::Help:
      Write(stdout, usage + info.help);
      return 0;
    case CommandLineRequest::Version:
      Write(stdout,
            name + (info.version.empty() ? "" : " " + info.version) + "\n" + info.versionNotice);
      return 0;
    default:
      Write(stderr, name + (request.operand ? ": unexpected argument \"" : ": unknown option \"") +
                        request.option + "\"\n" + usage + "Try '" + name + " --help' for more.\n");
      return 2;
  }
}

// While Qt opens the window system, its messages wait here: when that
// fails, Qt's lines about its plugins and its abort mean nothing to a user,
// who gets one line instead.
class StartMessages {
 public:
  StartMessages(int argc, char** argv) {
    program_ = NameBeforeQt(argc > 0 ? argv[0] : nullptr);
    display_ = qEnvironmentVariable("DISPLAY").toStdString();
    for (int i = 1; i + 1 < argc; ++i) {
      const std::string_view argument = argv[i] != nullptr ? argv[i] : "";
      if (argument == "-display" || argument == "--display") display_ = argv[i + 1];
    }
    active_ = this;
    previous_ = qInstallMessageHandler(Handle);
  }
  // Hands the messages that waited to the handler before, once Qt is up.
  ~StartMessages() {
    qInstallMessageHandler(previous_);
    active_ = nullptr;
    for (const Message& message : waiting_) {
      if (previous_ != nullptr) {
        previous_(message.type, QMessageLogContext(), message.text);
      } else {
        Write(stderr, message.text.toStdString() + "\n");
      }
    }
  }
  StartMessages(const StartMessages&) = delete;
  StartMessages& operator=(const StartMessages&) = delete;

 private:
  struct Message {
    QtMsgType type;
    QString text;
  };

  static void Handle(QtMsgType type, const QMessageLogContext&, const QString& text) {
    StartMessages* self = active_;
    if (self == nullptr) return;
    if (type != QtFatalMsg) {
      self->waiting_.push_back({type, text});
      return;
    }
    // Qt gives up here: no platform could be opened.
    bool connection = self->display_.empty();
    for (const Message& message : self->waiting_) {
      connection = connection || message.text.contains(QLatin1String("could not connect")) ||
                   message.text.contains(QLatin1String("Failed to create display"));
    }
    const std::string line =
        connection ? "cannot open display" +
                         (self->display_.empty() ? std::string() : " \"" + self->display_ + "\"")
                   : "cannot start: " + text.section(u'\n', 0, 0).toStdString();
    Write(stderr, self->program_ + ": " + line + "\n");
    std::_Exit(1);
  }

  static inline StartMessages* active_ = nullptr;
  QtMessageHandler previous_ = nullptr;
  std::string program_;
  std::string display_;
  std::vector<Message> waiting_;
};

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

void CWinApp::ParseCommandLine(CCommandLineInfo& info) {
  const std::string& file = CommandLineFile();
  info.m_nShellCommand = file.empty() ? CCommandLineInfo::FileNew : CCommandLineInfo::FileOpen;
  info.m_strFileName = QString::fromLocal8Bit(file).toStdU16String();
}

HICON CWinApp::LoadIcon(UINT id) const {
  return ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(id));
}

void CWinApp::SetRegistryKey(LPCTSTR key) {
  registryKey_ = key != nullptr ? key : u"";
  m_pszRegistryKey = registryKey_.c_str();
  profileName_ = AfxGetAppName();
  m_pszProfileName = profileName_.c_str();
}

namespace {

// The profile's INI file, or an empty text before SetRegistryKey.
QString ProfileFile(const std::u16string& registryKey, const std::u16string& profileName) {
  if (registryKey.empty() || profileName.empty()) return {};
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  if (folder.isEmpty()) return {};
  const QString profile = QString::fromStdU16String(profileName);
  return folder + u'/' + profile + u'/' + profile + QStringLiteral(".ini");
}

QString Key(LPCTSTR section, LPCTSTR entry) {
  return QString::fromStdU16String(section != nullptr ? section : u"") + u'/' +
         QString::fromStdU16String(entry != nullptr ? entry : u"");
}

}  // namespace

CString CWinApp::GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR defaultValue) {
  const CString fallback = defaultValue != nullptr ? defaultValue : u"";
  const QString file = ProfileFile(registryKey_, profileName_);
  if (file.isEmpty() || !QFileInfo(file).isFile()) return fallback;
  const QSettings profile(file, QSettings::IniFormat);
  const QVariant value = profile.value(Key(section, entry));
  if (profile.status() != QSettings::NoError || !value.isValid()) return fallback;
  return value.toString().toStdU16String();
}

BOOL CWinApp::WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR value) {
  const QString file = ProfileFile(registryKey_, profileName_);
  if (file.isEmpty() || !QDir().mkpath(QFileInfo(file).absolutePath())) return FALSE;
  QSettings profile(file, QSettings::IniFormat);
  if (value != nullptr) {
    profile.setValue(Key(section, entry), QString::fromStdU16String(value));
  } else {
    profile.remove(Key(section, entry));
  }
  // QSettings writes a new file and renames it over the old one.
  profile.sync();
  return profile.status() == QSettings::NoError ? TRUE : FALSE;
}

CWinApp* AfxGetApp() { return currentApp; }

LPCTSTR AfxGetAppName() {
  if (currentApp != nullptr && currentApp->m_pszAppName != nullptr) return currentApp->m_pszAppName;
  FallbackName() = ExecutableBaseName().toStdU16String();
  return FallbackName().c_str();
}

int AfxWinMain(int argc, char** argv) {
  if (const int status = AnswerCommandLine(argc, argv); status >= 0) return status;
  std::optional<StartMessages> startMessages(std::in_place, argc, argv);
  QApplication application(argc, argv);
  startMessages.reset();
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
