// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calc/design_sweep.h"
#include "platform/framework.h"
#include "ui/patterns_dlg.h"

// The sweep chart's range (template 132): the input to sweep (one of the
// form's eight, by its label), from, to and step, and whether to open the
// chart once saved. OK reads them as tubrix-draw's --sweep does; what it
// would refuse is named in a message box and the dialog stays open.
class CSweepDlg : public CDialog {
  DECLARE_DYNAMIC(CSweepDlg)

 public:
  explicit CSweepDlg(CWnd* parent = nullptr);

  // After OK: the range read from the fields.
  const SweepRange& Range() const { return range_; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  DrawingChoices fields_;
  SweepRange range_;

  DECLARE_MESSAGE_MAP()
};
