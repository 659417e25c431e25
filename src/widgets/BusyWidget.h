#pragma once
// CBusyWidget: disables a widget while the program is busy with it (the folder tree while a load
// runs) without losing the keyboard's place.
//
// Qt moves the focus of a widget that is disabled on to the next widget of the window, and never
// back. Here, while the widget is busy, the focus it held waits in a stand-in that takes no key
// but Tab and Shift+Tab: keys meant for the busy widget neither reach another one nor run the
// window's shortcuts. When the widget is no longer busy, the focus goes back to the widget (or
// the child of it) that held it, unless the user has moved it elsewhere meanwhile.
//
// Threads: GUI thread only.

#include <QObject>
#include <QPointer>
#include <QWidget>

class CBusyWidget final : public QObject {
    Q_OBJECT

public:
    explicit CBusyWidget(QWidget& widget);
    ~CBusyWidget() override;

    // Disables the widget (busy) or enables it again; nothing when it is already so.
    void SetBusy(bool busy);
    bool IsBusy() const { return m_busy; }
    // The widget that holds the focus while the busy widget cannot (for tests).
    QWidget* StandIn() const { return m_standIn; }

private:
    QWidget& m_widget;
    QPointer<QWidget> m_standIn; // a child of the window, of no size
    QPointer<QWidget> m_focus;   // the widget, or its child, that held the focus
    bool m_busy = false;
};
