#include "ProgressLine.h"

#include "engine/FileNameCodec.h"

#include <QList>

#include <algorithm>

namespace {

const QString kEllipsis = QStringLiteral("\u2026");
const QString kGap = QStringLiteral("  ");

// Code points that take two columns: East Asian wide and full-width ranges, and the emoji blocks.
bool IsWide(char32_t c)
{
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3041 && c <= 0x33FF) ||
           (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1F64F) ||
           (c >= 0x1F900 && c <= 0x1F9FF) || (c >= 0x20000 && c <= 0x3FFFD);
}

int CodePointWidth(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_Enclosing:
    case QChar::Other_Format: return 0;
    default: return IsWide(c) ? 2 : 1;
    }
}

// The code points of `text`, each as its own string (a surrogate pair stays together).
QList<QString> CodePoints(const QString& text)
{
    QList<QString> points;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        points << text.mid(i, pair ? 2 : 1);
        i += pair ? 1 : 0;
    }
    return points;
}

// The first code points of `text` that fit `columns`.
QString Head(const QString& text, int columns)
{
    QString head;
    int used = 0;
    for (const QString& point : CodePoints(text)) {
        used += DisplayWidth(point);
        if (used > columns)
            break;
        head += point;
    }
    return head;
}

// The last code points of `text` that fit `columns`.
QString Tail(const QString& text, int columns)
{
    const QList<QString> points = CodePoints(text);
    QString tail;
    int used = 0;
    for (qsizetype i = points.size() - 1; i >= 0; --i) {
        used += DisplayWidth(points[i]);
        if (used > columns)
            break;
        tail.prepend(points[i]);
    }
    return tail;
}

// The name as a person reads it on a terminal: no control character may move the cursor.
QString Printable(const QString& name)
{
    QString shown = DisplayFileName(name);
    for (QChar& c : shown)
        if (c.category() == QChar::Other_Control)
            c = QChar::ReplacementCharacter;
    return shown;
}

} // namespace

int DisplayWidth(const QString& text)
{
    int width = 0;
    for (const char32_t c : text.toUcs4())
        width += CodePointWidth(c);
    return width;
}

QString ElideMiddle(const QString& text, int columns)
{
    if (DisplayWidth(text) <= columns)
        return text;
    if (columns <= 0)
        return {};
    const int room = columns - 1; // the ellipsis takes one column
    return Head(text, room - room / 2) + kEllipsis + Tail(text, room / 2);
}

QString FitProgressLine(const QString& title, const QString& name, const QStringList& details, int columns)
{
    const QString shownName = Printable(name);
    if (columns <= 0)
        return QStringList{title, shownName, details.join(kGap)}.join(kGap);
    const int room = columns - 1;
    // The name takes what the rest leaves, but never less than a few columns while it has them.
    constexpr int kShortestName = 16;
    const int rest = DisplayWidth(title + kGap + kGap + details.join(kGap));
    const int nameRoom = std::max(room - rest, std::min(kShortestName, DisplayWidth(shownName)));
    QString line = title + kGap + ElideMiddle(shownName, nameRoom);
    for (const QString& detail : details) {
        if (DisplayWidth(line + kGap + detail) > room)
            break;
        line += kGap + detail;
    }
    return Head(line, room);
}
