// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dialog_controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>
#include <variant>

#include "platform/dialog_edit.h"
#include "platform/image_records.h"
#include "platform/window_functions.h"

namespace {

WORD ClassOrdinal(const ResourceModule::Key& windowClass) {
  if (const auto* ordinal = std::get_if<std::uint16_t>(&windowClass)) return *ordinal;
  const QString name = QString::fromStdU16String(std::get<std::u16string>(windowClass));
  static const std::pair<const char*, WORD> kNames[] = {{"Button", kButtonClass},
                                                        {"Edit", kEditClass},
                                                        {"Static", kStaticClass},
                                                        {"ListBox", kListBoxClass},
                                                        {"ComboBox", kComboBoxClass}};
  for (const auto& [known, ordinal] : kNames) {
    if (name.compare(QLatin1String(known), Qt::CaseInsensitive) == 0) return ordinal;
  }
  return 0;
}

// Template texts may break lines with "\r\n" or "\n"; Qt wants "\n".
QString ItemText(const DialogItemTemplate& item) {
  const auto* text = std::get_if<std::u16string>(&item.text);
  if (text == nullptr) return {};
  return QString::fromStdU16String(*text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QWidget* CreateButton(WindowRecord& record, WindowRecord& dialog, const DialogItemTemplate& item) {
  const DWORD kind = item.style & BS_TYPEMASK;
  if (kind == BS_GROUPBOX) {
    record.kind = WindowKind::GroupBox;
    auto* box = new QGroupBox(ItemText(item), dialog.widget);
    // Like the real group box, it is only a frame: clicks go through it to
    // the controls it surrounds, and it lies beneath them.
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
  }
  if (kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX) {
    record.kind = WindowKind::CheckBox;
    auto* box = new QCheckBox(ItemText(item), dialog.widget);
    WindowRecord* self = &record;
    QObject::connect(box, &QCheckBox::clicked, box, [self, box, kind] {
      // A plain check box leaves its state to the dialog: the click only
      // reports.
      if (kind == BS_CHECKBOX) box->setChecked(!box->isChecked());
      NotifyParent(self, BN_CLICKED);
    });
    return box;
  }
  record.kind = WindowKind::PushButton;
  auto* button = new QPushButton(ItemText(item), dialog.widget);
  // Only the template makes a default button. Qt's auto-default would make
  // every push button that once had the focus the dialog's default, and
  // Enter in an edit would then press it.
  button->setAutoDefault(false);
  button->setDefault(kind == BS_DEFPUSHBUTTON);
  WindowRecord* self = &record;
  QObject::connect(button, &QPushButton::clicked, button,
                   [self] { NotifyParent(self, BN_CLICKED); });
  return button;
}

QWidget* CreateEdit(WindowRecord& record, WindowRecord& dialog, const DialogItemTemplate& item) {
  record.kind = WindowKind::Edit;
  auto* edit = new DialogEdit(ItemText(item), dialog.widget);
  Qt::Alignment alignment = Qt::AlignLeft;
  if ((item.style & ES_RIGHT) != 0)
    alignment = Qt::AlignRight;
  else if ((item.style & ES_CENTER) != 0)
    alignment = Qt::AlignHCenter;
  edit->setAlignment(alignment | Qt::AlignVCenter);
  edit->setReadOnly((item.style & ES_READONLY) != 0);
  edit->setFrame((item.style & WS_BORDER) != 0);
  if ((item.style & ES_PASSWORD) != 0) edit->setEchoMode(QLineEdit::Password);
  edit->UpdateOverflowTip();
  // The real edit is tighter than Qt's; its text must fit a 12-unit row.
  edit->setTextMargins(0, 0, 0, 0);
  edit->setContentsMargins(0, 0, 0, 0);
  WindowRecord* self = &record;
  QObject::connect(edit, &QLineEdit::textChanged, edit, [self, edit] {
    edit->UpdateOverflowTip();
    if (!self->settingText) NotifyParent(self, EN_CHANGE);
  });
  return edit;
}

QWidget* CreateStatic(WindowRecord& record, WindowRecord& dialog, const DialogItemTemplate& item,
                      const ResourceModule& module) {
  record.kind = WindowKind::Static;
  auto* label = new QLabel(dialog.widget);
  label->setTextFormat(Qt::PlainText);
  label->setFocusPolicy(Qt::NoFocus);
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  label->setMargin(0);
  const DWORD kind = item.style & SS_TYPEMASK;
  const auto* picture = std::get_if<std::uint16_t>(&item.text);
  if (kind == SS_ICON || kind == SS_BITMAP) {
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (picture != nullptr && kind == SS_ICON) {
      record.icon = LoadIcon(&module, MAKEINTRESOURCE(*picture));
      if (record.icon != nullptr) label->setPixmap(LiveIcon(record.icon)->ToPixmap(32));
    } else if (picture != nullptr) {
      record.bitmap = LoadBitmap(&module, MAKEINTRESOURCE(*picture));
      if (record.bitmap != nullptr)
        label->setPixmap(QPixmap::fromImage(LiveBitmap(record.bitmap)->image));
    }
    record.ownsPicture = true;
    return label;
  }
  Qt::Alignment alignment = Qt::AlignLeft;
  if (kind == SS_CENTER)
    alignment = Qt::AlignHCenter;
  else if (kind == SS_RIGHT)
    alignment = Qt::AlignRight;
  label->setAlignment(alignment | Qt::AlignTop);
  label->setWordWrap(kind != SS_LEFTNOWORDWRAP);
  label->setText(ItemText(item));
  return label;
}

QWidget* CreateWidget(WindowRecord& record, WindowRecord& dialog, const DialogItemTemplate& item,
                      const ResourceModule& module) {
  switch (ClassOrdinal(item.windowClass)) {
    case kButtonClass:
      return CreateButton(record, dialog, item);
    case kEditClass:
      return CreateEdit(record, dialog, item);
    case kStaticClass:
      return CreateStatic(record, dialog, item, module);
    case kListBoxClass:
      record.kind = WindowKind::ListBox;
      return new QListWidget(dialog.widget);
    case kComboBoxClass: {
      record.kind = WindowKind::ComboBox;
      auto* combo = new QComboBox(dialog.widget);
      // Only a choice of the user's reports, as CBN_SELCHANGE; CB_SETCURSEL
      // does not.
      WindowRecord* self = &record;
      QObject::connect(combo, &QComboBox::activated, combo,
                       [self] { NotifyParent(self, CBN_SELCHANGE); });
      return combo;
    }
    default:
      record.kind = WindowKind::Other;
      return new QWidget(dialog.widget);
  }
}

void ApplyCommonStyles(QWidget* widget, const WindowRecord& record, DWORD style) {
  const bool takesFocus = record.kind == WindowKind::PushButton ||
                          record.kind == WindowKind::CheckBox ||
                          record.kind == WindowKind::Edit || record.kind == WindowKind::ListBox ||
                          record.kind == WindowKind::ComboBox;
  if (!takesFocus)
    widget->setFocusPolicy(Qt::NoFocus);
  else
    widget->setFocusPolicy((style & WS_TABSTOP) != 0 ? Qt::StrongFocus : Qt::ClickFocus);
  widget->setEnabled((style & WS_DISABLED) == 0);
  widget->setVisible((style & WS_VISIBLE) != 0);
}

}  // namespace

int ShownHeight(const WindowRecord& control, int height) {
  if (control.kind != WindowKind::ComboBox || control.widget == nullptr) return height;
  return std::min(height, control.widget->sizeHint().height());
}

std::unique_ptr<WindowRecord> CreateControl(WindowRecord& dialog, const DialogItemTemplate& item,
                                            const ResourceModule& module) {
  auto record = std::make_unique<WindowRecord>(WindowKind::Other, item.id, item.style);
  record->parent = &dialog;
  QWidget* widget = CreateWidget(*record, dialog, item, module);
  record->widget = widget;
  RECT rect{item.x, item.y, item.x + item.cx, item.y + item.cy};
  MapDialogRect(&dialog, &rect);
  widget->setGeometry(rect.left, rect.top, rect.right - rect.left,
                      ShownHeight(*record, rect.bottom - rect.top));
  ApplyCommonStyles(widget, *record, item.style);
  if (record->kind == WindowKind::GroupBox) widget->lower();
  return record;
}

void LinkLabels(WindowRecord& dialog) {
  const auto& children = dialog.children;
  for (std::size_t i = 0; i < children.size(); ++i) {
    WindowRecord& control = *children[i];
    auto* label = qobject_cast<QLabel*>(control.widget.data());
    if (control.kind != WindowKind::Static || label == nullptr || label->text().isEmpty()) continue;
    if ((control.style & SS_NOPREFIX) != 0) continue;
    WindowRecord* field = i + 1 < children.size() ? children[i + 1].get() : nullptr;
    if (field != nullptr && field->widget != nullptr &&
        (field->kind == WindowKind::Edit || field->kind == WindowKind::ComboBox ||
         field->kind == WindowKind::ListBox)) {
      label->setBuddy(field->widget);
    } else if (label->text().contains(u'&')) {
      QString shown;
      const QString text = label->text();
      for (qsizetype c = 0; c < text.size(); ++c) {
        if (text[c] == u'&' && c + 1 < text.size()) ++c;
        shown += text[c];
      }
      label->setText(shown);
    }
  }
}
