/*
 * Finds the widest of many texts in one font by ranking cheap width estimates and laying out only
 * the most promising texts. The constructor fills the advance table once, and Estimate sums that
 * table for each text. Widest puts the estimates in a max-heap and pops them largest first, laying
 * each popped text out. It stops once no estimate left, plus slack, can beat the best measured
 * width, or once the layout budget is spent.
 */
#include "WidestTextSearch.h"

#include <QFontMetrics>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

WidestTextSearch::WidestTextSearch(const QFont& font) : m_font(font)
{
    const QFontMetricsF metrics(font);
    for (int c = 0; c < kTableSize; ++c) {
        // Control characters (a tab, for one) are laid out otherwise than on their own.
        const bool control = c < 0x20 || (c >= 0x7F && c < 0xA0);
        // Each advance is rounded up to whole units, so rounding never makes an estimate fall
        // short; -1 marks characters whose width needs a real layout.
        m_advances[std::size_t(c)] =
            control ? -1 : std::int32_t(std::ceil(metrics.horizontalAdvance(QChar(c)) * kUnitsPerPixel));
    }
}

std::int64_t WidestTextSearch::Estimate(const QString& text) const
{
    std::int64_t sum = 0;
    const char16_t* const units = reinterpret_cast<const char16_t*>(text.utf16());
    for (qsizetype i = 0, size = text.size(); i < size; ++i) {
        const char16_t unit = units[i];
        if (unit >= kTableSize || m_advances[unit] < 0)
            return -1;
        // Example: advances of 6.5 and 7.2 pixels are stored as 416 and 461 units, so a text of
        // those two characters sums to 877 units, about 13.70 pixels.
        sum += m_advances[unit];
    }
    return sum;
}

int WidestTextSearch::LaidOutWidth(const QString& text) const
{
    return QFontMetrics(m_font).horizontalAdvance(text);
}

WidestTextSearch::Result WidestTextSearch::Widest(int count, const std::function<const QString&(int)>& textAt)
{
    Result best;
    const auto offer = [&best](int index, int width) {
        if (best.index < 0 || width > best.width)
            best = {index, width};
    };
    std::vector<std::pair<std::int64_t, int>> estimated; // (estimate in units, index), as a max-heap
    estimated.reserve(std::size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        const QString& text = textAt(i);
        if (text.isEmpty())
            continue;
        const std::int64_t estimate = Estimate(text);
        if (estimate < 0)
            offer(i, LaidOutWidth(text));
        else
            estimated.emplace_back(estimate, i);
    }
    std::make_heap(estimated.begin(), estimated.end());
    int laidOut = 0;
    while (!estimated.empty()) {
        const auto [estimate, index] = estimated.front();
        // Example: with a best width of 20 pixels, a top estimate of 17.9 pixels ends the loop
        // (17.9 + 2 <= 20). The heap top is the largest estimate left, so every later one is
        // smaller still.
        const double pixels = double(estimate) / kUnitsPerPixel;
        // No text left can be wider than the widest one found.
        if (best.index >= 0 && pixels + kEstimateSlack <= best.width)
            break;
        // With the budget spent, the top estimate stands in for all texts still in the heap, since
        // it is an upper bound for each of them.
        if (laidOut == kMaxLaidOut) {
            offer(index, int(std::ceil(pixels)));
            break;
        }
        std::pop_heap(estimated.begin(), estimated.end());
        estimated.pop_back();
        offer(index, LaidOutWidth(textAt(index)));
        ++laidOut;
    }
    return best;
}
