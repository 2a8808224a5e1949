// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "platform/cmd_target.h"
#include "platform/win_types.h"

class CWnd;

// What the command line asks the program to do, as
// CWinApp::ParseCommandLine reads it.
class CCommandLineInfo {
 public:
  enum ShellCommand { FileNew, FileOpen };
  ShellCommand m_nShellCommand = FileNew;
  CString m_strFileName;  // for FileOpen: the file named on the command line
};

// The application object. Exactly one exists, normally a static object of
// the program; constructing it makes it the current application
// (AfxGetApp). The program's main() hands control to AfxWinMain.
class CWinApp : public CCmdTarget {
  DECLARE_DYNAMIC(CWinApp)

 public:
  // A null name lets the framework use the executable's file name without
  // folder and extension.
  explicit CWinApp(LPCTSTR appName = nullptr);
  ~CWinApp() override;

  // Called once by AfxWinMain after the framework is set up. Returning
  // FALSE ends the program without an event loop of its own.
  virtual BOOL InitInstance();
  // Called as the program ends; its result is the exit code.
  virtual int ExitInstance();

  // Fills `info` from the program's command line: FileOpen with the file
  // it names (its one argument that is no option), else FileNew.
  void ParseCommandLine(CCommandLineInfo& info);

  // Icon group `id` of the application's resources; null when missing.
  HICON LoadIcon(UINT id) const;

  // Records the key (and the application name as profile name), which
  // turns the application's profile on.
  void SetRegistryKey(LPCTSTR key);

  // The application's profile: small texts the program keeps between runs,
  // each an entry of a section. Once SetRegistryKey has been called they
  // live in the user's configuration folder ($XDG_CONFIG_HOME, else
  // ~/.config), in the INI file PROFILE/PROFILE.ini (PROFILE the profile
  // name); before it, nothing is read or stored. GetProfileString gives
  // `defaultValue` (an empty text when null) for an entry that is not
  // there or a profile that cannot be read. WriteProfileString stores the
  // value (a null value removes the entry), replacing the file whole, so
  // that an interrupted write leaves the old one; it returns FALSE when the
  // file could not be written. No other settings are ever stored.
  CString GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR defaultValue = nullptr);
  BOOL WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR value);

  // What the desktop and the command line learn of the program; the
  // application object's constructor fills it in. Empty texts are left
  // out.
  struct ProgramInfo {
    std::string organisation;     // who makes it
    std::string desktopFileName;  // its desktop entry, without ".desktop"
    std::string version;          // e.g. "1.0.0.1"
    std::string versionNotice;    // lines --version prints after "NAME VERSION"
    std::string help;             // what --help prints after its usage line
  } m_programInfo;

  CWnd* m_pMainWnd = nullptr;
  LPCTSTR m_pszAppName = nullptr;
  LPCTSTR m_pszRegistryKey = nullptr;
  LPCTSTR m_pszProfileName = nullptr;

  DECLARE_MESSAGE_MAP()

 private:
  friend int AfxWinMain(int argc, char** argv);
  std::u16string appName_;
  std::u16string registryKey_;
  std::u16string profileName_;
};

// The current application object, or null.
CWinApp* AfxGetApp();
// The application's name: the application object's, or else the
// executable's file name without folder and extension.
LPCTSTR AfxGetAppName();

// The framework's entry; main() returns its result. First the command line:
// --help and --version answer on standard output and return 0, and an
// unknown option starting with "--" (not one of Qt's) is a usage error on
// standard error, returning 2; none of this needs a display. Then it sets
// up the Qt application, the application name and the program's
// organisation, version and desktop entry, and lets only one copy run per
// user and display: a second start on the same display asks the first to
// come to the front, says so on standard error and returns 0. Then it calls
// InitInstance of the application object. When that returns FALSE the
// program ends without an event loop; otherwise the event loop runs until
// the last window closes.
int AfxWinMain(int argc, char** argv);
