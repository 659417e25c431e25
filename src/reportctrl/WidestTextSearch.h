#pragma once
// WidestTextSearch: which of many texts is the widest in a font, measuring only a few of them.
//
// Laying a text out costs microseconds, so measuring every cell of a column of thousands of rows
// would take a noticeable part of a second. Instead, each text made only of Latin characters
// (below U+0300, no control characters) gets an estimate first: the sum of its characters'
// advances, looked up in a table. Kerning and ligatures only bring characters closer, so the
// estimate is an upper bound of the laid-out width (within kEstimateSlack pixels of rounding).
// Only texts whose estimate could still beat the widest width measured so far are laid out,
// widest estimate first. Other texts (other scripts, combining marks, tabs) are laid out
// directly. The work is bounded: after kMaxLaidOut layouts of estimated texts, the rest count
// by their estimates.
//
// Threads: GUI thread only (QFontMetrics).

#include <QFont>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>

class WidestTextSearch {
public:
    // How far a laid-out width may exceed its estimate (rounding), in pixels.
    static constexpr double kEstimateSlack = 2.0;
    // The most estimated texts laid out in one search.
    static constexpr int kMaxLaidOut = 256;

    explicit WidestTextSearch(const QFont& font);

    const QFont& Font() const { return m_font; }

    struct Result {
        int index = -1; // the widest text's index, or -1 when every text is empty
        int width = 0;  // its width in pixels
    };
    // The widest of the texts textAt(0) .. textAt(count - 1).
    Result Widest(int count, const std::function<const QString&(int)>& textAt);

private:
    // Estimates count in 1/kUnitsPerPixel pixels, each advance rounded up.
    static constexpr int kUnitsPerPixel = 64;
    static constexpr int kTableSize = 0x300;

    // The estimate of `text` in units, or -1 when it has to be laid out to be known.
    std::int64_t Estimate(const QString& text) const;
    int LaidOutWidth(const QString& text) const;

    QFont m_font;
    std::array<std::int32_t, kTableSize> m_advances{}; // units; -1: lay the text out
};
