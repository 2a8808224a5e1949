// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/file_dialog.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#if defined(Q_OS_UNIX)
#include <pwd.h>
#endif

#include "platform/message_box.h"
#include "platform/qt_setup.h"
#include "platform/window_record.h"

namespace {

QString ToQString(const CString& text) { return QString::fromStdU16String(text); }

// "Text files (*.txt)|*.txt|All (*.*)|*.*||" → {"Text files (*.txt)", "All (*.*)"}.
QStringList NameFilters(const QString& filter) {
  QStringList filters;
  const QStringList parts = filter.split(u'|');
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QString description = parts[i].trimmed();
    const QString patterns = QString(parts[i + 1]).replace(u';', u' ').simplified();
    if (description.isEmpty() && patterns.isEmpty()) break;
    const QString suffix = QStringLiteral("(%1)").arg(patterns);
    filters << (description.endsWith(suffix)
                    ? description
                    : QStringLiteral("%1 %2").arg(description, suffix).trimmed());
  }
  return filters;
}

// The extension of a filter entry ("PDF (*.pdf)" → "pdf") when its pattern
// is one "*.ext", else empty.
QString FilterExtension(const QString& entry) {
  const qsizetype open = entry.lastIndexOf(u'(');
  if (open < 0 || !entry.endsWith(u')')) return {};
  const QString pattern = entry.mid(open + 1, entry.size() - open - 2);
  if (!pattern.startsWith(QStringLiteral("*.")) || pattern.contains(u' ') ||
      pattern.lastIndexOf(u'*') != 0) {
    return {};
  }
  return pattern.mid(2);
}

// A typed path with "~" or "~user" at its start as the desktop's own file
// dialogs and the shell read it: that user's home folder. Anything else, and
// a user who does not exist, stays as typed.
QString ExpandTilde(const QString& text) {
  if (!text.startsWith(u'~')) return text;
  const qsizetype slash = text.indexOf(u'/');
  const QString user = text.mid(1, slash < 0 ? -1 : slash - 1);
  const QString rest = slash < 0 ? QString() : text.mid(slash);
  if (user.isEmpty()) return QDir::homePath() + rest;
#if defined(Q_OS_UNIX)
  const QByteArray name = user.toLocal8Bit();
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwnam_r(name.constData(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
      found != nullptr && found->pw_dir != nullptr) {
    return QFile::decodeName(found->pw_dir) + rest;
  }
#endif
  return text;
}

// The file the user named in the name field, as typed. The dialog's own
// answer can differ: while a whole path is typed it selects the existing
// entries on the way and may hand back one of them, or the typed name in
// its current folder when the typed folder does not exist, so that a save
// would land somewhere the user never chose.
QString TypedPath(const QFileDialog& dialog, const QString& defaultSuffix) {
  const auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  if (field == nullptr || field->text().isEmpty() || field->text().contains(u'"')) return {};
  const QString text = ExpandTilde(field->text());
  QString path = QDir::isAbsolutePath(text) ? text : dialog.directory().absoluteFilePath(text);
  if (!defaultSuffix.isEmpty() && !QFileInfo(path).fileName().contains(u'.')) {
    path += u'.' + defaultSuffix;
  }
  return QDir::cleanPath(path);
}

// Qt sizes its file dialog for a desktop; on a handheld-sized screen its
// buttons would lie past the edge. Shrink it to the screen, down to what its
// layout can take.
void FitToScreen(QFileDialog& dialog) {
  const QScreen* screen = dialog.screen();
  if (screen == nullptr) return;
  const QSize room = screen->availableGeometry().size();
  dialog.resize(dialog.sizeHint().boundedTo(room).expandedTo(dialog.minimumSizeHint()));
}

// Keeps the name field's completion list away once a folder was opened,
// until the user types again, and whenever nothing completes the field.
class EmptyCompletionsHidden : public QObject {
 public:
  explicit EmptyCompletionsHidden(QFileDialog& dialog)
      : field_(dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
    if (field_ == nullptr || field_->completer() == nullptr) return;
    field_->completer()->popup()->installEventFilter(this);
    // The dialog's file model moves to each folder the dialog opens.
    if (auto* model = dialog.findChild<QFileSystemModel*>()) {
      QObject::connect(model, &QFileSystemModel::rootPathChanged, this, [this] {
        folderOpened_ = true;
        field_->completer()->popup()->hide();
      });
    }
    QObject::connect(field_, &QLineEdit::textEdited, this, [this] { folderOpened_ = false; });
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && field_ != nullptr && field_->completer() != nullptr &&
        (folderOpened_ || field_->text().isEmpty() ||
         field_->completer()->completionCount() == 0)) {
      auto* popup = qobject_cast<QWidget*>(watched);
      if (popup != nullptr) QMetaObject::invokeMethod(popup, &QWidget::hide, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QPointer<QLineEdit> field_;
  bool folderOpened_ = false;
};

// Qt's file dialog with a last say before it closes on a chosen name.
class CheckedFileDialog : public QFileDialog {
 public:
  CheckedFileDialog(QWidget* owner, std::function<bool()> nameTaken)
      : QFileDialog(owner), nameTaken_(std::move(nameTaken)) {}

  void done(int result) override {
    if (result == QDialog::Accepted && !selectedFiles().isEmpty() && !nameTaken_()) return;
    QFileDialog::done(result);
  }

 private:
  std::function<bool()> nameTaken_;
};

}  // namespace

CFileDialog::CFileDialog(BOOL openFileDialog, LPCTSTR defaultExtension, LPCTSTR fileName,
                         DWORD flags, LPCTSTR filter, CWnd* parent)
    : m_dwFlags(flags),
      open_(openFileDialog != FALSE),
      defaultExtension_(defaultExtension != nullptr ? defaultExtension : u""),
      fileName_(fileName != nullptr ? fileName : u""),
      filter_(filter != nullptr ? filter : u""),
      parent_(parent) {}

int CFileDialog::DoModal() {
  if (QApplication::instance() == nullptr) return IDCANCEL;
  PreventSettingsFiles();
  QWidget* owner = nullptr;
  if (parent_ != nullptr) {
    if (WindowRecord* record = LiveWindow(parent_->m_hWnd)) owner = record->widget;
  }
  if (owner == nullptr) owner = QApplication::activeModalWidget();
  if (owner == nullptr) owner = QApplication::activeWindow();

  const QStringList filters = NameFilters(ToQString(filter_));
  QFileDialog* shown = nullptr;
  CheckedFileDialog dialog(owner, [this, &shown, &filters] {
    const QFileDialog& d = *shown;
    const DWORD index = filters.size() > 1
                            ? static_cast<DWORD>(filters.indexOf(d.selectedNameFilter()) + 1)
                            : m_ofn.nFilterIndex;
    QString path = open_ ? QString() : TypedPath(d, d.defaultSuffix());
    if (path.isEmpty()) path = QFileInfo(d.selectedFiles().constFirst()).absoluteFilePath();
    return TakeName(path.toStdU16String(), index);
  });
  shown = &dialog;
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(open_ ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  dialog.setFileMode(open_ ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  // The question comes from TakeName, about the name as it will be saved
  // (Qt's own would ask about another one where a whole path was typed).
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  if (!filters.isEmpty()) dialog.setNameFilters(filters);
  const qsizetype firstFilter =
      std::clamp<qsizetype>(static_cast<qsizetype>(m_ofn.nFilterIndex) - 1, 0, filters.size() - 1);
  if (filters.size() > 1) dialog.selectNameFilter(filters[firstFilter]);
  QString extension = ToQString(defaultExtension_);
  if (extension.startsWith(u'.')) extension.remove(0, 1);
  dialog.setDefaultSuffix(extension);
  if (filters.size() > 1) {
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog, extension](const QString& entry) {
                       const QString chosen = FilterExtension(entry);
                       dialog.setDefaultSuffix(chosen.isEmpty() ? extension : chosen);
                     });
    const QString chosen = FilterExtension(filters[firstFilter]);
    if (!chosen.isEmpty()) dialog.setDefaultSuffix(chosen);
  }
  // A name with a folder opens in that folder, when it is still there.
  const QFileInfo initial(ToQString(fileName_));
  if (!fileName_.empty() && initial.fileName() != initial.filePath() && initial.dir().exists()) {
    dialog.setDirectory(initial.absolutePath());
  }
  dialog.selectFile(initial.fileName());
  // Enter on a typed folder's path opens that folder; Qt's completer then
  // leaves its list (empty, or the folder's entries) over the dialog's
  // lower part until Escape. It is not shown then.
  EmptyCompletionsHidden hideEmpty(dialog);
  dialog.setWindowModality(Qt::ApplicationModal);
  FitToScreen(dialog);

  pathName_.clear();
  const DWORD firstIndex = m_ofn.nFilterIndex;
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    pathName_.clear();
    m_ofn.nFilterIndex = firstIndex;
    return IDCANCEL;
  }
  return IDOK;
}

bool CFileDialog::TakeName(const CString& chosen, DWORD filterIndex) {
  m_ofn.nFilterIndex = filterIndex;
  pathName_ = chosen;
  const QString path = ToQString(chosen);
  if (!open_ && (m_dwFlags & OFN_OVERWRITEPROMPT) != 0 && QFileInfo::exists(path) &&
      !QFileInfo(path).isDir()) {
    const QString question = QStringLiteral("%1 already exists.\nDo you want to replace it?")
                                 .arg(QFileInfo(path).fileName());
    if (AfxMessageBox(question.toStdU16String().c_str(), MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
      return false;
  }
  return OnFileNameOK() == FALSE;
}

BOOL CFileDialog::OnFileNameOK() { return FALSE; }

CString CFileDialog::GetFileName() const {
  return QFileInfo(ToQString(pathName_)).fileName().toStdU16String();
}
