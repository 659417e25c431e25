#include "AboutDlg.h"
#include "widgets/ControlName.h"

#include "MainCommands.h"
#include "platform/AppIcons.h"
#include "platform/DialogUnits.h"
#include "widgets/HyperLink.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {

// The icon's size in pixels: a dialog's icon control takes the icon's own size, whatever its
// rectangle in dialog units.
constexpr int kIconSize = 32;

} // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("About Quillvane"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setModal(true);
    BuildControls();
}

void CAboutDlg::BuildControls()
{
    const DialogUnits du(font());
    setFixedSize(du.X(212), du.Y(145));

    auto place = [&](QWidget* widget, int id, int x, int y, int width, int height) {
        if (id != 0)
            widget->setObjectName(ControlName(id));
        widget->setGeometry(du.ToPixels(x, y, width, height));
    };
    // A static text; the table's widths fit the original font, so a wider text widens its place.
    auto label = [&](const QString& text, int x, int y, int width, int height,
                     Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop) {
        auto* l = new QLabel(text, this);
        l->setTextFormat(Qt::PlainText);
        l->setAlignment(align);
        place(l, 0, x, y, width, height);
        const QSize hint = l->sizeHint();
        l->resize(std::max(l->width(), hint.width()), std::max(l->height(), hint.height()));
        return l;
    };
    auto separator = [&](int x, int y, int width) {
        auto* line = new QFrame(this);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        place(line, 0, x, y, width, 1);
        line->resize(line->width(), std::max(line->height(), 2)); // a sunken line is two pixels high
    };
    auto link = [&](int id, const QString& text, const char* address, int x, int y, int width, int height) {
        auto* l = new CHyperLink(text, this);
        place(l, id, x, y, width, height);
        l->SetLinkAddress(QString::fromLatin1(address));
        l->Bind(); // fits the link to its text
        return l;
    };

    auto* icon = new QLabel(this);
    icon->setPixmap(AppIcon().pixmap(QSize(kIconSize, kIconSize), devicePixelRatioF()));
    icon->setGeometry(du.X(6), du.Y(4), kIconSize, kIconSize);
    setWindowIcon(AppIcon());

    label(QStringLiteral("Quillvane"), 68, 8, 74, 13, Qt::AlignLeft | Qt::AlignVCenter);
    separator(7, 27, 197);
    label(tr("Homepage:"), 20, 33, 37, 12);
    m_homepageLink = link(kHomepageId, QStringLiteral("www.example.com/quillvane"), kHomepageAddress, 71, 33, 77, 12);
    label(tr("Support:"), 20, 51, 37, 12);
    m_supportLink = link(kSupportId, QStringLiteral("support@example.com"), kSupportMailAddress, 71, 51, 95, 12);
    separator(7, 68, 197);

    // The version and the maker, in the free space above OK.
    const QString version = QCoreApplication::applicationVersion();
    if (!version.isEmpty())
        label(tr("Version %1").arg(version), 20, 78, 172, 10);
    label(QStringLiteral("Tessaloom Corporation"), 20, 92, 172, 10);

    auto* ok = new QPushButton(tr("OK"), this);
    place(ok, kOkId, 82, 127, 48, 14);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    ok->setFocus();
}
