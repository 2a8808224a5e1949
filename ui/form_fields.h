// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string>

#include "calc/design_inputs.h"

// The form's eight inputs in the form's order, each with its edit, its
// label as the form shows it, the design input it holds, and the tip that
// gives its unit and what the computation accepts.
struct FormField {
  int id;
  const char16_t* label;
  const char* option;  // the design input's command-line spelling
  const char16_t* tip;
  const char16_t* unit;  // short, for the field's accessible name; empty for none
};

// The name a screen reader gives the field: its label and its unit,
// "Displacement (cm³)".
std::u16string AccessibleFieldName(const FormField& field);

extern const std::array<FormField, 8> kFormFields;

// The design input of a form input.
const DesignInput& DesignInputOf(const FormField& input);
