/*
 * Makes a QLabel behave as a link whose look depends on three flags: whether Bind has run, whether
 * the pointer is over it, and whether its last open succeeded. Pointer and key events lead into
 * PointerEntered, leaveEvent and Clicked. These switch between the plain and underlined fonts
 * captured at Bind, and recolour the text through ApplyColour. Opening and error reporting go
 * through two replaceable callbacks, by default the desktop opener and a message box. Until Bind
 * has run, keys do not open the link, the label is not fitted to its text, and hovering leaves the
 * font unchanged.
 */
#include "HyperLink.h"

#include "MessageBoxes.h"
#include "platform/WinColor.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEnterEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace {

void ShowErrorBox(QWidget* parent, const QString& text)
{
    ShowMessageBox(parent, QMessageBox::Warning, text);
}

// Moves the two edges [start, start + extent) towards each other by half of (extent - wanted),
// the half truncated towards zero.
void CentreEdges(int& start, int& extent, int wanted)
{
    // Example: an extent of 101 with a wanted size of 54 gives a half of 23, so start moves by 23
    // and extent becomes 55. A wanted size above the extent gives a negative half and widens the
    // span instead.
    const int half = (extent - wanted) / 2;
    start += half;
    extent -= 2 * half;
}

} // namespace

CHyperLink::CHyperLink(QWidget* parent) : CHyperLink(QString(), parent)
{
}

CHyperLink::CHyperLink(const QString& text, QWidget* parent)
    : QLabel(text, parent),
      m_linkColour(FromWinColor(0x00EE0000)),
      m_visitedColour(FromWinColor(0x008B1A55)),
      m_hoverColour(FromWinColor(0x000000FF)),
      m_opener([](const QUrl& address) { return QDesktopServices::openUrl(address); }),
      m_errorReport(ShowErrorBox)
{
    // A plain static text sits at the top left of its rectangle.
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Plain text keeps a text or address containing markup from being rendered as rich text.
    setTextFormat(Qt::PlainText);
}

void CHyperLink::Bind()
{
    if (m_address.isEmpty())
        m_address = text();
    if (text().isEmpty())
        setText(m_address);

    // Both fonts are copied from the label's font at this moment, and hovering switches between
    // these copies. A font set on the label later is therefore replaced at the next hover change.
    m_plainFont = font();
    m_underlinedFont = m_plainFont;
    m_underlinedFont.setUnderline(true);
    // This must be set before FitWindowToText, which does nothing on an unbound label.
    m_bound = true;

    FitWindowToText();
    setCursor(Qt::PointingHandCursor);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Bind restores the hover-only underline mode and the plain font if another mode was in force.
    if (m_underlineMode != -1) {
        setFont(m_plainFont);
        m_underlineMode = -1;
    }
    setToolTip(m_address);
    ApplyColour();
}

void CHyperLink::SetLinkAddress(const QString& address)
{
    m_address = address;
    if (m_bound) {
        FitWindowToText();
        setToolTip(m_address);
    }
}

bool CHyperLink::OpenLinkAddress(const QString& address)
{
    // Also false when no opener is set.
    return m_opener && m_opener(QUrl(address));
}

void CHyperLink::ShowOpenError(int code)
{
    if (m_errorReport)
        m_errorReport(this, OpenErrorText(code, m_address));
}

QString CHyperLink::OpenErrorText(int code, const QString& address)
{
    QString detail;
    switch (code) {
    case 0: detail = tr("The operating system is out\nof memory or resources."); break;
    case 2: detail = tr("The specified file was not found."); break;
    case 3: detail = tr("The specified path was not found."); break;
    case 5: detail = tr("The operating system denied\naccess to the specified file."); break;
    case 8: detail = tr("There was not enough memory to complete the operation."); break;
    case 11: detail = tr("The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image)."); break;
    case 26: detail = tr("A sharing violation occurred. "); break;
    case 27: detail = tr("The filename association is\nincomplete or invalid."); break;
    case 28: detail = tr("The DDE transaction could not\nbe completed because the request timed out."); break;
    case 29: detail = tr("The DDE transaction failed."); break;
    case 30:
        detail = tr(
            "The DDE transaction could not\nbe completed because other DDE transactions\n"
            "were being processed.");
        break;
    case 31: detail = tr("There is no application associated\nwith the given filename extension."); break;
    case 32: detail = tr("The specified dynamic-link library was not found."); break;
    // Codes outside the list fall here; for example, 7 gives "Unknown Error (7) occurred.".
    default: detail = tr("Unknown Error (%1) occurred.").arg(code); break;
    }
    QString text = tr("Unable to open hyperlink:\n\n");
    if (!address.isEmpty())
        text += address + QStringLiteral("\n\n");
    return text + detail;
}

void CHyperLink::FitWindowToText()
{
    if (!m_bound || !m_fitToText)
        return;
    const QRect window = geometry();
    const QRect client = contentsRect();
    // The frame, the difference between the geometry and the contents rectangle, is added back so
    // that the contents area just holds the text. Example: a geometry width of 100, a contents
    // width of 96 and a text width of 50 give a wanted width of 54.
    const QSize textSize = QFontMetrics(m_underlinedFont).size(0, text());
    const int wantedWidth = textSize.width() + (window.width() - client.width());
    const int wantedHeight = textSize.height() + (window.height() - client.height());

    int x = window.x();
    int y = window.y();
    int width = window.width();
    int height = window.height();
    const Qt::Alignment align = alignment();
    if (align & Qt::AlignVCenter)
        CentreEdges(y, height, wantedHeight);
    else
        height = wantedHeight;
    if (align & Qt::AlignHCenter) {
        CentreEdges(x, width, wantedWidth);
    } else if (align & Qt::AlignRight) {
        // Keeps the right edge: with x at 10, a width of 100 and a wanted width of 54, x becomes
        // 56.
        x = x + width - wantedWidth;
        width = wantedWidth;
    } else {
        width = wantedWidth;
    }
    setGeometry(x, y, width, height);
}

QColor CHyperLink::TextColour() const
{
    // The hover colour takes precedence over the visited colour, which takes precedence over the
    // unvisited one.
    if (m_pointerOver)
        return m_hoverColour;
    return m_visited ? m_visitedColour : m_linkColour;
}

void CHyperLink::enterEvent(QEnterEvent* event)
{
    PointerEntered();
    QLabel::enterEvent(event);
}

void CHyperLink::leaveEvent(QEvent* event)
{
    m_pointerOver = false;
    // An always-underlined link keeps its underlined font when the pointer leaves.
    if (m_bound && m_underlineMode != 1)
        setFont(m_plainFont);
    ApplyColour();
    QLabel::leaveEvent(event);
}

void CHyperLink::mouseMoveEvent(QMouseEvent* event)
{
    // Back to the hover look when the pointer moves again after a click.
    PointerEntered();
    QLabel::mouseMoveEvent(event);
}

void CHyperLink::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    // Only a left-button release inside the label counts, so a press dragged off the label opens
    // nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Clicked();
}

void CHyperLink::keyPressEvent(QKeyEvent* event)
{
    if (m_bound && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)) {
        Clicked();
        return;
    }
    QLabel::keyPressEvent(event);
}

void CHyperLink::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    // The focus frame is drawn over the label's own painting, and only while the label has focus.
    if (!hasFocus())
        return;
    QStylePainter painter(this);
    QStyleOptionFocusRect frame;
    frame.initFrom(this);
    frame.backgroundColor = palette().color(QPalette::Window);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, frame);
}

void CHyperLink::PointerEntered()
{
    // Returning early means repeated move events do not reset the font and palette each time.
    if (m_pointerOver)
        return;
    m_pointerOver = true;
    if (m_bound && m_underlineMode == -1)
        setFont(m_underlinedFont);
    ApplyColour();
}

void CHyperLink::Clicked()
{
    // Clearing the hover flag shows the visited or link colour right after the click; the next
    // mouse move brings the hover look back.
    m_pointerOver = false;
    m_visited = OpenLinkAddress(m_address);
    ApplyColour();
    if (!m_visited) {
        QApplication::beep();
        // Every failed open is reported with the no-association code, whatever made the opener
        // fail.
        ShowOpenError(kNoAssociation);
    }
}

void CHyperLink::ApplyColour()
{
    QPalette palette = this->palette();
    // WindowText is the palette role QLabel paints its text with, so setting it recolours the
    // link.
    palette.setColor(QPalette::WindowText, TextColour());
    setPalette(palette);
}
