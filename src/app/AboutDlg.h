#pragma once
// CAboutDlg: the modal "About Quillvane" dialog: the application icon, the program's name, links
// to the homepage and to the support mailbox, the version and the maker, and OK.
//
// The controls sit where the dialog's table (in dialog units) puts them, converted with the
// metrics of the dialog's own font; a text wider than its place in that font is widened, never
// cut. Controls with an id carry the object name "idc_<id>". The links open their addresses with
// the desktop's handlers (the addresses of MainCommands.h); when none can be started a message
// box names the address.
//
// Threads: GUI thread only.

#include <QDialog>

class CHyperLink;
class QLabel;
class QPushButton;

class CAboutDlg : public QDialog {
    Q_OBJECT

public:
    // The dialog's control ids, also the widgets' object names (ControlName).
    enum ControlId : int {
        kOkId = 1,
        kHomepageId = 1141,
        kSupportId = 1142,
    };

    explicit CAboutDlg(QWidget* parent = nullptr);

    CHyperLink* HomepageLink() const { return m_homepageLink; }
    CHyperLink* SupportLink() const { return m_supportLink; }

private:
    void BuildControls();

    CHyperLink* m_homepageLink = nullptr;
    CHyperLink* m_supportLink = nullptr;
};
