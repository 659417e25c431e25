/*
 * Runs the Options dialog over a ConversionSettings object held by reference. BuildControls makes
 * the two tab pages once. ShowSettings then copies the settings into the controls, and it runs
 * again after Reset. accept checks the output folder and the name pattern, writes every control
 * back into the settings and closes; Cancel changes nothing. Stored list indexes that have no item
 * and encoder levels outside the offered ones are kept as they were, so pressing OK does not lose
 * them. The folder chooser is held as a callable member (RunFolderChooser by default) and called
 * only from ChooseFolder.
 */
#include "Option.h"
#include "widgets/ControlName.h"

#include "SettingsStore.h"
#include "batch/NamePattern.h"
#include "engine/Mp3Bitrates.h"
#include "widgets/FolderDialog.h"
#include "widgets/MessageBoxes.h"
#include "widgets/ScreenFit.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>

namespace {

// Cancel or any result other than FOLDER_OK gives no value, so the caller leaves the shown folder
// as it was.
std::optional<QString> RunFolderChooser(QWidget* parent, const QString& start)
{
    CFolderDialog chooser(COption::tr("Specify the Output Folder"), start, parent);
    if (chooser.DoModal() != CFolderDialog::FOLDER_OK)
        return std::nullopt;
    return chooser.SelectedPath();
}

template <typename Widget>
Widget* Named(Widget* widget, int id)
{
    // Gives the control an object name made by ControlName from its numeric id, so it can be found
    // by that name; the widget is returned so the call can wrap a new expression.
    widget->setObjectName(ControlName(id));
    return widget;
}

// The name a screen reader gives `widget`; a list box's drop-down list is named like the box.
void SetAccessibleName(QWidget* widget, const QString& name, const QString& description = {})
{
    widget->setAccessibleName(name);
    if (!description.isEmpty())
        widget->setAccessibleDescription(description);
    // The drop-down list of a list box is its own widget, so it gets the same name; otherwise a
    // screen reader would announce the open list without one.
    if (auto* list = qobject_cast<QComboBox*>(widget))
        list->view()->setAccessibleName(name);
}

// An index without an item (a hand-edited file) leaves the list without a selection.
void SelectIndex(QComboBox* list, std::int16_t index)
{
    // For example, a stored sampling frequency index of 12 in the ten-item frequency list shows as
    // -1, an empty box.
    list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
}

// The stored index a list stands for; a list without a selection keeps the previous value.
std::int16_t IndexOf(const QComboBox* list, std::int16_t previous)
{
    // Tracing the example above: the empty box gives currentIndex -1, so OK writes the stored 12
    // back unchanged.
    return list->currentIndex() >= 0 ? std::int16_t(list->currentIndex()) : previous;
}

} // namespace

QStringList COption::FrequencyItems()
{
    // The position of an item is the index kept in sampleRateIndex. Item 0 means automatic, and
    // for any later item NoteText reads kSampleRateTable at the same position, so the two must
    // stay in the same order. The leading spaces right-align the numbers.
    return {
        tr(" Automatic (Fastest & Optimal Way, Recommended)"),
        QStringLiteral("   8000 Hertz"),
        QStringLiteral(" 11025 Hertz"),
        QStringLiteral(" 12000 Hertz"),
        QStringLiteral(" 16000 Hertz"),
        QStringLiteral(" 22050 Hertz"),
        QStringLiteral(" 24000 Hertz"),
        QStringLiteral(" 32000 Hertz"),
        QStringLiteral(" 44100 Hertz"),
        QStringLiteral(" 48000 Hertz"),
    };
}

QStringList COption::ChannelModeItems()
{
    return {
        tr(" Automatic (Fastest & Optimal Way, Recommended)"),
        tr(" Mono"),
        tr(" Stereo"),
        tr(" Joint Stereo"),
        tr(" Dual Channel"),
    };
}

QStringList COption::VbrQualityItems()
{
    QStringList texts;
    // The item index equals the VBR level, running from 0 to kMaxQuality inclusive. Level 0 reads
    // "V0 (best, about N kbit/s)", the last level gets "smallest, ", and the middle levels get an
    // empty second argument, giving "V3 (about N kbit/s)".
    for (int q = 0; q <= kMaxQuality; ++q)
        texts << tr("V%1 (%2about %3 kbit/s)")
                     .arg(q)
                     .arg(q == 0             ? tr("best, ")
                          : q == kMaxQuality ? tr("smallest, ")
                                             : QString())
                     .arg(TypicalVbrKbps(q));
    return texts;
}

QList<std::pair<QString, int>> COption::QualityLevels()
{
    // The level is stored as item data, not as the position, so ShowSettings and accept look it up
    // by value and the order of these rows can change freely.
    return {
        {tr("Fast (9)"), 9},
        {tr("Normal (5)"), 5},
        {tr("High (2)"), 2},
    };
}

QStringList COption::BitrateItems()
{
    QStringList texts;
    // One item per kBitrateTable entry, in the table's order, so an item's index is the stored
    // bitrateIndex. The field width of 4 pads with spaces, so 128 becomes " 128" and 32 becomes "
    // 32".
    for (const int kbps : kBitrateTable)
        texts << tr("%1 kbits per second").arg(kbps, 4);
    return texts;
}

// The controls must exist before ShowSettings fills them. m_settings is changed only by accept and
// Reset.
COption::COption(ConversionSettings& settings, const QString& settingsFile, QWidget* parent)
    : QDialog(parent), m_settings(settings), m_settingsFile(settingsFile), m_chooseFolder(RunFolderChooser)
{
    setWindowTitle(tr("Options"));
    BuildControls();
    ShowSettings();
}

void COption::BuildControls()
{
    auto* output = new QGroupBox(tr("Output Folder"));
    m_sameAsSource = Named(new QRadioButton(tr("Same As Source"), output), kSameAsSourceId);
    m_saveFilesTo = Named(new QRadioButton(tr("Save Files to"), output), kSaveFilesToId);
    m_outputChoice = new QButtonGroup(this);
    m_outputChoice->addButton(m_sameAsSource);
    m_outputChoice->addButton(m_saveFilesTo);
    m_folder = Named(new QLineEdit(output), kFolderId);
    m_folder->setReadOnly(true);
    // Wide enough for about 44 average characters of the dialog's font.
    m_folder->setMinimumWidth(fontMetrics().averageCharWidth() * 44);
    m_browse = Named(new QPushButton(QStringLiteral("..."), output), kBrowseId);
    m_browse->setFixedWidth(m_browse->sizeHint().height() * 2);
    // toggled fires only when the state changes, so ShowSettings sets the browse button's enabled
    // state itself as well.
    connect(m_sameAsSource, &QRadioButton::toggled, this, [this](bool on) { m_browse->setEnabled(!on); });
    connect(m_browse, &QPushButton::clicked, this, &COption::ChooseFolder);
    SetAccessibleName(m_folder, tr("Output folder"));
    SetAccessibleName(m_browse, tr("Choose output folder"));

    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(m_saveFilesTo);
    folderRow->addWidget(m_folder, 1);
    folderRow->addWidget(m_browse);
    m_keepFolders = Named(new QCheckBox(tr("Keep the sub-folders of loaded folders"), output), kKeepFoldersId);
    m_keepFolders->setToolTip(
        tr("Each MP3 goes into the same sub-folder of the output folder as its "
           "source has below the folder that was loaded."));
    // The sub-folder option applies only to a chosen output folder, so it is greyed out while Same
    // As Source is on.
    connect(m_sameAsSource, &QRadioButton::toggled, m_keepFolders, &QWidget::setDisabled);
    auto* outputLayout = new QVBoxLayout(output);
    outputLayout->addWidget(m_sameAsSource);
    outputLayout->addLayout(folderRow);
    outputLayout->addWidget(m_keepFolders);

    auto* encoder = new QGroupBox(tr("Encoder Settings"));
    auto* firstLabel = Named(new QLabel(tr("Sampling Frequency:"), encoder), kFirstLabelId);
    m_secondLabel = Named(new QLabel(tr("Bitrate:"), encoder), kSecondLabelId);
    m_thirdLabel = Named(new QLabel(tr("Channel Mode:"), encoder), kThirdLabelId);
    m_frequency = Named(new QComboBox(encoder), kFrequencyId);
    m_channelMode = Named(new QComboBox(encoder), kChannelModeId);
    m_bitrate = Named(new QComboBox(encoder), kBitrateId);
    m_note = Named(new QLabel(encoder), kNoteId);
    m_note->setWordWrap(true);
    auto* form = new QFormLayout(encoder);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    // Constant bit rate at the rate below, or VBR at the quality beside it.
    m_cbr = Named(new QRadioButton(tr("CBR"), encoder), kCbrId);
    m_vbr = Named(new QRadioButton(tr("VBR"), encoder), kVbrId);
    m_vbrQuality = Named(new QComboBox(encoder), kVbrQualityId);
    m_vbrQuality->addItems(VbrQualityItems());
    auto* modeRow = new QHBoxLayout;
    modeRow->addWidget(m_cbr);
    modeRow->addWidget(m_vbr);
    modeRow->addWidget(m_vbrQuality, 1);
    m_quality = Named(new QComboBox(encoder), kQualityId);
    m_quality->setToolTip(tr("How hard the encoder works: Fast is the quickest, High sounds best."));
    auto* modeLabel = Named(new QLabel(tr("Bit Rate Mode:"), encoder), kBitRateModeLabelId);
    auto* qualityLabel = Named(new QLabel(tr("Encoder Quality:"), encoder), kQualityLabelId);
    form->addRow(firstLabel, m_frequency);
    form->addRow(m_secondLabel, m_channelMode);
    form->addRow(modeLabel, modeRow);
    form->addRow(m_thirdLabel, m_bitrate);
    form->addRow(qualityLabel, m_quality);
    // Each label labels its list for a screen reader, which names a list box by its entry; the
    // VBR quality's list has the row's label (and says what it is in its description).
    firstLabel->setBuddy(m_frequency);
    m_secondLabel->setBuddy(m_channelMode);
    modeLabel->setBuddy(m_vbrQuality);
    m_thirdLabel->setBuddy(m_bitrate);
    qualityLabel->setBuddy(m_quality);
    form->addRow(m_note);
    SetAccessibleName(m_frequency, tr("Sampling frequency"));
    SetAccessibleName(m_channelMode, tr("Channel mode"));
    SetAccessibleName(m_bitrate, tr("Bit rate"));
    SetAccessibleName(m_cbr, tr("CBR"), tr("Constant bit rate"));
    SetAccessibleName(m_vbr, tr("VBR"), tr("Variable bit rate, at the quality beside it"));
    SetAccessibleName(m_vbrQuality, tr("VBR quality"), tr("VBR quality"));
    SetAccessibleName(m_quality, tr("Encoder quality"));
    // The rows' order, not the order the lists were made in.
    const std::array<QWidget*, 7> rows = {m_frequency, m_channelMode, m_cbr, m_vbr, m_vbrQuality, m_bitrate, m_quality};
    for (std::size_t i = 1; i < rows.size(); ++i)
        setTabOrder(rows[i - 1], rows[i]);
    // Only these three lists feed the note directly; the VBR button reaches it through
    // UpdateEncodingControls, which also calls UpdateNote.
    for (QComboBox* list : {m_frequency, m_channelMode, m_bitrate}) {
        list->setSizeAdjustPolicy(QComboBox::AdjustToContents); // no item cut
        connect(list, &QComboBox::currentIndexChanged, this, &COption::UpdateNote);
    }
    connect(m_vbr, &QRadioButton::toggled, this, &COption::UpdateEncodingControls);

    auto* batch = new QGroupBox(tr("Batch"));
    m_jobs = Named(new QSpinBox(batch), kJobsId);
    // 0 is shown as "Automatic" through the special value text, and it is stored as 0.
    m_jobs->setRange(0, kMaxJobs);
    m_jobs->setSpecialValueText(tr("Automatic"));
    m_jobs->setToolTip(tr("Automatic converts one file per processor core."));
    auto* jobsRow = new QHBoxLayout;
    //: Before the number of files: "Convert [n] files at once".
    jobsRow->addWidget(Named(new QLabel(tr("Convert"), batch), kJobsLabelId));
    jobsRow->addWidget(m_jobs);
    //: After the number of files: "Convert [n] files at once".
    jobsRow->addWidget(Named(new QLabel(tr("files at once"), batch), kJobsUnitLabelId));
    jobsRow->addStretch(1);
    SetAccessibleName(m_jobs, tr("Files converted at once"));
    m_stopOnError = Named(new QCheckBox(tr("Stop the batch when a file fails"), batch), kStopOnErrorId);
    m_skipExisting = Named(new QCheckBox(tr("Skip files whose MP3 exists already"), batch), kSkipExistingId);
    auto* batchLayout = new QVBoxLayout(batch);
    batchLayout->addLayout(jobsRow);
    batchLayout->addWidget(m_stopOnError);
    batchLayout->addWidget(m_skipExisting);

    auto* buttons = new QDialogButtonBox(this);
    // A reset-role button triggers neither accepted nor rejected, so it is wired directly to
    // Reset.
    auto* reset = Named(buttons->addButton(tr("Reset"), QDialogButtonBox::ResetRole), kResetId);
    auto* ok = Named(buttons->addButton(tr("OK"), QDialogButtonBox::AcceptRole), kOkId);
    Named(buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole), kCancelId);
    ok->setDefault(true);
    connect(reset, &QPushButton::clicked, this, &COption::Reset);
    // This goes to the overridden accept, which may return without closing when a check fails.
    connect(buttons, &QDialogButtonBox::accepted, this, &COption::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &COption::reject);

    // Two pages: where the files go and how they are encoded, then how they are named and
    // tagged and how a batch runs. The pages scroll above the buttons when the screen is too
    // small for them.
    auto* pages = Named(new QTabWidget(this), kPagesId);
    SetAccessibleName(pages, tr("Option pages"));
    pages->addTab(Page({output, encoder}), tr("Conversion"));
    pages->addTab(Page({BuildOutputFilesGroup(), BuildTagsGroup(), batch}), tr("Files, Tags and Batch"));
    // Ctrl+PgDown and Ctrl+PgUp turn the pages from any control (the tab widget itself knows
    // only Ctrl+Tab).
    for (const auto& [keys, step] :
         {std::pair{Qt::CTRL | Qt::Key_PageDown, 1}, std::pair{Qt::CTRL | Qt::Key_PageUp, -1}})
        connect(new QShortcut(QKeySequence(keys), this), &QShortcut::activated, pages, [pages, step = step] {
            // Adding the page count keeps the sum positive before the modulo: with two pages,
            // PageDown from page 1 gives (1 + 1 + 2) % 2 = 0, and PageUp from page 0 gives (0 - 1
            // + 2) % 2 = 1.
            pages->setCurrentIndex((pages->currentIndex() + step + pages->count()) % pages->count());
        });
    SetScrollingBody(*this, pages, buttons);
}

QWidget* COption::Page(const std::initializer_list<QWidget*>& groups)
{
    // The groups are reparented to the page by the layout; the closing stretch keeps them at the
    // top when the page is taller than they need.
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    for (QWidget* group : groups)
        layout->addWidget(group);
    layout->addStretch(1);
    return page;
}

QWidget* COption::BuildTagsGroup()
{
    auto* tags = new QGroupBox(tr("Tags"), this);
    m_id3v2Version = Named(new QComboBox(tags), kId3v2VersionId);
    // The item data is the version constant, so the settings are matched by value with findData
    // and currentData, not by the item's position.
    m_id3v2Version->addItem(tr("ID3v2.4 (recommended)"), kId3v24);
    m_id3v2Version->addItem(tr("ID3v2.3 (older players and car stereos)"), kId3v23);
    m_id3v2Version->setToolTip(
        tr("Every field of the Vorbis comment, the pictures and ReplayGain go into this tag.\n"
           "ID3v2.3 joins several values of a field with \"/\"."));
    auto* label = Named(new QLabel(tr("ID3v2 version:"), tags), kId3v2VersionLabelId);
    label->setBuddy(m_id3v2Version);
    SetAccessibleName(m_id3v2Version, tr("ID3v2 version"));
    auto* row = new QHBoxLayout(tags);
    row->addWidget(label);
    row->addWidget(m_id3v2Version, 1);
    return tags;
}

QWidget* COption::BuildOutputFilesGroup()
{
    auto* group = new QGroupBox(tr("Output Files"), this);
    // An empty pattern keeps the source's name, as the placeholder and NameExample both say.
    m_namePattern = Named(new QLineEdit(group), kNamePatternId);
    m_namePattern->setPlaceholderText(tr("the source's name"));
    m_namePattern->setToolTip(
        tr("Fields: %1. A \"/\" makes a sub-folder.").arg(NamePatternFields().join(QStringLiteral(" "))));
    auto* fields = Named(new QToolButton(group), kNameFieldsId);
    fields->setText(QStringLiteral("{ }"));
    fields->setToolTip(tr("Insert a field"));
    fields->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(fields);
    for (const QString& field : NamePatternFields())
        menu->addAction(field, this, [this, field] { m_namePattern->insert(field); });
    fields->setMenu(menu);
    SetAccessibleName(fields, tr("Insert a field"));
    SetAccessibleName(m_namePattern, tr("File names"));
    m_nameExample = Named(new QLabel(group), kNameExampleId);
    // Plain text, so whatever the user types into the pattern is never read as markup in the
    // example line.
    m_nameExample->setTextFormat(Qt::PlainText);
    m_nameExample->setWordWrap(true);
    connect(m_namePattern, &QLineEdit::textChanged, this, &COption::UpdateNameExample);
    m_keepTime = Named(new QCheckBox(tr("Give each MP3 its source's modification time"), group), kKeepTimeId);

    auto* patternRow = new QHBoxLayout;
    patternRow->addWidget(m_namePattern, 1);
    patternRow->addWidget(fields);
    auto* form = new QFormLayout(group);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    auto* namesLabel = Named(new QLabel(tr("File Names:"), group), kNamePatternLabelId);
    namesLabel->setBuddy(m_namePattern);
    form->addRow(namesLabel, patternRow);
    form->addRow(QString(), m_nameExample);
    form->addRow(m_keepTime);
    return group;
}

// Every list is cleared and filled again, so a second call, from Reset, does not add duplicate
// items.
void COption::ShowSettings()
{
    m_sameAsSource->setChecked(m_settings.sameAsSource != 0);
    m_saveFilesTo->setChecked(m_settings.sameAsSource == 0);
    m_browse->setEnabled(m_settings.sameAsSource == 0);
    m_folder->setText(m_settings.outputFolder);

    // The blockers last until the function returns. They keep currentIndexChanged from calling
    // UpdateNote while the lists are cleared, refilled and selected, when one list can be full and
    // another still empty. UpdateNote is called once by hand below.
    const QSignalBlocker blockFrequency(m_frequency), blockMode(m_channelMode), blockBitrate(m_bitrate);
    m_frequency->clear();
    m_frequency->addItems(FrequencyItems());
    m_channelMode->clear();
    m_bitrate->clear();
    m_secondLabel->setText(tr("Channel Mode:"));
    m_thirdLabel->setText(tr("Bits per Second:"));
    m_channelMode->addItems(ChannelModeItems());
    m_bitrate->addItems(BitrateItems());
    SelectIndex(m_frequency, m_settings.sampleRateIndex);
    SelectIndex(m_channelMode, m_settings.channelMode);
    SelectIndex(m_bitrate, m_settings.bitrateIndex);
    UpdateNote();
    m_keepFolders->setChecked(m_settings.keepFolders != 0);
    m_keepFolders->setEnabled(m_settings.sameAsSource == 0);
    m_namePattern->setText(m_settings.namePattern);
    UpdateNameExample();
    m_keepTime->setChecked(m_settings.keepTime != 0);

    (m_settings.encodingMode == kEncodingVbr ? m_vbr : m_cbr)->setChecked(true);
    SelectIndex(m_vbrQuality, m_settings.vbrQuality);
    // A level set elsewhere (Config.ini, the command line) is offered too, so that OK keeps it.
    m_quality->clear();
    for (const auto& [text, value] : QualityLevels())
        m_quality->addItem(text, value);
    // For example, a stored level 7 is not among 9, 5 and 2, so an item "Level 7" with data 7 is
    // added and selected, and accept writes 7 back.
    if (m_quality->findData(int(m_settings.quality)) < 0)
        m_quality->addItem(tr("Level %1").arg(m_settings.quality), int(m_settings.quality));
    m_quality->setCurrentIndex(m_quality->findData(int(m_settings.quality)));
    UpdateEncodingControls();

    // An out-of-range count, such as -3, shows as 0 (Automatic), and OK then stores 0.
    m_jobs->setValue(m_settings.jobs >= 0 && m_settings.jobs <= kMaxJobs ? m_settings.jobs : 0);
    m_stopOnError->setChecked(m_settings.stopOnError != 0);
    // Only kIfExistsSkip checks the box; any other stored value shows unchecked, and OK then
    // stores kIfExistsNewName.
    m_skipExisting->setChecked(m_settings.ifExists == kIfExistsSkip);
    // Any version other than kId3v23 selects ID3v2.4.
    m_id3v2Version->setCurrentIndex(m_id3v2Version->findData(m_settings.id3v2Version == kId3v23 ? kId3v23 : kId3v24));
}

QString COption::NoteText() const
{
    const int frequency = m_frequency->currentIndex();
    const int bitrate = m_bitrate->currentIndex();
    const QString standard = tr("NOTE: The Bitrate is Estimated  for Stereo 44100 Hz.");
    // The standard note is shown while the frequency is automatic (index 0) or not selected (-1),
    // while no bitrate is selected, or while VBR is on, because then no fixed rate pair exists to
    // check.
    if (frequency <= 0 || bitrate < 0 || m_vbr->isChecked())
        return standard;
    // The engine's note (BitrateAdjustmentNote), in the user's language.
    const int kbps = kBitrateTable[std::size_t(bitrate)];
    const auto rate = std::uint32_t(kSampleRateTable[std::size_t(frequency)]);
    // The chosen rate is compared with NearestLegalBitrateKbps for that sample rate. When the two
    // agree, the standard note stays; when they differ, the note names the chosen rate, the sample
    // rate and the rate that will be used instead.
    const int legal = NearestLegalBitrateKbps(kbps, rate);
    return legal == kbps
               ? standard
               : tr("NOTE: %1 kbit/s is not available at %2 Hz; using %3 kbit/s.").arg(kbps).arg(rate).arg(legal);
}

void COption::UpdateNote()
{
    m_note->setText(NoteText());
}

void COption::UpdateEncodingControls()
{
    // VBR enables the quality list and greys out the bitrate list together with its label; CBR
    // does the opposite.
    const bool vbr = m_vbr->isChecked();
    m_vbrQuality->setEnabled(vbr);
    m_bitrate->setEnabled(!vbr);
    m_thirdLabel->setEnabled(!vbr);
    UpdateNote();
}

QString COption::NameExample(const QString& pattern)
{
    if (pattern.isEmpty())
        return tr("Example: song.mp3 (the source's name)");
    // Sample values include "/" and ":", so the example shows how ExpandNamePattern treats such
    // characters inside a field.
    const NameFields sample{QStringLiteral("song"), QStringLiteral("Bar Artist"),  QStringLiteral("Bar Artist"),
                            QStringLiteral("Alb"),  QStringLiteral("AC/DC: Live"), QStringLiteral("1/9"),
                            QStringLiteral("1/2"),  QStringLiteral("2019-05-01"),  QStringLiteral("Rock")};
    const ExpandedName name = ExpandNamePattern(pattern, sample);
    return name.error.isEmpty() ? tr("Example: %1").arg(name.path) : tr("Cannot be used: %1").arg(name.error);
}

void COption::UpdateNameExample()
{
    const QString pattern = m_namePattern->text();
    m_nameExample->setText(NameExample(pattern));
    // The palette is taken from the parent each time, so a pattern that becomes usable again
    // returns to the normal text color; only a non-empty NamePatternError turns the line red.
    QPalette palette = m_nameExample->parentWidget()->palette();
    if (!NamePatternError(pattern).isEmpty())
        palette.setColor(QPalette::WindowText, Qt::red);
    m_nameExample->setPalette(palette);
}

void COption::ChooseFolder()
{
    // The chooser starts at the stored folder, not at the text shown.
    if (const std::optional<QString> folder = m_chooseFolder(this, m_settings.outputFolder))
        m_folder->setText(*folder);
}

void COption::Reset()
{
    if (ShowMessageBox(this, QMessageBox::Warning, tr("Reset ALL Options, Are You Sure?"),
                       QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // The result of the removal is ignored, so a missing file does not stop the reset.
    // LoadSettings then reads from the same path.
    QFile::remove(m_settingsFile);
    // m_settings changes at once, and pressing Cancel afterwards does not bring the old values
    // back.
    LoadSettings(m_settings, m_settingsFile);
    m_settings.outputFormat = kOutputFormatMp3;
    ShowSettings();
    // Tells listeners that the settings object changed while the dialog is still open.
    Q_EMIT settingsReset();
}

void COption::accept()
{
    const std::int32_t sameAsSource = m_sameAsSource->isChecked() ? 1 : 0;
    QString folder = m_folder->text();
    // With Save Files to chosen and no folder, the dialog stays open and nothing is written.
    if (folder.isEmpty() && sameAsSource == 0) {
        ShowMessageBox(this, QMessageBox::Critical, tr("Invalidate Output Folder!"));
        return;
    }
    // For example, "/music" is stored as "/music/"; an empty folder under Same As Source stays
    // empty.
    if (!folder.isEmpty() && sameAsSource == 0 && !folder.endsWith(u'/'))
        folder += u'/';
    // Both checks run before any field is written, so an OK that is refused leaves m_settings
    // exactly as it was.
    if (const QString error = NamePatternError(m_namePattern->text()); !error.isEmpty()) {
        ShowMessageBox(this, QMessageBox::Critical, tr("The file-name pattern cannot be used: %1.").arg(error));
        m_namePattern->setFocus();
        return;
    }

    m_settings.sameAsSource = sameAsSource;
    m_settings.outputFolder = folder;
    m_settings.outputFormat = kOutputFormatMp3;
    m_settings.sampleRateIndex = IndexOf(m_frequency, m_settings.sampleRateIndex);
    m_settings.channelMode = IndexOf(m_channelMode, m_settings.channelMode);
    m_settings.bitrateIndex = IndexOf(m_bitrate, m_settings.bitrateIndex);
    m_settings.jobs = m_jobs->value();
    m_settings.stopOnError = m_stopOnError->isChecked() ? 1 : 0;
    m_settings.ifExists = m_skipExisting->isChecked() ? kIfExistsSkip : kIfExistsNewName;
    // The item data of the version list, either kId3v24 or kId3v23.
    m_settings.id3v2Version = m_id3v2Version->currentData().toInt();
    m_settings.encodingMode = m_vbr->isChecked() ? kEncodingVbr : kEncodingCbr;
    m_settings.vbrQuality = IndexOf(m_vbrQuality, m_settings.vbrQuality);
    // Read from the item data, which includes an added "Level n" item, so a level set outside the
    // dialog is kept.
    m_settings.quality = std::int16_t(m_quality->currentData().toInt());
    m_settings.keepFolders = m_keepFolders->isChecked() ? 1 : 0;
    m_settings.namePattern = m_namePattern->text();
    m_settings.keepTime = m_keepTime->isChecked() ? 1 : 0;
    // Closes the dialog with the Accepted result only after the settings have been written.
    QDialog::accept();
}
