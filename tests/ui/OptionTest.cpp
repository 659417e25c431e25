// The Options dialog: what OK stores, the folder rules, Reset, and the note for bit rates that a
// chosen frequency lacks.

#include "app/Option.h"
#include "app/SettingsStore.h"
#include "widgets/ControlName.h"
#include "widgets/MessageBoxes.h"
#include "widgets/ScreenFit.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

// Looks up a control by the object name ControlName gives its id. It returns null when no child of
// that type has that name, and the tests dereference the result directly.
template <typename Widget>
Widget* Control(const COption& dialog, int id)
{
    return dialog.findChild<Widget*>(ControlName(id));
}

// Each test gets its own temporary folder for the ini file, default ConversionSettings that the
// dialog writes back into on OK, and a runner that records message boxes instead of showing them.
class OptionTest : public ::testing::Test {
protected:
    // Nothing creates this file; it exists only when a test writes it, as the Reset test does to
    // check that Reset deletes it.
    QString IniPath() const { return m_dir.filePath(QStringLiteral("Config.ini")); }

    // Records every message box and answers `answer`.
    ScopedMessageBoxRunner m_boxes{[this](const MessageBoxRequest& request) {
        // Every box's text is appended in order, so tests can compare the whole list to prove
        // exactly which boxes appeared.
        m_shown << request.text;
        // The answer is read when each box appears, so a test can change it between clicks, as the
        // Reset test does by answering No and then Yes.
        return m_answer;
    }};
    QStringList m_shown;
    QMessageBox::StandardButton m_answer = QMessageBox::Yes;
    QTemporaryDir m_dir;
    ConversionSettings m_settings;
};

TEST_F(OptionTest, ShowsTheSettingsWithTheLabelsAndItemsOfEachList)
{
    // With sameAsSource set, Browse starts disabled and the folder field is read-only while still
    // showing the stored folder.
    m_settings.sameAsSource = 1;
    m_settings.outputFolder = QStringLiteral("/music/out/");
    // Index 8 is shown as " 44100 Hertz", and bitrate index 16 is shown as " 320 kbits per
    // second". Item texts carry leading spaces so the numbers line up: "   8000 Hertz" has two
    // more spaces than " 44100 Hertz".
    m_settings.sampleRateIndex = 8;
    m_settings.channelMode = 3;
    m_settings.bitrateIndex = 16;
    COption dialog(m_settings, IniPath());

    EXPECT_TRUE(Control<QRadioButton>(dialog, COption::kSameAsSourceId)->isChecked());
    EXPECT_FALSE(Control<QPushButton>(dialog, COption::kBrowseId)->isEnabled());
    EXPECT_TRUE(Control<QLineEdit>(dialog, COption::kFolderId)->isReadOnly());
    EXPECT_EQ(Control<QLineEdit>(dialog, COption::kFolderId)->text(), QStringLiteral("/music/out/"));
    EXPECT_EQ(Control<QLabel>(dialog, COption::kSecondLabelId)->text(), QStringLiteral("Channel Mode:"));
    EXPECT_EQ(Control<QLabel>(dialog, COption::kThirdLabelId)->text(), QStringLiteral("Bits per Second:"));
    EXPECT_EQ(Control<QComboBox>(dialog, COption::kFrequencyId)->currentText(), QStringLiteral(" 44100 Hertz"));
    EXPECT_EQ(Control<QComboBox>(dialog, COption::kChannelModeId)->currentText(), QStringLiteral(" Joint Stereo"));
    EXPECT_EQ(Control<QComboBox>(dialog, COption::kBitrateId)->currentText(), QStringLiteral(" 320 kbits per second"));
    EXPECT_EQ(Control<QComboBox>(dialog, COption::kBitrateId)->itemText(0), QStringLiteral("   8 kbits per second"));
    EXPECT_EQ(Control<QComboBox>(dialog, COption::kFrequencyId)->itemText(1), QStringLiteral("   8000 Hertz"));
    // 320 kbit/s exists at 44100 Hz, so the note gives the general estimate text rather than a
    // substitution.
    EXPECT_EQ(Control<QLabel>(dialog, COption::kNoteId)->text(),
              QStringLiteral("NOTE: The Bitrate is Estimated  for Stereo 44100 Hz."));

    // Choosing "save files to" enables Browse at once, without reopening the dialog.
    Control<QRadioButton>(dialog, COption::kSaveFilesToId)->click();
    EXPECT_TRUE(Control<QPushButton>(dialog, COption::kBrowseId)->isEnabled());
}

TEST_F(OptionTest, OkStoresTheChoicesAndEndsTheFolderWithASeparator)
{
    struct Case {
        bool sameAsSource;
        QString folder;
        QString stored;
    };
    // A separator is added only when files go to the folder ("/out" is stored as "/out/"). With
    // sameAsSource the folder text is stored exactly as typed, even when it is empty.
    const Case cases[] = {
        {false, QStringLiteral("/out"), QStringLiteral("/out/")},
        {false, QStringLiteral("/out/"), QStringLiteral("/out/")},
        {true, QStringLiteral("/out"), QStringLiteral("/out")},
        {true, QString(), QString()},
    };
    for (const Case& c : cases) {
        // Fresh settings for each case, so a value stored by the previous case's OK cannot make
        // this one pass.
        m_settings = ConversionSettings();
        m_settings.outputFolder = c.folder;
        COption dialog(m_settings, IniPath());
        (c.sameAsSource ? Control<QRadioButton>(dialog, COption::kSameAsSourceId)
                        : Control<QRadioButton>(dialog, COption::kSaveFilesToId))
            ->click();
        Control<QComboBox>(dialog, COption::kFrequencyId)->setCurrentIndex(9);
        Control<QComboBox>(dialog, COption::kChannelModeId)->setCurrentIndex(3);
        Control<QComboBox>(dialog, COption::kBitrateId)->setCurrentIndex(16);
        // The frequency, channel mode and bitrate are all set before OK, so each case checks that
        // every list is stored together with the folder choice.
        Control<QPushButton>(dialog, COption::kOkId)->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.folder.toStdString();
        EXPECT_EQ(m_settings.sameAsSource, c.sameAsSource ? 1 : 0);
        EXPECT_EQ(m_settings.outputFolder, c.stored);
        EXPECT_EQ(m_settings.sampleRateIndex, 9);
        EXPECT_EQ(m_settings.channelMode, 3);
        EXPECT_EQ(m_settings.bitrateIndex, 16);
    }
    // No box appears in any case, including an empty folder combined with sameAsSource, because
    // the folder is not used then.
    EXPECT_TRUE(m_shown.isEmpty());
}

TEST_F(OptionTest, TheBatchChoicesAreShownAndStored)
{
    m_settings.outputFolder = QStringLiteral("/out/");
    // The defaults: automatic, stop at a failed file, a new name beside an existing MP3.
    {
        COption dialog(m_settings, IniPath());
        // A job count of 0 is shown as the text "Automatic" rather than a number; the {0, true,
        // true} case checks that 0 is stored and shown again.
        EXPECT_EQ(Control<QSpinBox>(dialog, COption::kJobsId)->text(), QStringLiteral("Automatic"));
        EXPECT_EQ(Control<QLabel>(dialog, COption::kJobsLabelId)->text(), QStringLiteral("Convert"));
        EXPECT_EQ(Control<QLabel>(dialog, COption::kJobsUnitLabelId)->text(), QStringLiteral("files at once"));
        EXPECT_TRUE(Control<QCheckBox>(dialog, COption::kStopOnErrorId)->isChecked());
        EXPECT_FALSE(Control<QCheckBox>(dialog, COption::kSkipExistingId)->isChecked());
    }
    const struct {
        int jobs;
        bool stop, skip;
    } cases[] = {{3, false, true}, {16, true, false}, {0, true, true}};
    for (const auto& c : cases) {
        COption dialog(m_settings, IniPath());
        Control<QSpinBox>(dialog, COption::kJobsId)->setValue(c.jobs);
        Control<QCheckBox>(dialog, COption::kStopOnErrorId)->setChecked(c.stop);
        Control<QCheckBox>(dialog, COption::kSkipExistingId)->setChecked(c.skip);
        Control<QPushButton>(dialog, COption::kOkId)->click();
        EXPECT_EQ(m_settings.jobs, c.jobs);
        EXPECT_EQ(m_settings.stopOnError, c.stop ? 1 : 0);
        // The one "skip existing" checkbox maps onto two ifExists values: checked gives
        // kIfExistsSkip, unchecked gives kIfExistsNewName.
        EXPECT_EQ(m_settings.ifExists, c.skip ? kIfExistsSkip : kIfExistsNewName);
        // Shown again as stored.
        COption again(m_settings, IniPath());
        EXPECT_EQ(Control<QSpinBox>(again, COption::kJobsId)->value(), c.jobs);
        EXPECT_EQ(Control<QCheckBox>(again, COption::kStopOnErrorId)->isChecked(), c.stop);
        EXPECT_EQ(Control<QCheckBox>(again, COption::kSkipExistingId)->isChecked(), c.skip);
    }
    // The spin box stops at 16. The temporary COption lives until the end of the full expression,
    // so the returned pointer is still valid for maximum().
    EXPECT_EQ(Control<QSpinBox>(COption(m_settings, IniPath()), COption::kJobsId)->maximum(), 16);
}

TEST_F(OptionTest, TheId3v2VersionIsShownAndStored)
{
    m_settings.outputFolder = QStringLiteral("/out/");
    const struct {
        std::int32_t stored; // in the settings when the dialog opens
        const char* shown;   // the item it shows
        const char* chosen;  // the item chosen before OK
        std::int32_t result; // in the settings after OK
    } cases[] = {
        {kId3v24, "ID3v2.4 (recommended)", "ID3v2.3 (older players and car stereos)", kId3v23},
        {kId3v23, "ID3v2.3 (older players and car stereos)", "ID3v2.4 (recommended)", kId3v24},
        {9, "ID3v2.4 (recommended)", "ID3v2.4 (recommended)", kId3v24}, // a value no file gives
    };
    for (const auto& c : cases) {
        // Each failure is labelled with the stored value of the case that produced it.
        SCOPED_TRACE(c.stored);
        m_settings.id3v2Version = c.stored;
        COption dialog(m_settings, IniPath());
        auto* version = Control<QComboBox>(dialog, COption::kId3v2VersionId);
        EXPECT_EQ(version->currentText(), QLatin1String(c.shown));
        EXPECT_EQ(Control<QLabel>(dialog, COption::kId3v2VersionLabelId)->text(), QStringLiteral("ID3v2 version:"));
        // setCurrentText on a non-editable list selects the item with that exact text.
        version->setCurrentText(QLatin1String(c.chosen));
        Control<QPushButton>(dialog, COption::kOkId)->click();
        EXPECT_EQ(m_settings.id3v2Version, c.result);
    }
}

TEST_F(OptionTest, TheEncodingAndOutputFileChoicesAreShownAndStored)
{
    m_settings.outputFolder = QStringLiteral("/out/");
    {
        COption dialog(m_settings, IniPath());
        // The defaults are CBR with the VBR list disabled but set to V2, and a quality list of
        // three items showing "Fast (9)".
        EXPECT_TRUE(Control<QRadioButton>(dialog, COption::kCbrId)->isChecked());
        EXPECT_FALSE(Control<QComboBox>(dialog, COption::kVbrQualityId)->isEnabled());
        EXPECT_EQ(Control<QComboBox>(dialog, COption::kVbrQualityId)->currentText(),
                  QStringLiteral("V2 (about 190 kbit/s)"));
        EXPECT_EQ(Control<QComboBox>(dialog, COption::kVbrQualityId)->itemText(0),
                  QStringLiteral("V0 (best, about 245 kbit/s)"));
        EXPECT_EQ(Control<QComboBox>(dialog, COption::kVbrQualityId)->itemText(9),
                  QStringLiteral("V9 (smallest, about 65 kbit/s)"));
        EXPECT_EQ(Control<QComboBox>(dialog, COption::kQualityId)->count(), 3);
        EXPECT_EQ(Control<QComboBox>(dialog, COption::kQualityId)->currentText(), QStringLiteral("Fast (9)"));
        EXPECT_FALSE(Control<QCheckBox>(dialog, COption::kKeepFoldersId)->isChecked());
        EXPECT_TRUE(Control<QCheckBox>(dialog, COption::kKeepFoldersId)->isEnabled());
        EXPECT_EQ(Control<QLineEdit>(dialog, COption::kNamePatternId)->text(), QString());
        EXPECT_EQ(Control<QLabel>(dialog, COption::kNameExampleId)->text(),
                  QStringLiteral("Example: song.mp3 (the source's name)"));
        EXPECT_FALSE(Control<QCheckBox>(dialog, COption::kKeepTimeId)->isChecked());
        // VBR: its quality instead of the bit rate, and no note about bit rates.
        Control<QComboBox>(dialog, COption::kFrequencyId)->setCurrentIndex(2); // 11025 Hz lacks 128 kbit/s
        // Under VBR the bit-rate list is disabled, and the note keeps its general text even though
        // 11025 Hz lacks the chosen 128 kbit/s.
        Control<QRadioButton>(dialog, COption::kVbrId)->click();
        EXPECT_TRUE(Control<QComboBox>(dialog, COption::kVbrQualityId)->isEnabled());
        EXPECT_FALSE(Control<QComboBox>(dialog, COption::kBitrateId)->isEnabled());
        EXPECT_EQ(Control<QLabel>(dialog, COption::kNoteId)->text(),
                  QStringLiteral("NOTE: The Bitrate is Estimated  for Stereo 44100 Hz."));
        // Beside the source there is no output folder whose sub-folders could be kept.
        Control<QRadioButton>(dialog, COption::kSameAsSourceId)->click();
        // Choosing "same as source" disables Keep folders.
        EXPECT_FALSE(Control<QCheckBox>(dialog, COption::kKeepFoldersId)->isEnabled());
    }
    const struct {
        bool vbr;
        int vbrQuality, qualityItem, quality;
        bool keepFolders, keepTime;
        QString pattern;
    } cases[] = {
        {true, 0, 2, 2, true, true, QStringLiteral("{artist}/{album}/{track} {title}")},
        {false, 9, 1, 5, false, true, QString()},
        {true, 5, 0, 9, true, false, QStringLiteral("{name}")},
    };
    for (const auto& c : cases) {
        COption dialog(m_settings, IniPath());
        (c.vbr ? Control<QRadioButton>(dialog, COption::kVbrId) : Control<QRadioButton>(dialog, COption::kCbrId))
            ->click();
        // The VBR quality is set and stored even when CBR is chosen: the second case stores 9
        // under CBR. Each mode's value is therefore kept whichever mode is active.
        Control<QComboBox>(dialog, COption::kVbrQualityId)->setCurrentIndex(c.vbrQuality);
        // The quality list maps items to levels: item 0 gives 9, item 1 gives 5 and item 2 gives
        // 2, as the expected quality in each case shows.
        Control<QComboBox>(dialog, COption::kQualityId)->setCurrentIndex(c.qualityItem);
        Control<QCheckBox>(dialog, COption::kKeepFoldersId)->setChecked(c.keepFolders);
        Control<QLineEdit>(dialog, COption::kNamePatternId)->setText(c.pattern);
        Control<QCheckBox>(dialog, COption::kKeepTimeId)->setChecked(c.keepTime);
        Control<QPushButton>(dialog, COption::kOkId)->click();
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(m_settings.encodingMode, c.vbr ? kEncodingVbr : kEncodingCbr);
        EXPECT_EQ(m_settings.vbrQuality, c.vbrQuality);
        EXPECT_EQ(m_settings.quality, c.quality);
        EXPECT_EQ(m_settings.keepFolders, c.keepFolders ? 1 : 0);
        EXPECT_EQ(m_settings.namePattern, c.pattern);
        EXPECT_EQ(m_settings.keepTime, c.keepTime ? 1 : 0);
        COption again(m_settings, IniPath());
        EXPECT_EQ(Control<QRadioButton>(again, COption::kVbrId)->isChecked(), c.vbr);
        EXPECT_EQ(Control<QComboBox>(again, COption::kVbrQualityId)->currentIndex(), c.vbrQuality);
        EXPECT_EQ(Control<QComboBox>(again, COption::kQualityId)->currentIndex(), c.qualityItem);
        EXPECT_EQ(Control<QCheckBox>(again, COption::kKeepFoldersId)->isChecked(), c.keepFolders);
        EXPECT_EQ(Control<QLineEdit>(again, COption::kNamePatternId)->text(), c.pattern);
        EXPECT_EQ(Control<QCheckBox>(again, COption::kKeepTimeId)->isChecked(), c.keepTime);
    }
    // A quality set elsewhere is offered as it is, and kept.
    m_settings.quality = 7;
    COption dialog(m_settings, IniPath());
    EXPECT_EQ(Control<QComboBox>(dialog, COption::kQualityId)->currentText(), QStringLiteral("Level 7"));
    Control<QPushButton>(dialog, COption::kOkId)->click();
    EXPECT_EQ(m_settings.quality, 7);
}

TEST_F(OptionTest, TheNamePatternShowsALiveExampleAndOneThatCannotBeUsedIsRefused)
{
    m_settings.outputFolder = QStringLiteral("/out/");
    COption dialog(m_settings, IniPath());
    // The dialog is shown so that isVisible later shows whether OK closed it, and so grab has a
    // laid-out window.
    dialog.show();
    auto* pattern = Control<QLineEdit>(dialog, COption::kNamePatternId);
    auto* example = Control<QLabel>(dialog, COption::kNameExampleId);
    pattern->setText(QStringLiteral("{artist}/{album}/{track} {title}"));
    EXPECT_EQ(example->text(), QStringLiteral("Example: Bar Artist/Alb/01 AC_DC_ Live.mp3"));
    // The field menu inserts at the cursor.
    pattern->setCursorPosition(int(pattern->text().indexOf(QStringLiteral(" {title}"))));
    auto* fields = Control<QToolButton>(dialog, COption::kNameFieldsId);
    ASSERT_TRUE(fields && fields->menu());
    // Triggers the menu entry whose text is exactly "{disc}"; the earlier ASSERT makes sure the
    // button and its menu exist.
    for (QAction* action : fields->menu()->actions())
        if (action->text() == QStringLiteral("{disc}"))
            action->trigger();
    EXPECT_EQ(pattern->text(), QStringLiteral("{artist}/{album}/{track}{disc} {title}"));
    // The example follows each edit at once: "01" for the track is now followed by the disc's "1",
    // giving "011".
    EXPECT_EQ(example->text(), QStringLiteral("Example: Bar Artist/Alb/011 AC_DC_ Live.mp3"));
    EXPECT_TRUE(dialog.grab().save(QStringLiteral(QV_SCREENSHOT_DIR "/options-names-vbr.png")));

    pattern->setText(QStringLiteral("{artist}/{albm}"));
    // An unknown field is reported in the example label while typing, before OK is pressed.
    EXPECT_EQ(example->text(), QStringLiteral("Cannot be used: unknown field {albm}"));
    Control<QPushButton>(dialog, COption::kOkId)->click();
    // At OK the same reason appears in a box, the dialog stays open, and the pattern is not
    // stored.
    EXPECT_EQ(m_shown, QStringList{QStringLiteral("The file-name pattern cannot be used: unknown field {albm}.")});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(m_settings.namePattern, QString());
}

TEST_F(OptionTest, AnEmptyFolderIsRefusedAndCancelKeepsTheSettings)
{
    m_settings.outputFolder.clear();
    m_settings.bitrateIndex = 5;
    const ConversionSettings before = m_settings;
    COption dialog(m_settings, IniPath());
    dialog.show();
    Control<QRadioButton>(dialog, COption::kSaveFilesToId)->click();
    // The bitrate is changed before the refused OK, and the later asserts show that this change
    // was not stored.
    Control<QComboBox>(dialog, COption::kBitrateId)->setCurrentIndex(16);
    Control<QPushButton>(dialog, COption::kOkId)->click();
    // An empty folder with "save files to" is refused with one box, and the dialog stays open.
    EXPECT_EQ(m_shown, QStringList{QStringLiteral("Invalidate Output Folder!")});
    EXPECT_TRUE(dialog.isVisible());
    Control<QPushButton>(dialog, COption::kCancelId)->click();
    // Cancel leaves both the folder and the bitrate as they were, so the refused OK wrote nothing
    // to the settings.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(m_settings.bitrateIndex, before.bitrateIndex);
    EXPECT_EQ(m_settings.outputFolder, before.outputFolder);
}

TEST_F(OptionTest, AListWithoutASelectionKeepsThePreviousValue)
{
    m_settings.outputFolder = QStringLiteral("/out/");
    m_settings.bitrateIndex = 40; // from a hand-edited file: no item has it
    COption dialog(m_settings, IniPath());
    // An index no item has leaves the list with no selection (-1). OK then keeps the stored 40
    // instead of writing -1.
    EXPECT_EQ(Control<QComboBox>(dialog, COption::kBitrateId)->currentIndex(), -1);
    Control<QPushButton>(dialog, COption::kOkId)->click();
    EXPECT_EQ(m_settings.bitrateIndex, 40);
}

TEST_F(OptionTest, TheChooserStartsAtTheStoredFolderAndOnlyShowsItsChoice)
{
    m_settings.outputFolder = QStringLiteral("/stored/");
    COption dialog(m_settings, IniPath());
    QString startedAt;
    // The chooser is replaced by a function that records the folder the dialog starts at and
    // returns a fixed choice, so no real folder dialog opens.
    dialog.SetFolderChooser([&](QWidget*, const QString& start) -> std::optional<QString> {
        startedAt = start;
        return QStringLiteral("/chosen");
    });
    Control<QPushButton>(dialog, COption::kBrowseId)->click();
    EXPECT_EQ(startedAt, QStringLiteral("/stored/"));
    EXPECT_EQ(Control<QLineEdit>(dialog, COption::kFolderId)->text(), QStringLiteral("/chosen"));
    // Choosing a folder changes only the field. The settings change at OK, where the separator is
    // added.
    EXPECT_EQ(m_settings.outputFolder, QStringLiteral("/stored/"));
    Control<QPushButton>(dialog, COption::kOkId)->click();
    EXPECT_EQ(m_settings.outputFolder, QStringLiteral("/chosen/"));
}

TEST_F(OptionTest, ResetDeletesTheFileAndPutsTheDefaultsInEffectEvenAfterCancel)
{
    QFile ini(IniPath());
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // A file with content makes it visible whether Reset deleted it.
    ini.write("[MP3]\nLameBits=16\n");
    ini.close();
    m_settings.bitrateIndex = 16;
    m_settings.sameAsSource = 1;
    m_settings.lastFolder = QStringLiteral("/music");
    m_settings.id3v2Version = kId3v23;
    m_settings.encodingMode = kEncodingVbr;
    m_settings.quality = 2;
    COption dialog(m_settings, IniPath());
    int resets = 0;
    QObject::connect(&dialog, &COption::settingsReset, [&] { ++resets; });

    // Answering No leaves the file in place and emits no settingsReset.
    m_answer = QMessageBox::No;
    Control<QPushButton>(dialog, COption::kResetId)->click();
    EXPECT_TRUE(QFile::exists(IniPath()));
    EXPECT_EQ(resets, 0);

    m_answer = QMessageBox::Yes;
    // Answering Yes deletes the file, emits settingsReset once, and resets both m_settings and the
    // controls straight away.
    Control<QPushButton>(dialog, COption::kResetId)->click();
    EXPECT_EQ(m_shown.last(), QStringLiteral("Reset ALL Options, Are You Sure?"));
    EXPECT_FALSE(QFile::exists(IniPath()));
    EXPECT_EQ(resets, 1);
    // The default bitrate index is 11, shown as " 128 kbits per second".
    EXPECT_EQ(m_settings.bitrateIndex, 11);
    EXPECT_EQ(m_settings.id3v2Version, kId3v24);
    EXPECT_EQ(Control<QComboBox>(dialog, COption::kId3v2VersionId)->currentText(),
              QStringLiteral("ID3v2.4 (recommended)"));
    EXPECT_EQ(m_settings.sameAsSource, 0);
    EXPECT_EQ(m_settings.lastFolder, QString());
    EXPECT_EQ(m_settings.outputFolder, DefaultOutputFolder());
    EXPECT_EQ(Control<QComboBox>(dialog, COption::kBitrateId)->currentText(), QStringLiteral(" 128 kbits per second"));
    EXPECT_TRUE(Control<QRadioButton>(dialog, COption::kSaveFilesToId)->isChecked());
    EXPECT_TRUE(Control<QRadioButton>(dialog, COption::kCbrId)->isChecked());
    EXPECT_EQ(Control<QComboBox>(dialog, COption::kQualityId)->currentText(), QStringLiteral("Fast (9)"));
    // Cancel after a Reset does not bring back the old values; the defaults stay in effect.
    Control<QPushButton>(dialog, COption::kCancelId)->click();
    EXPECT_EQ(m_settings.bitrateIndex, 11);
}

TEST_F(OptionTest, TheNoteSaysWhichBitRateTheEncoderUsesWhenTheFrequencyLacksTheChosenOne)
{
    COption dialog(m_settings, IniPath());
    auto* note = Control<QLabel>(dialog, COption::kNoteId);
    // 128 kbit/s at 11025 Hz is not available, so the note names the rate the encoder uses instead
    // (64 kbit/s).
    Control<QComboBox>(dialog, COption::kBitrateId)->setCurrentIndex(11);  // 128 kbit/s
    Control<QComboBox>(dialog, COption::kFrequencyId)->setCurrentIndex(2); // 11025 Hz
    EXPECT_EQ(note->text(), QStringLiteral("NOTE: 128 kbit/s is not available at 11025 Hz; using 64 kbit/s."));
    Control<QComboBox>(dialog, COption::kFrequencyId)->setCurrentIndex(8); // 44100 Hz
    EXPECT_EQ(note->text(), QStringLiteral("NOTE: The Bitrate is Estimated  for Stereo 44100 Hz."));
    // The check goes the other way too: 8 kbit/s is below what 44100 Hz offers, and 32 kbit/s is
    // used.
    Control<QComboBox>(dialog, COption::kBitrateId)->setCurrentIndex(0); // 8 kbit/s at 44100 Hz
    EXPECT_EQ(note->text(), QStringLiteral("NOTE: 8 kbit/s is not available at 44100 Hz; using 32 kbit/s."));
    // With the frequency on automatic the rate depends on each source, so the note returns to the
    // general text.
    Control<QComboBox>(dialog, COption::kFrequencyId)->setCurrentIndex(0); // automatic: depends on each source
    EXPECT_EQ(note->text(), QStringLiteral("NOTE: The Bitrate is Estimated  for Stereo 44100 Hz."));

    dialog.show();
    // The long note is brought back on the shown dialog so the layout has to make room for it.
    Control<QComboBox>(dialog, COption::kFrequencyId)->setCurrentIndex(2);
    Control<QComboBox>(dialog, COption::kBitrateId)->setCurrentIndex(11);
    // The wait gives the window time to resize to the longer note before the scroll bars are read.
    QTest::qWait(50); // the dialog grows to a longer note
    auto* body = dialog.findChild<QScrollArea*>(QStringLiteral("scrollingBody"));
    ASSERT_TRUE(body);
    // Both maxima being 0 means the body's content fits with no scrolling in either direction.
    EXPECT_EQ(body->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(body->horizontalScrollBar()->maximum(), 0);
    QDir().mkpath(QStringLiteral(QV_SCREENSHOT_DIR));
    EXPECT_TRUE(dialog.grab().save(QStringLiteral(QV_SCREENSHOT_DIR "/options.png")));
}

// On a screen too small for it (683 x 384 points: 1366 x 768 at scale 2) the dialog stays inside
// the screen: its groups scroll and OK, Cancel and Reset stay in sight. Where there is room it
// shows everything without scrolling.
TEST_F(OptionTest, TheDialogFitsASmallScreen)
{
    COption dialog(m_settings, IniPath());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // The wait lets the layout settle, so the size recorded next is the dialog's full natural
    // size.
    QTest::qWait(50);
    auto* body = dialog.findChild<QScrollArea*>(QStringLiteral("scrollingBody"));
    ASSERT_TRUE(body);
    const QSize whole = dialog.size();

    // 683 x 384 is the small screen described above the test.
    FitDialogToArea(dialog, QRect(0, 0, 683, 384));
    // Pending layout requests are delivered now, so the sizes read next reflect the fitted layout.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // The fitted dialog must leave at least 40 points of height and 10 of width of the area free.
    EXPECT_LE(dialog.height(), 384 - 40);
    EXPECT_LE(dialog.width(), 683 - 10);
    // A vertical range above zero proves the groups now scroll instead of being cut.
    EXPECT_GT(body->verticalScrollBar()->maximum(), 0);
    // The buttons with ids 1 to 3 must each lie wholly inside the dialog, with their positions
    // mapped into dialog coordinates.
    for (const int id : {1, 2, 3}) {
        const auto* button = Control<QPushButton>(dialog, id);
        ASSERT_TRUE(button);
        EXPECT_TRUE(dialog.rect().contains(QRect(button->mapTo(&dialog, QPoint()), button->size()))) << id;
    }
    QDir().mkpath(QStringLiteral(QV_SCREENSHOT_DIR));
    EXPECT_TRUE(dialog.grab().save(QStringLiteral(QV_SCREENSHOT_DIR "/options-small-screen.png")));

    FitDialogToArea(dialog, QRect(0, 0, 2000, 1500));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // Fitting to a large area restores exactly the natural size measured before, and scrolling
    // disappears.
    EXPECT_EQ(dialog.size(), whole);
    EXPECT_EQ(body->verticalScrollBar()->maximum(), 0);
    // Where there is room nothing is cut: every list as wide as its longest item needs, on
    // either page.
    auto* pages = dialog.findChild<QTabWidget*>(ControlName(COption::kPagesId));
    ASSERT_TRUE(pages);
    for (int page = 0; page < pages->count(); ++page) {
        pages->setCurrentIndex(page);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        for (const QComboBox* list : pages->currentWidget()->findChildren<QComboBox*>()) {
            // Only lists that size themselves to their contents are checked against their size
            // hint.
            if (list->sizeAdjustPolicy() == QComboBox::AdjustToContents) {
                EXPECT_GE(list->width(), list->sizeHint().width()) << list->objectName().toStdString();
            }
        }
        // A screenshot is saved for each page, numbered from 1.
        EXPECT_TRUE(dialog.grab().save(QStringLiteral(QV_SCREENSHOT_DIR "/options-page%1.png").arg(page + 1)));
    }
}

} // namespace

namespace {

// Ctrl+PgDown and Ctrl+PgUp turn the pages from whichever control has the keyboard.
TEST_F(OptionTest, CtrlPageKeysTurnThePagesFromAnyControl)
{
    COption dialog(m_settings, IniPath());
    dialog.show();
    // The window must be active for the key clicks to reach the focused control.
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    auto* pages = dialog.findChild<QTabWidget*>(ControlName(COption::kPagesId));
    ASSERT_TRUE(pages);
    for (int page = 0; page < pages->count(); ++page) {
        pages->setCurrentIndex(page);
        // findChildren also returns nested children, so every control inside each page's groups is
        // tried.
        for (QWidget* control : pages->widget(page)->findChildren<QWidget*>()) {
            // Controls that cannot take the keyboard are skipped, since they could never receive
            // the keys.
            if (control->focusPolicy() == Qt::NoFocus || !control->isVisible() || !control->isEnabled())
                continue;
            // The page is set again before each key because the previous key turned it.
            pages->setCurrentIndex(page);
            control->setFocus();
            QTest::keyClick(control, Qt::Key_PageDown, Qt::ControlModifier);
            // The expected index wraps around: with two pages, Ctrl+PgDown from page 1 gives (1 +
            // 1) % 2 = 0.
            EXPECT_EQ(pages->currentIndex(), (page + 1) % pages->count())
                << "Ctrl+PgDown from " << control->metaObject()->className() << " "
                << control->objectName().toStdString();
            pages->setCurrentIndex(page);
            control->setFocus();
            QTest::keyClick(control, Qt::Key_PageUp, Qt::ControlModifier);
            // Adding count before subtracting keeps the index from going negative: from page 0
            // with two pages, (0 + 2 - 1) % 2 = 1.
            EXPECT_EQ(pages->currentIndex(), (page + pages->count() - 1) % pages->count())
                << "Ctrl+PgUp from " << control->metaObject()->className() << " "
                << control->objectName().toStdString();
        }
    }
}

} // namespace
