// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A count is either empty (never set) or a number; the "+" and "-" buttons
// work on the numeric value of whatever text a count box holds.
#include <QString>
#include <optional>

namespace morrowby {

using CountValue = std::optional<double>;

// Plain decimal text without leading blank, "." as the decimal separator
// whatever the locale; empty for an empty count.
QString countText(const CountValue& count);
QString numberText(double value);

// The decimal number at the start of the text (leading blanks skipped, an
// optional sign, digits, optionally "." and more digits), 0 when the text
// does not start with a number.
double numericValue(const QString& text);

// The whole text is a count as a day file holds it: optional "-", digits,
// optionally "." and digits. Empty text is the empty count.
std::optional<CountValue> parseCountField(QStringView field);

// No help desk counts a trillion mails a day: a count beyond this, either
// way, is refused where it enters (a day file, a press) and so never reaches
// a sum, which stays far inside 64 bits.
inline constexpr double CountLimit = 999999999999.0;
bool withinCountLimit(double value);

// Adds `value` to `sum` unless the sum would overflow; false then, with
// `sum` unchanged.
bool addCount(long long& sum, long long value);

// The value read as a whole number where a window sums counts.
long long wholeCount(const CountValue& count);

} // namespace morrowby
