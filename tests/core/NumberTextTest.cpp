// Times as hh:mm:ss, by the rules of the three places that show them.

#include "QtPrinters.h"
#include "engine/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(HmsText, WholeSecondsWithinTheirLimit)
{
    constexpr auto T = HmsRounding::Truncate;
    constexpr auto N = HmsRounding::Nearest;
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const struct {
        double seconds;
        HmsRounding rounding;
        long long max;
        const char* text;
    } cases[] = {
        {3725.9, T, 359999, "01:02:05"}, // the progress window's and the file list's rule
        {3725.5, N, 359999, "01:02:06"}, // the command line's
        {0.4, N, 359999, "00:00:00"},        {59.99, T, 359999, "00:00:59"},
        {360000, T, 359999999, "100:00:00"}, // hours take more digits
        {1e9, N, 359999, "99:59:59"},        // at most the limit
        {kInf, T, 359999, "99:59:59"},       {-5, T, 359999, "00:00:00"},
        {kNaN, N, 359999, "00:00:00"},       {1e300, T, 9'000'000'000'000'000, "2500000000000:00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seconds << (c.rounding == T ? " truncated" : " rounded"));
        EXPECT_EQ(HmsText(c.seconds, c.rounding, c.max), QString::fromLatin1(c.text));
    }
}

} // namespace
