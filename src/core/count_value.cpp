// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/count_value.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace morrowby {

QString numberText(double value)
{
    // NaN and both infinities come out as "0" as well, so the text is a plain number whatever the
    // value.
    if (value == 0 || !std::isfinite(value))
        return QStringLiteral("0"); // also for -0
    // Below 1e15 a whole double converts to long long without loss, so 42.0 gives "42". The size
    // test also keeps the cast inside the range of long long.
    if (std::nearbyint(value) == value && std::fabs(value) < 1e15)
        return QString::number(static_cast<long long>(value));
    // 15 significant digits, as many as a double holds exactly; never with an
    // exponent, which the count boxes and the day file reader would not take
    // back ("1e+20" reads as 1).
    const QString text = QString::number(value, 'g', 15);
    // The 'g' format turns to an exponent for very small values too: 0.1 stays "0.1", but 0.00001
    // comes out as "1e-05" and goes on to the fixed form below.
    if (!text.contains(u'e'))
        return text;
    // Fixed notation needs 309 digits for the largest doubles and somewhat more than 320 decimals
    // for the smallest, so 400 characters hold any finite value with its sign.
    char digits[400];
    // to_chars ignores the locale and writes no ending null, so the length has to come from
    // done.ptr.
    const auto done = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed);
    return QString::fromLatin1(digits, done.ptr - digits);
}

QString countText(const CountValue& count)
{
    return count ? numberText(*count) : QString();
}

namespace {

// Scans sign, digits, "." digits from position i; returns the end of the
// number and whether any digit was seen.
qsizetype scanNumber(QStringView s, qsizetype i, bool& sawDigit)
{
    sawDigit = false;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+'))
        ++i;
    while (i < s.size() && s[i] >= u'0' && s[i] <= u'9') {
        ++i;
        sawDigit = true;
    }
    if (i < s.size() && s[i] == u'.') {
        // A second index tries the point, which is taken when a digit stands on either side: "5."
        // and ".5" are scanned whole, while for "." alone i stays put and sawDigit stays false.
        qsizetype j = i + 1;
        bool fraction = false;
        while (j < s.size() && s[j] >= u'0' && s[j] <= u'9') {
            ++j;
            fraction = true;
        }
        if (fraction || sawDigit) {
            i = j;
            sawDigit = sawDigit || fraction;
        }
    }
    return i;
}

double toDouble(QStringView s)
{
    bool ok = false;
    const double v = s.toDouble(&ok); // QStringView::toDouble uses the C locale
    return ok && std::isfinite(v) ? v : 0.0;
}

} // namespace

double numericValue(const QString& text)
{
    QStringView s(text);
    qsizetype i = 0;
    while (i < s.size() && (s[i] == u' ' || s[i] == u'\t'))
        ++i;
    bool sawDigit = false;
    const qsizetype end = scanNumber(s, i, sawDigit);
    if (!sawDigit)
        return 0.0;
    // What follows the number is dropped: "12.5abc" gives 12.5 and "1e20" gives 1.
    QString number = s.mid(i, end - i).toString();
    if (number.endsWith(u'.'))
        number.chop(1);
    if (number.startsWith(u'+'))
        number.remove(0, 1);
    return toDouble(number);
}

// The outer optional says whether the field is valid, the inner one whether a count was set:
// nullopt is a bad field, an engaged CountValue{} an empty count.
std::optional<CountValue> parseCountField(QStringView field)
{
    if (field.isEmpty())
        return CountValue{};
    if (field[0] == u'+')
        return std::nullopt;
    bool sawDigit = false;
    const qsizetype end = scanNumber(field, 0, sawDigit);
    // scanNumber is looser than the day file, so "5.", ".5" and "-.5" are refused here, as is
    // anything left after the number, such as "12a" or "12 ".
    if (!sawDigit || end != field.size() || field.endsWith(u'.') || field.startsWith(u'.') || field.startsWith(u"-."))
        return std::nullopt;
    bool ok = false;
    const double v = field.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return CountValue{v};
}

bool withinCountLimit(double value)
{
    return std::fabs(value) <= CountLimit;
}

bool addCount(long long& sum, long long value)
{
    long long result = 0;
    // The builtin stores its result even on overflow, so it goes to a local and sum keeps its old
    // value.
    if (__builtin_add_overflow(sum, value, &result))
        return false;
    sum = result;
    return true;
}

long long wholeCount(const CountValue& count)
{
    if (!count)
        return 0;
    const double v = std::nearbyint(*count);
    // Casting a double outside the range of long long is undefined. 9.2e18 lies just under the
    // maximum of about 9.223e18, so larger values are clamped before the cast.
    if (v >= 9.2e18)
        return std::numeric_limits<long long>::max();
    if (v <= -9.2e18)
        return std::numeric_limits<long long>::min();
    return static_cast<long long>(v);
}

} // namespace morrowby
