#pragma once
// ReportTips: the usage tips painted into the empty report list. One of ten tips shows at a time;
// which one depends on the clock at paint time alone (a six-second slot each, all ten within a
// minute), so the tip changes when the list happens to be repainted, never on a timer.
//
// Threads: GUI thread only (painting).

#include <QString>

#include <chrono>
#include <functional>

class QFont;
class QPainter;
class QRect;

namespace ReportTips {

inline constexpr int kTipCount = 10;
inline constexpr std::chrono::milliseconds kTipSlot{6000};

// The milliseconds since an arbitrary fixed start (a monotonic clock); tests put in their own.
using Clock = std::function<std::chrono::milliseconds()>;
std::chrono::milliseconds MonotonicNow();

// The tip current at `now`: (now / six seconds) mod ten.
int TipIndexAt(std::chrono::milliseconds now);
// Tip `index` (0..9); an empty text for another index.
QString TipText(int index);
// "Trebuchet MS" at 15.6 points where installed, else the system's sans serif at that size.
QFont TipFont();

// Paints tip `index` into `area` (the list's viewport, below its header): centred across the
// area, word-wrapped to its width, starting one line above the middle, blue on white.
void PaintTip(QPainter& painter, const QRect& area, int index);

} // namespace ReportTips
