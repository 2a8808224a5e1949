// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/form_fields.h"

#include "res/resource_ids.h"

const std::array<FormField, 8> kFormFields = {{
    {IDC_DISPLACEMENT, u"Displacement", "displacement", u"cm\u00b3, greater than 0"},
    {IDC_EXHAUST_DURATION, u"Exhaust duration", "exhaust-duration",
     u"degrees of crankshaft rotation, greater than 0"},
    {IDC_PORT_WIDTH, u"Exhaut port width", "port-width", u"mm, greater than 0"},
    {IDC_PORT_HEIGHT, u"Exhaust port height", "port-height", u"mm, greater than 0"},
    {IDC_EXHAUST_IN_CYLINDER, u"Exhaust in cylinder", "exhaust-in-cylinder",
     u"mm, from the piston face to the start of the header; any finite number"},
    {IDC_RPM, u"Engine RPM", "rpm", u"revolutions per minute, greater than 0"},
    {IDC_POWER, u"Desired power", "power", u"horsepower; any finite number"},
    {IDC_HORN_COEFFICIENT, u"Horn coefficient", "horn-coefficient",
     u"no unit: the exponent of the diffuser's horn law; any finite number"},
}};

const DesignInput& DesignInputOf(const FormField& input) { return *FindDesignInput(input.option); }
