// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "draw/drawing_request.h"
#include "platform/framework.h"

// What the pattern dialog and the sweep dialog start from: their fields as
// last accepted in this run (tubrix-draw's defaults first), and the choices
// of the save that followed.
struct DrawingChoices {
  CString sheetThickness;
  CString seamAllowance;
  CString maxSweep;
  int paper = 0;  // an item of the paper list; the last is a custom size
  CString paperWidth;
  CString paperHeight;
  int unit = 0;  // 0 mm, 1 in
  int cutOnly = BST_UNCHECKED;
  int openWhenSaved = BST_UNCHECKED;
  DWORD patternFileType = 1;  // the save dialog's type, from 1
  DWORD cutFileType = 1;      // the same with the cut outlines alone
  int sweepInput = 0;         // an input of the form, in its order
  CString sweepFrom;
  CString sweepTo;
  CString sweepStep;
  DWORD sweepFileType = 1;
};

// The choices of this run; the program starts from the defaults.
DrawingChoices& RunChoices();

// The pattern options (template 131): sheet thickness, seam allowance,
// largest sweep of a piece, paper (a known size or a custom one in mm),
// the unit of the figures, the cut outlines alone, and whether to open the
// file once saved. OK reads every field as tubrix-draw reads its option;
// the first that it would refuse is named in a message box in its words,
// and the dialog stays open with that field selected.
class CPatternsDlg : public CDialog {
  DECLARE_DYNAMIC(CPatternsDlg)

 public:
  explicit CPatternsDlg(CWnd* parent = nullptr);

  // After OK: the options read from the fields.
  const DrawingOptions& Options() const { return options_; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  void OnPaperChange();
  // Custom width and height take input only for a custom paper.
  void EnableCustomSize();
  // Shows `problem` and selects field `id`; FALSE.
  BOOL Refuse(const std::string& problem, int id);

  DrawingChoices fields_;
  DrawingOptions options_;
  CComboBox paperList_;
  CComboBox unitList_;

  DECLARE_MESSAGE_MAP()
};
