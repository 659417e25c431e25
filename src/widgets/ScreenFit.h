#pragma once
// Dialogs that fit their screen: the dialog's body (everything above its buttons) sits in a
// scroll area. Where the screen has room the dialog opens at its full size and nothing scrolls;
// on a small screen (or a large scale factor) the dialog opens as large as the screen's
// available area allows, the body scrolls and the buttons stay in sight. However many controls
// a dialog gains, it stays usable.
//
// Threads: GUI thread only.

#include <QRect>

class QDialog;
class QScrollArea;
class QWidget;

// Lays `dialog` out as `body` (scrolling when needed) above `buttons`, and sizes it to its
// screen whenever it is shown (FitDialogToArea with the available area of the parent's
// screen), growing it within the screen when the body comes to need more room while shown.
// Returns the scroll area, a child of the dialog.
QScrollArea* SetScrollingBody(QDialog& dialog, QWidget* body, QWidget* buttons);

// Keeps a window that sizes itself (Qt's file dialog, a window of fixed layout) on its screen:
// each time it is shown it is made no larger than the available area of its screen (less room for
// a frame), and once the window manager has framed it, it is moved onto that area.
void KeepWindowOnScreen(QWidget& window);

// Sizes a dialog laid out by SetScrollingBody to its full size, at most as large as `area`
// (a screen's available area) less room for a window frame. Called by the dialog as it shows.
void FitDialogToArea(QDialog& dialog, const QRect& area);
