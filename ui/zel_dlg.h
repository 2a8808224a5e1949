// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The input form, the program's main window.
//
// How data flows: the form owns the one ChamberDesign record. Every change
// of an input edit (typed, or written by DisplayInputs) arrives as EN_CHANGE
// and stores ParseFieldText of that edit into its field at once. Compute
// checks the inputs (FormInputsProblem, naming them by the form's labels),
// runs ComputeChamber on the record, enables Show and writes the inputs
// back with FormatValue. Show
// copies the dimensions into a COutputDlg; leaving it with OK enables Save.
// Before that, the first Show of a computation whose results lie outside
// the range the model was made for (FindDesignProblems) says so in a
// message box that lists the findings.
// Save hands the record and a path from the file dialog to
// WriteParameterReport. A size change lays the controls out again from
// template 102 or 103 (ApplyTemplateLayout).
//
// Command states, by the enabled buttons: Fresh (neither Show nor Save),
// Computed (Show), Saveable (Show and Save). Once an input differs from the
// value the last computation used, or its text is not wholly a number, the
// results no longer belong to the inputs: Show and Save are disabled until
// the next Compute (or until the inputs are back at those values), so that
// no report pairs new inputs with old dimensions. Compute leaves each input
// at the value it computed with (a figure whose two-decimal text would read
// back as another number is shown in full). Results that differ from those
// last confirmed with OK in the results dialog need OK again before Save.
//
// Compute first refuses a text that is not wholly a number ("12,5") in the
// command-line tools' words, naming the first such input in screen order
// and selecting its text. The form opens with the focus in the first input.

#include <array>
#include <cstdint>
#include <optional>

#include "calc/chamber_design.h"
#include "platform/framework.h"

class CzelDlg : public CDialog {
 public:
  // Creates no window: the edits are empty until OnInitDialog runs. The
  // record starts from its defaults, not computed.
  explicit CzelDlg(CWnd* parent = nullptr);

  // The design record as the form holds it now.
  const ChamberDesign& Record() const { return record_; }

  // A report to open (OpenReport) once the form is up, after the inputs of
  // the last run are back.
  void OpenAtStart(const CString& path) { openAtStart_ = path; }
  // Opens a report that Save wrote: its eight inputs replace the form's, as
  // if typed (ReadParameterReport), to be computed anew. A file that cannot
  // be read, or is not such a report, is refused in a message that names
  // the file and what is wrong with it (the line), the form unchanged.
  void OpenReport(const CString& path);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  // Both end the form as the framework does, keeping the inputs first.
  void OnOK() override;
  void OnCancel() override;

 private:
  // Gives each input edit its accessible name (label and unit) and label.
  void NameFieldsForScreenReaders();
  // The inputs as typed, kept in the application's profile (section
  // "Design", each entry named as its command-line option) whenever the
  // form computes or closes, and written back into the edits when it
  // opens, so that the next run starts from them.
  void RememberInputs();
  void RestoreInputs();
  CString openAtStart_;
  // The number the edit's whole text is (ReadFieldNumber); for a text that
  // is not one, the number at its start (0 for none).
  static double ParseFieldText(const CEdit& edit);
  // Writes the eight inputs, in record order, into their edits with
  // FormatValue, or in full where that would read back as another number;
  // each write stores its own read-back through EN_CHANGE.
  void DisplayInputs();
  // Stores the edit's number into its field, and disables Show and Save
  // while the inputs differ from those the last computation used.
  void StoreInput(const CEdit& edit, double& field);
  // The record's eight inputs, in record order.
  std::array<double, 8> InputsUsed() const;
  // Whether every input's text is wholly a number.
  bool AllTextsAreNumbers() const;
  // The sixteen figures the results dialog shows (D0..D7, L01..L67, LT),
  // by their bits.
  std::array<std::uint64_t, 16> ShownFigures() const;
  // Enables Show and Save as the state of the results says.
  void UpdateCommands();
  // False, after the message, when an edit's text is not wholly a number.
  bool CheckFieldTexts();

  void OnSize(UINT type, int cx, int cy);
  void OnAbout();
  void OnCompute();
  void OnShow();
  void OnSave();
  void OnChangeDisplacement();
  void OnChangeExhaustDuration();
  void OnChangePortWidth();
  void OnChangePortHeight();
  void OnChangeExhaustInCylinder();
  void OnChangeRpm();
  void OnChangePower();
  void OnChangeHornCoefficient();

  HICON formIcon;
  CEdit rpmEdit;
  CEdit powerEdit;
  CEdit exhaustInCylinderEdit;
  CEdit portWidthEdit;
  CEdit portHeightEdit;
  CEdit exhaustDurationEdit;
  CEdit displacementEdit;
  CEdit hornCoefficientEdit;
  ChamberDesign record_;

  // The inputs the last computation used, as its redisplay left them.
  std::array<double, 8> inputsUsed_{};
  // The figures last shown and confirmed with OK.
  std::optional<std::array<std::uint64_t, 16>> confirmed_;
  // Where the last Save went in this run; the file dialog opens there.
  CString lastSavePath_;
  bool stale_ = false;         // an input differs from inputsUsed_, or is no number
  bool saveable_ = false;      // the results were left with OK
  bool redisplaying_ = false;  // Compute writes the inputs back
  bool outsideRangeShown_ = false;  // Show said the results lie outside the model's range

  DECLARE_MESSAGE_MAP()
};
