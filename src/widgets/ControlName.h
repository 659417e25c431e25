#pragma once
// The object name of a dialog control with an id ("idc_1075"): the windows name their controls
// by it, and tests find them by it (QObject::findChild), both through the windows' named ids.
//
// Threads: any thread.

#include <QString>

inline QString ControlName(int id)
{
    return QStringLiteral("idc_%1").arg(id);
}
