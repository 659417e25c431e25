#pragma once
// UpdatesOff: holds a widget's updates off for a scope, so that a change of many rows or columns
// is painted once, and puts back what it found.
//
// Threads: GUI thread only, like the widget.

#include <QWidget>

class UpdatesOff {
public:
    explicit UpdatesOff(QWidget* widget) : m_widget(widget), m_wasEnabled(widget->updatesEnabled())
    {
        m_widget->setUpdatesEnabled(false);
    }
    ~UpdatesOff() { m_widget->setUpdatesEnabled(m_wasEnabled); }
    UpdatesOff(const UpdatesOff&) = delete;
    UpdatesOff& operator=(const UpdatesOff&) = delete;

private:
    QWidget* m_widget;
    bool m_wasEnabled;
};
