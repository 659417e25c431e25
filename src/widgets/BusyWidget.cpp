#include "BusyWidget.h"

#include <QEvent>
#include <QKeyEvent>

namespace {

// Holds the focus for a busy widget: swallows every key and shortcut but the focus keys.
class FocusStandIn final : public QWidget {
public:
    explicit FocusStandIn(QWidget* window) : QWidget(window)
    {
        setObjectName(QStringLiteral("busyFocusStandIn"));
        setFocusPolicy(Qt::NoFocus); // never reached by Tab itself
        setAttribute(Qt::WA_InputMethodEnabled, false);
        // Shown, so that it can hold the focus, but of no size: nothing of it is seen.
        setGeometry(0, 0, 0, 0);
        show();
    }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::ShortcutOverride && !IsFocusKey(static_cast<QKeyEvent*>(event))) {
            event->accept(); // no window shortcut runs for a key meant for the busy widget
            return true;
        }
        if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
            !IsFocusKey(static_cast<QKeyEvent*>(event))) {
            event->accept();
            return true;
        }
        return QWidget::event(event);
    }

private:
    static bool IsFocusKey(const QKeyEvent* key)
    {
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::ShiftModifier;
        return (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && mods == Qt::NoModifier;
    }
};

} // namespace

CBusyWidget::CBusyWidget(QWidget& widget) : QObject(&widget), m_widget(widget)
{
}

CBusyWidget::~CBusyWidget()
{
    delete m_standIn;
}

void CBusyWidget::SetBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    QWidget* window = m_widget.window();
    if (busy) {
        QWidget* focus = window->focusWidget();
        const bool inside = focus && (focus == &m_widget || m_widget.isAncestorOf(focus));
        m_focus = inside ? focus : nullptr;
        if (inside) {
            if (!m_standIn)
                m_standIn = new FocusStandIn(window);
            m_standIn->setFocus(Qt::OtherFocusReason);
        }
        m_widget.setEnabled(false);
        return;
    }
    m_widget.setEnabled(true);
    const bool waiting = m_standIn && window->focusWidget() == m_standIn;
    if (waiting && m_focus && m_focus->isEnabled())
        m_focus->setFocus(Qt::OtherFocusReason);
    else if (waiting)
        m_widget.setFocus(Qt::OtherFocusReason);
    m_focus = nullptr;
}
