// Numbers taken from texts (text boxes, settings, configuration attributes)
// and written into them.
#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>

namespace mj {

// The text's leading number: optional sign, digits, a decimal point and an
// exponent, blanks and tabs skipped anywhere in it; 0 when the text does not
// begin with a number. Never infinite or NaN (a huge value saturates).
double NumericValue(QStringView text);

// A fraction stored into an integer: the nearest whole number, halves to
// the even one, clamped to the 32-bit range.
std::int32_t RoundHalfEven32(double v);

// Plain decimal digits, a leading minus sign when negative.
QString NumberText(std::int64_t v);

}  // namespace mj
