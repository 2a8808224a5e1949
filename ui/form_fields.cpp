// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/form_fields.h"

#include "res/resource_ids.h"

const std::array<FormField, 8> kFormFields = {{
    {IDC_DISPLACEMENT, u"Displacement", "displacement", u"cm\u00b3, greater than 0", u"cm\u00b3"},
    {IDC_EXHAUST_DURATION, u"Exhaust duration", "exhaust-duration",
     u"degrees of crankshaft rotation, greater than 0", u"degrees"},
    {IDC_PORT_WIDTH, u"Exhaut port width", "port-width", u"mm, greater than 0", u"mm"},
    {IDC_PORT_HEIGHT, u"Exhaust port height", "port-height", u"mm, greater than 0", u"mm"},
    {IDC_EXHAUST_IN_CYLINDER, u"Exhaust in cylinder", "exhaust-in-cylinder",
     u"mm, from the piston face to the start of the header; any finite number", u"mm"},
    {IDC_RPM, u"Engine RPM", "rpm", u"revolutions per minute, greater than 0", u"rpm"},
    {IDC_POWER, u"Desired power", "power", u"horsepower; any finite number", u"hp"},
    {IDC_HORN_COEFFICIENT, u"Horn coefficient", "horn-coefficient",
     u"no unit: the exponent of the diffuser's horn law; any finite number", u""},
}};

const DesignInput& DesignInputOf(const FormField& input) { return *FindDesignInput(input.option); }

std::u16string AccessibleFieldName(const FormField& field) {
  std::u16string name = field.label;
  if (field.unit != nullptr && *field.unit != u'\0') name += std::u16string(u" (") + field.unit + u")";
  return name;
}
