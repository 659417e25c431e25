// The About dialog: its texts and links (opened with their addresses, nothing reported when that
// fails), OK, and its controls placed from dialog units: inside the dialog, none cut off and
// none over another, in the usual font and in a large one. Saves about.png for review.

#include "QtPrinters.h" // before gtest, so that failures print Qt strings
#include "app/AboutDlg.h"
#include "platform/DialogUnits.h"
#include "widgets/ControlName.h"
#include "widgets/HyperLink.h"
#include "widgets/MessageBoxes.h"

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// Sets the application's version (and, when given, its font) for one test.
class ScopedAppLook {
public:
    explicit ScopedAppLook(const QString& version, std::optional<QFont> font = std::nullopt)
        : m_version(QCoreApplication::applicationVersion()), m_font(QApplication::font())
    {
        QCoreApplication::setApplicationVersion(version);
        if (font)
            QApplication::setFont(*font);
    }
    ~ScopedAppLook()
    {
        QCoreApplication::setApplicationVersion(m_version);
        QApplication::setFont(m_font);
    }
    ScopedAppLook(const ScopedAppLook&) = delete;
    ScopedAppLook& operator=(const ScopedAppLook&) = delete;

private:
    QString m_version;
    QFont m_font;
};

QStringList LabelTexts(const QDialog& dialog)
{
    QStringList texts;
    for (const QLabel* label : dialog.findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (!label->text().isEmpty())
            texts << label->text();
    return texts;
}

// Every control lies inside the dialog, shows its text whole and covers no other control.
void ExpectLaidOut(const QDialog& dialog)
{
    const QList<QWidget*> controls = dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    ASSERT_GE(controls.size(), 10);
    for (const QWidget* control : controls) {
        const QRect place = control->geometry();
        SCOPED_TRACE(QStringLiteral("%1 %2 at %3,%4 %5x%6")
                         .arg(QLatin1String(control->metaObject()->className()), control->objectName())
                         .arg(place.x())
                         .arg(place.y())
                         .arg(place.width())
                         .arg(place.height())
                         .toStdString());
        EXPECT_TRUE(dialog.rect().contains(place));
        if (const auto* label = qobject_cast<const QLabel*>(control); label && !label->text().isEmpty()) {
            const QSize text = label->fontMetrics().size(0, label->text());
            EXPECT_GE(label->contentsRect().width(), text.width()) << qPrintable(label->text());
            EXPECT_GE(label->contentsRect().height(), text.height()) << qPrintable(label->text());
        }
        if (const auto* button = qobject_cast<const QPushButton*>(control)) {
            EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(button->text()));
        }
        for (const QWidget* other : controls) {
            if (other != control) {
                EXPECT_FALSE(place.intersects(other->geometry()))
                    << other->metaObject()->className() << ' ' << qPrintable(other->objectName());
            }
        }
    }
}

} // namespace

// Title, texts, the two links with their addresses as tooltips, OK as the default button; a
// click on a link opens its address, and a failure says so in a message box with the address.
TEST(AboutDlgTest, TextsLinksAndOk)
{
    const ScopedAppLook look(QStringLiteral("1.2.3"));
    CAboutDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), "About Quillvane");
    EXPECT_EQ(LabelTexts(dialog), (QStringList{"Quillvane", "Homepage:", "www.example.com/quillvane", "Support:",
                                               "support@example.com", "Version 1.2.3", "Tessaloom Corporation"}));

    const struct {
        int id;
        CHyperLink* link;
        const char* address;
    } links[] = {
        {CAboutDlg::kHomepageId, dialog.HomepageLink(), "https://www.example.com/quillvane/"},
        {CAboutDlg::kSupportId, dialog.SupportLink(), "mailto:support@example.com"},
    };
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    for (const auto& l : links) {
        SCOPED_TRACE(l.id);
        ASSERT_EQ(dialog.findChild<CHyperLink*>(ControlName(l.id)), l.link);
        EXPECT_EQ(l.link->LinkAddress(), l.address);
        EXPECT_EQ(l.link->toolTip(), l.address);

        for (const bool opens : {true, false}) {
            QList<QUrl> opened;
            l.link->SetOpener([&](const QUrl& url) {
                opened << url;
                return opens;
            });
            QStringList reports;
            const ScopedMessageBoxRunner boxes([&](const MessageBoxRequest& request) {
                reports << request.text;
                return QMessageBox::Ok;
            });
            QTest::mouseClick(l.link, Qt::LeftButton, Qt::NoModifier, l.link->rect().center());
            EXPECT_EQ(opened, QList<QUrl>{QUrl(l.address)});
            EXPECT_EQ(l.link->IsVisited(), opens);
            if (opens) {
                EXPECT_TRUE(reports.isEmpty());
            } else {
                ASSERT_EQ(reports.size(), 1);
                EXPECT_TRUE(reports[0].startsWith(QStringLiteral("Unable to open hyperlink:\n\n") + l.address))
                    << qPrintable(reports[0]);
            }
        }
    }

    auto* ok = dialog.findChild<QPushButton*>(ControlName(CAboutDlg::kOkId));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), "OK");
    EXPECT_TRUE(ok->isDefault());
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
}

// The dialog's size and OK come from dialog units of the font in use; every control fits, in the
// usual font and in one twice as large. Without a version the line is left out.
TEST(AboutDlgTest, ControlsFitInEveryFont)
{
    QFont large = QApplication::font();
    if (large.pointSizeF() > 0)
        large.setPointSizeF(large.pointSizeF() * 2);
    else
        large.setPixelSize(large.pixelSize() * 2);
    const struct {
        const char* name;
        QFont font;
        QString version;
    } looks[] = {
        {"usual", QApplication::font(), QStringLiteral("0.9.0")},
        {"large", large, QStringLiteral("10.20.300")},
        {"no version", QApplication::font(), QString()},
    };
    for (const auto& look : looks) {
        SCOPED_TRACE(look.name);
        const ScopedAppLook scoped(look.version, look.font);
        CAboutDlg dialog;
        const DialogUnits du(dialog.font());
        EXPECT_EQ(dialog.size(), QSize(du.X(212), du.Y(145)));
        EXPECT_EQ(dialog.findChild<QPushButton*>(ControlName(CAboutDlg::kOkId))->geometry(),
                  du.ToPixels(82, 127, 48, 14));
        int separators = 0;
        for (const QFrame* frame : dialog.findChildren<QFrame*>(Qt::FindDirectChildrenOnly))
            separators += frame->frameShape() == QFrame::HLine ? 1 : 0;
        EXPECT_EQ(separators, 2);
        EXPECT_EQ(LabelTexts(dialog).contains("Version " + look.version), !look.version.isEmpty());
        ExpectLaidOut(dialog);
        if (std::string(look.name) == "usual") {
            QDir().mkpath(QStringLiteral(QV_SCREENSHOT_DIR));
            EXPECT_TRUE(dialog.grab().save(QStringLiteral(QV_SCREENSHOT_DIR "/about.png")));
        }
    }
}
