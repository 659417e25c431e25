// The desktop program in German: the catalogue built from res/translations and Qt's own are
// found for a German locale and turn the menus, the list's headings, the Options dialog (with
// the file-name pattern's reasons) and the standard buttons German; removed, everything is English again; a
// language without a catalogue stays English with Qt's English buttons. An installed program
// finds its catalogues where the install rules put them.

#include "MainWindowFixture.h"
#include "app/Option.h"
#include "platform/UiTranslations.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QMenuBar>
#include <QMessageBox>
#include <QTabWidget>

namespace {

// Translators put on the application for one test, and taken off again however it ends.
class ScopedTranslations {
public:
    explicit ScopedTranslations(const QLocale& locale)
        : m_found(InstallTranslations(*qApp, locale, QStringLiteral(QV_TEST_TRANSLATIONS_DIR)))
    {
    }
    ~ScopedTranslations() { RemoveTranslations(*qApp); }
    bool Found() const { return m_found; }

private:
    bool m_found;
};

class TranslationTest : public MainWindowTest {
protected:
    // What a window shows that the catalogue translates: the menu bar's titles, two headings
    // of the list, the Options dialog's title and page names, and Qt's Cancel button.
    static QStringList Texts(CKestroDlg& window)
    {
        QStringList texts;
        for (const QAction* menu : window.menuBar()->actions())
            texts << menu->text();
        const QAbstractItemModel* list = window.FileList().List()->model();
        texts << list->headerData(4, Qt::Horizontal).toString() << list->headerData(13, Qt::Horizontal).toString();
        ConversionSettings settings;
        COption options(settings, QString());
        texts << options.windowTitle();
        const auto* pages = options.findChild<QTabWidget*>();
        texts << pages->tabText(0) << pages->tabText(1);
        QMessageBox box(QMessageBox::Question, QString(), QString(), QMessageBox::Cancel);
        texts << box.button(QMessageBox::Cancel)->text();
        return texts;
    }
};

TEST_F(TranslationTest, GermanWindowsWithTheGermanCatalogueEnglishWithout)
{
    {
        const ScopedTranslations german(QLocale(QLocale::German, QLocale::Germany));
        ASSERT_TRUE(german.Found()) << "no quillvane_de.qm in " QV_TEST_TRANSLATIONS_DIR;
        auto window = OpenWindow();
        QStringList texts = Texts(*window);
        // Qt's button, with or without its accelerator as the platform theme gives it.
        EXPECT_EQ(texts.takeLast().remove(u'&'), QStringLiteral("Abbrechen")) << "Qt's own catalogue";
        EXPECT_EQ(texts, (QStringList{"&Datei", "&Bearbeiten", "&Ansicht", "&Konvertierung", "&Hilfe", "Interpret",
                                      "Geändert", "Einstellungen", "Konvertierung", "Dateien, Tags und Stapel"}));
        EXPECT_EQ(window->FileList().Action(ID_SELECT_ALL)->text(), QStringLiteral("Alles auswählen"));
        // The file-name pattern's reasons come from the batch layer, translated there.
        EXPECT_EQ(COption::NameExample(QStringLiteral("{artist}/{bogus}")),
                  QStringLiteral("Nicht verwendbar: unbekanntes Feld {bogus}"));
    }
    auto window = OpenWindow();
    const QStringList english = Texts(*window);
    EXPECT_EQ(english.mid(0, english.size() - 1),
              (QStringList{"&File", "&Edit", "&View", "&Operation", "&Help", "Artist", "Last Modified", "Options",
                           "Conversion", "Files, Tags and Batch"}))
        << "the translators were removed";
    EXPECT_EQ(QString(english.back()).remove(u'&'), QStringLiteral("Cancel"));
    EXPECT_EQ(COption::NameExample(QStringLiteral("{artist}/{bogus}")),
              QStringLiteral("Cannot be used: unknown field {bogus}"));

    // A language without a catalogue of ours keeps the program English, Qt's buttons too.
    for (const QLocale& locale :
         {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::Swahili, QLocale::Kenya)}) {
        const ScopedTranslations none(locale);
        EXPECT_FALSE(none.Found()) << locale.name().toStdString();
        auto other = OpenWindow();
        QStringList texts = Texts(*other);
        texts.back().remove(u'&');
        EXPECT_EQ(texts.mid(0, texts.size() - 1), english.mid(0, english.size() - 1)) << locale.name().toStdString();
        EXPECT_EQ(texts.back(), QStringLiteral("Cancel")) << locale.name().toStdString();
    }
}

TEST_F(TranslationTest, AnInstalledProgramFindsItsCatalogues)
{
    QTemporaryDir prefix;
    ASSERT_TRUE(prefix.isValid());
    EXPECT_EQ(TranslationsFolder(prefix.filePath(QStringLiteral(QV_TEST_BINDIR))),
              QDir::cleanPath(prefix.filePath(QStringLiteral(QV_TEST_TRANSLATIONS_INSTALL_DIR))));
}

} // namespace
