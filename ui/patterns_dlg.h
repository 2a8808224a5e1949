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
  CString weldGap;
  CString maxSweep;
  CString bends;    // tubrix-draw's SECTION=ANGLE/SEGMENTS[@ROLL], by spaces or semicolons
  int seamAt = 0;   // an item of the seam list: inside, outside, top, bottom
  int paper = 0;  // an item of the paper list; the last is a custom size
  CString paperWidth;
  CString paperHeight;
  int unit = 0;  // 0 mm, 1 in
  int dxfEntities = 0;  // 0 polylines, 1 lines and arcs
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

// The run's pattern options from those a run before kept in the
// application's profile (each accepted Patterns dialog keeps them there),
// once the profile is named: the builder's sheet, seams, paper and cutter.
void RestoreKeptChoices();

// The pattern options (template 131): sheet thickness, seam allowance,
// weld gap, largest sweep of a piece, the bends (as tubrix-draw's --bend
// takes them, several apart by spaces or semicolons) and where their seams
// lie, paper (a known size or a custom one in mm), the unit of the
// figures, how a DXF holds its outlines, the cut outlines alone, and
// whether to open the file once saved. OK reads every field as tubrix-draw reads its option;
// the first that it would refuse is named in a message box in its words,
// and the dialog stays open with that field selected.
class CPatternsDlg : public CDialog {
  DECLARE_DYNAMIC(CPatternsDlg)

 public:
  // `design`: the computed design the patterns are of, which the bends
  // are checked against.
  explicit CPatternsDlg(const ChamberDesign& design, CWnd* parent = nullptr);

  // After OK: the options read from the fields.
  const DrawingOptions& Options() const { return options_; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  void SetToolTips();
  void OnPaperChange();
  void OnBendsChange();
  // The seams' place takes a choice only when there are bends.
  void EnableSeamPlace();
  // Reads every field into `options`; the first refusal, or nothing.
  BOOL ReadFields(DrawingOptions& options);
  // Custom width and height take input only for a custom paper.
  void EnableCustomSize();
  // Shows `problem` and selects field `id`; FALSE.
  BOOL Refuse(const std::string& problem, int id);

  ChamberDesign design_;
  DrawingChoices fields_;
  DrawingOptions options_;
  CComboBox paperList_;
  CComboBox unitList_;
  CComboBox seamList_;
  CComboBox dxfList_;

  DECLARE_MESSAGE_MAP()
};
