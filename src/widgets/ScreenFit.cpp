#include "ScreenFit.h"

#include "WindowPlacementStore.h"

#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A window manager's frame, as Qt guesses it before a window is framed: the title bar and the
// borders take this much of the screen.
constexpr int kFrameWidth = 10;
constexpr int kFrameHeight = 40;

// A scroll area that asks for its whole content (QScrollArea caps its size hint) and can shrink
// to a few lines high and, where the content's minimum is wider, a dozen lines wide (it scrolls
// sideways then).
class BodyArea final : public QScrollArea {
public:
    explicit BodyArea(QWidget* parent) : QScrollArea(parent)
    {
        setObjectName(QStringLiteral("scrollingBody"));
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }

    QSize sizeHint() const override
    {
        const QSize content = widget() ? widget()->sizeHint() : QSize();
        return content + QSize(2 * frameWidth(), 2 * frameWidth());
    }

    QSize minimumSizeHint() const override
    {
        const int lines = 4 * fontMetrics().height();
        const int width = std::min(widget() ? widget()->minimumSizeHint().width() : 0, 12 * fontMetrics().height());
        return {width + verticalScrollBar()->sizeHint().width(), lines};
    }
};

// Fits the dialog to its screen each time it is shown (before QDialog places it), and grows it
// (within the screen) when its body comes to need more room while it is shown.
class ShowWatch final : public QObject {
public:
    ShowWatch(QDialog& dialog, QWidget& body) : QObject(&dialog), m_dialog(dialog)
    {
        dialog.installEventFilter(this);
        body.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_dialog && event->type() == QEvent::Show && !event->spontaneous())
            FitDialogToArea(m_dialog, Area());
        else if (watched != &m_dialog && event->type() == QEvent::LayoutRequest && m_dialog.isVisible())
            QMetaObject::invokeMethod(this, &ShowWatch::Grow, Qt::QueuedConnection);
        return false;
    }

private:
    QRect Area() const
    {
        const QWidget* host = m_dialog.parentWidget() ? m_dialog.parentWidget()->window() : &m_dialog;
        const QScreen* screen = host->screen() ? host->screen() : QGuiApplication::primaryScreen();
        return screen ? screen->availableGeometry() : QRect();
    }
    void Grow()
    {
        const QSize now = m_dialog.size();
        FitDialogToArea(m_dialog, Area());
        m_dialog.resize(m_dialog.size().expandedTo(now));
    }

    QDialog& m_dialog;
};

// Bounds a window's size to its screen each time it is shown; once framed, moves it onto the
// screen's available area.
class SizeWatch final : public QObject {
public:
    explicit SizeWatch(QWidget& window) : QObject(&window), m_window(window) { window.installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &m_window || event->type() != QEvent::Show || event->spontaneous())
            return false;
        const QWidget* host = m_window.parentWidget() ? m_window.parentWidget()->window() : &m_window;
        const QScreen* screen = host->screen() ? host->screen() : QGuiApplication::primaryScreen();
        if (screen && !(m_window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
            const QRect area = screen->availableGeometry();
            const QSize room(std::max(1, area.width() - kFrameWidth), std::max(1, area.height() - kFrameHeight));
            const QSize size = m_window.size();
            if (size.width() > room.width() || size.height() > room.height())
                m_window.resize(size.boundedTo(room).expandedTo(m_window.minimumSize()));
        }
        // Moved onto the screen once the window manager has framed it.
        QTimer::singleShot(kFrameDelayMs, &m_window, [window = &m_window] { KeepOnScreen(window); });
        return false;
    }

private:
    QWidget& m_window;
};

} // namespace

void KeepWindowOnScreen(QWidget& window)
{
    new SizeWatch(window);
}

QScrollArea* SetScrollingBody(QDialog& dialog, QWidget* body, QWidget* buttons)
{
    auto* area = new BodyArea(&dialog);
    area->setFocusPolicy(Qt::NoFocus); // Tab goes to the body's controls, and the area follows them
    area->setWidget(body);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(area, 1);
    layout->addWidget(buttons);
    new ShowWatch(dialog, *body);
    return area;
}

void FitDialogToArea(QDialog& dialog, const QRect& area)
{
    const QSize room(std::max(1, area.width() - kFrameWidth), std::max(1, area.height() - kFrameHeight));
    auto* body = dialog.findChild<QScrollArea*>(QStringLiteral("scrollingBody"));
    // The body's hint follows its content, which its layout item does not know: drop the size
    // that item keeps, so that the dialog's hint is measured afresh.
    if (body) {
        body->updateGeometry();
        if (dialog.layout())
            dialog.layout()->invalidate();
    }
    QSize wanted = dialog.sizeHint().expandedTo(dialog.minimumSizeHint());
    // A body that scrolls vertically needs its scroll bar beside it.
    if (body && wanted.height() > room.height())
        wanted.rwidth() += body->verticalScrollBar()->sizeHint().width();
    dialog.resize(wanted.boundedTo(room).expandedTo(dialog.minimumSize()));
}
