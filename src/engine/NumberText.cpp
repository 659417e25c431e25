/*
 * Reads the integer at the start of a text and writes numbers as fixed decimals or hh:mm:ss, never
 * through the locale. Each function stands alone and keeps no state.
 */
#include "engine/NumberText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>

namespace {

// Only the six characters that C's isspace accepts in the C locale; other Unicode spaces end the
// skip.
bool IsCSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

} // namespace

std::optional<int> ParseLeadingInt(QStringView text)
{
    // Capping the magnitude at INT_MAX + 1 keeps "-2147483648" exact and stops long digit runs
    // from overflowing: each step stays below 21474836490.
    constexpr std::int64_t kMagnitudeLimit = std::int64_t(INT_MAX) + 1;
    qsizetype i = 0;
    while (i < text.size() && IsCSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    const qsizetype firstDigit = i;
    std::int64_t magnitude = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        magnitude = std::min(magnitude * 10 + (text[i].unicode() - u'0'), kMagnitudeLimit);
    if (i == firstDigit)
        return std::nullopt;
    const std::int64_t value = negative ? -magnitude : magnitude;
    // Only the positive cap can exceed int: "2147483648" clamps to INT_MAX.
    return int(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

QString FixedText(double value, int decimals)
{
    // Room for a double's longest fixed expansion: 309 integer digits, the point and 1074
    // decimals.
    std::array<char, 1536> buffer;
    const std::to_chars_result result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                                      std::chars_format::fixed, std::clamp(decimals, 0, 1074));
    if (result.ec != std::errc())
        return {};
    return QString::fromLatin1(buffer.data(), result.ptr - buffer.data());
}

QString HmsText(double seconds, HmsRounding rounding, long long maxSeconds)
{
    const double whole = rounding == HmsRounding::Nearest ? std::round(seconds) : std::trunc(seconds);
    long long s = 0;
    // Infinity takes this branch. For example, 3725.6 rounded to nearest gives 3726, which prints
    // as "01:02:06".
    if (whole >= double(maxSeconds))
        s = maxSeconds;
    else if (whole > 0) // false for NaN
        s = static_cast<long long>(whole);
    return QString::asprintf("%02lld:%02lld:%02lld", s / 3600, s % 3600 / 60, s % 60);
}
