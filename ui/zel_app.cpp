// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/zel_app.h"

#include "ui/patterns_dlg.h"
#include "ui/zel_dlg.h"

namespace {

// Clears the application's main-window reference to `window` on every way
// out of the scope, also when the modal run never created the window (the
// framework clears it only when it destroys a window) or throws.
class MainWindowReference {
 public:
  MainWindowReference(CWinApp& app, CWnd& window) : app_(app), window_(window) {
    app_.m_pMainWnd = &window_;
  }
  ~MainWindowReference() {
    if (app_.m_pMainWnd == &window_) app_.m_pMainWnd = nullptr;
  }
  MainWindowReference(const MainWindowReference&) = delete;
  MainWindowReference& operator=(const MainWindowReference&) = delete;

 private:
  CWinApp& app_;
  CWnd& window_;
};

}  // namespace

BEGIN_MESSAGE_MAP(CzelApp, CWinApp)
END_MESSAGE_MAP()

CzelApp::CzelApp() : CWinApp(nullptr) {
  m_programInfo.organisation = "Tubrix project";
  m_programInfo.desktopFileName = "tubrix";
  m_programInfo.version = TUBRIX_VERSION;
  m_programInfo.versionNotice =
      "License GPL-3.0-or-later: GNU GPL version 3 or later "
      "<https://gnu.org/licenses/gpl.html>.\n"
      "This is free software: you are free to change and redistribute it.\n"
      "There is NO WARRANTY, to the extent permitted by law.\n";
  m_programInfo.help =
      "Designs the tuned exhaust expansion chamber of a two-stroke engine: a form\n"
      "takes eight engine figures, Compute derives the chamber, Show lists its\n"
      "diameters and lengths, and Save writes the parameter report. The form\n"
      "starts from the inputs of the last run; given a FILE, a report Save wrote,\n"
      "it starts from that report's inputs instead.\n"
      "\n"
      "Options:\n"
      "  -h, --help     show this help\n"
      "  -V, --version  show the version and the licence\n"
      "Qt's own options are taken too, e.g. -platform NAME, -display DISPLAY,\n"
      "-style NAME, -reverse; any other option, or a second FILE, is refused\n"
      "with status 2.\n"
      "Without a display to open it says so and ends with status 1.\n"
      "\n"
      "One copy runs per user and display: starting it again on the same display\n"
      "brings the running copy's window to the front.\n"
      "See also tubrix-calc(1) and tubrix-draw(1).\n";
}

BOOL CzelApp::InitInstance() {
  SHInitExtraControls();
  SetRegistryKey(u"Applications locales générées par AppWizard");
  RestoreKeptChoices();
  CzelDlg dlg(nullptr);
  CCommandLineInfo commandLine;
  ParseCommandLine(commandLine);
  if (commandLine.m_nShellCommand == CCommandLineInfo::FileOpen) {
    dlg.OpenAtStart(commandLine.m_strFileName);
  }
  const MainWindowReference mainWindow(*this, dlg);
  dlg.DoModal();
  return FALSE;
}
