/*
 * Paints a rotating usage tip into the empty report list. The tip is chosen by dividing a
 * monotonic clock into six-second slots. TipIndexAt turns a time into an index, TipText looks up
 * the translated text, and PaintTip draws it in TipFont with the fixed colours, restoring the
 * painter's state afterwards.
 */
#include "ReportTips.h"

#include "platform/WinColor.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QRect>
#include <QStringList>

namespace ReportTips {

namespace {

constexpr std::uint32_t kTipTextColour = 0xFF6A6A; // 0x00BBGGRR: blue
constexpr std::uint32_t kTipBackColour = 0xFFFFFF;
constexpr qreal kTipPointSize = 15.6;

QStringList Tips()
{
    // The order of the list fixes each tip's index, and its ten entries must stay in line with
    // kTipCount.
    return {
        QCoreApplication::translate("ReportTips", "Drag & Drop files and folders here"),
        QCoreApplication::translate("ReportTips", "Add files by clicking the \"Add Files\" toolbar button"),
        QCoreApplication::translate("ReportTips", "Add folder by clicking the \"Add Folder\" toolbar button"),
        QCoreApplication::translate("ReportTips", "Add subfolders by clicking the \"Add SubFolders\" toolbar button"),
        QCoreApplication::translate(
            "ReportTips",
            "When you select one folder of the left folder tree, press the CTRL key at the same time, the "
            "soft will search and add all audio files in the subfolders"),
        QCoreApplication::translate(
            "ReportTips",
            "When you select one folder of the left folder tree, press the SHIFT key at the same time, the "
            "soft will NOT clear the existing file list"),
        QCoreApplication::translate(
            "ReportTips", "You can drag & drop files in the file list to your file manager to copy these files"),
        QCoreApplication::translate(
            "ReportTips",
            "Right click items in the file list and click the floating popup menu to perform various file "
            "operations"),
        QCoreApplication::translate("ReportTips", "Click the column header to sort the file list"),
        QCoreApplication::translate(
            "ReportTips", "Right click the column header and click the floating popup menu to show/hide columns"),
    };
}

} // namespace

std::chrono::milliseconds MonotonicNow()
{
    // steady_clock is not moved by changes to the wall clock, so the rotation never jumps back.
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

int TipIndexAt(std::chrono::milliseconds now)
{
    // Example: 125000 ms is slot 20, which gives index 0. -7000 ms is slot -1, which remainder -1
    // turns into index 9.
    const auto slot = now.count() / kTipSlot.count();
    const auto index = slot % kTipCount;
    return int(index < 0 ? index + kTipCount : index);
}

QString TipText(int index)
{
    // An index out of range gives an empty text, which makes PaintTip draw nothing.
    return index >= 0 && index < Tips().size() ? Tips().at(index) : QString();
}

QFont TipFont()
{
    QFont font;
    // The families are tried in order, so an unknown first family falls back to the system's
    // general font.
    font.setFamilies({QStringLiteral("Trebuchet MS"), QFontDatabase::systemFont(QFontDatabase::GeneralFont).family(),
                      QStringLiteral("sans-serif")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(kTipPointSize);
    return font;
}

void PaintTip(QPainter& painter, const QRect& area, int index)
{
    const QString text = TipText(index);
    if (text.isEmpty() || area.isEmpty())
        return;
    // The painter's state is saved so that the font, pen and background set below do not reach the
    // caller's later drawing.
    painter.save();
    const QFont font = TipFont();
    painter.setFont(font);
    // The text begins one line above the middle of the area.
    const int lineHeight = QFontMetrics(font, painter.device()).height();
    QRect textArea = area;
    // Example: an area with top 0 and height 400 and a 20-pixel line starts the text at 180.
    textArea.setTop(area.top() + area.height() / 2 - lineHeight);
    painter.setPen(FromWinColor(kTipTextColour));
    painter.setBackground(FromWinColor(kTipBackColour));
    // Opaque mode fills behind the glyphs with the background colour.
    painter.setBackgroundMode(Qt::OpaqueMode);
    // Qt draws "&" as it stands, and does not clip to the rectangle unless asked.
    painter.drawText(textArea, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text);
    painter.restore();
}

} // namespace ReportTips
