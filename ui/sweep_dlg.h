// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calc/design_sweep.h"
#include "platform/framework.h"
#include "ui/patterns_dlg.h"

// The sweep chart's range (template 132): the input to sweep (one of the
// form's eight, by its label), from, to and step, each with the input's
// unit beside it, and whether to open the chart once saved. The range
// starts around the design's own value of the input (DefaultSweepRange),
// and again whenever another input is chosen, until a range is taken with
// OK: from then on the run's dialogs start from that. OK reads the fields
// as tubrix-draw's --sweep does; what it would refuse, and a range whose
// values mostly lie outside the model's domain (MostlyOutsideDomain), is
// named in a message box and the dialog stays open.
class CSweepDlg : public CDialog {
  DECLARE_DYNAMIC(CSweepDlg)

 public:
  explicit CSweepDlg(const ChamberDesign& design, CWnd* parent = nullptr);

  // After OK: the range read from the fields.
  const SweepRange& Range() const { return range_; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  // The chosen input's unit beside the three fields; with `range`, its
  // default range in them too.
  void ShowInput(bool range);
  void OnInputChange();

  ChamberDesign design_;
  DrawingChoices fields_;
  SweepRange range_;

  DECLARE_MESSAGE_MAP()
};
