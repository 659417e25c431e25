#include "Option.h"

#include "SettingsStore.h"
#include "engine/Mp3Bitrates.h"
#include "widgets/FolderDialog.h"
#include "widgets/MessageBoxes.h"
#include "widgets/ScreenFit.h"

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
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

const QString kStandardNote = QStringLiteral("NOTE: The Bitrate is Estimated  for Stereo 44100 Hz.");

std::optional<QString> RunFolderChooser(QWidget* parent, const QString& start)
{
    CFolderDialog chooser(QStringLiteral("Specify the Output Folder"), start, parent);
    if (chooser.DoModal() != CFolderDialog::FOLDER_OK)
        return std::nullopt;
    return chooser.SelectedPath();
}

template <typename Widget>
Widget* Named(Widget* widget, int id)
{
    widget->setObjectName(QStringLiteral("idc_%1").arg(id));
    return widget;
}

// An index without an item (a hand-edited file) leaves the list without a selection.
void SelectIndex(QComboBox* list, std::int16_t index)
{
    list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
}

// The stored index a list stands for; a list without a selection keeps the previous value.
std::int16_t IndexOf(const QComboBox* list, std::int16_t previous)
{
    return list->currentIndex() >= 0 ? std::int16_t(list->currentIndex()) : previous;
}

} // namespace

const QStringList& COption::FrequencyItems()
{
    static const QStringList items = {
        QStringLiteral(" Automatic (Fastest & Optimal Way, Recommended)"),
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
    return items;
}

const QStringList& COption::ChannelModeItems()
{
    static const QStringList items = {
        QStringLiteral(" Automatic (Fastest & Optimal Way, Recommended)"),
        QStringLiteral(" Mono"),
        QStringLiteral(" Stereo"),
        QStringLiteral(" Joint Stereo"),
        QStringLiteral(" Dual Channel"),
    };
    return items;
}

const QStringList& COption::BitrateItems()
{
    static const QStringList items = [] {
        QStringList texts;
        for (const int kbps : kBitrateTable)
            texts << QStringLiteral("%1 kbits per second").arg(kbps, 4);
        return texts;
    }();
    return items;
}

COption::COption(ConversionSettings& settings, const QString& settingsFile, QWidget* parent)
    : QDialog(parent), m_settings(settings), m_settingsFile(settingsFile), m_chooseFolder(RunFolderChooser)
{
    setWindowTitle(QStringLiteral("Options"));
    BuildControls();
    ShowSettings();
}

void COption::BuildControls()
{
    auto* output = new QGroupBox(QStringLiteral("Output Folder"));
    m_sameAsSource = Named(new QRadioButton(QStringLiteral("Same As Source"), output), 1080);
    m_saveFilesTo = Named(new QRadioButton(QStringLiteral("Save Files to"), output), 1081);
    m_outputChoice = new QButtonGroup(this);
    m_outputChoice->addButton(m_sameAsSource);
    m_outputChoice->addButton(m_saveFilesTo);
    m_folder = Named(new QLineEdit(output), 1012);
    m_folder->setReadOnly(true);
    m_folder->setMinimumWidth(fontMetrics().averageCharWidth() * 44);
    m_browse = Named(new QPushButton(QStringLiteral("..."), output), 1047);
    m_browse->setFixedWidth(m_browse->sizeHint().height() * 2);
    connect(m_sameAsSource, &QRadioButton::toggled, this, [this](bool on) { m_browse->setEnabled(!on); });
    connect(m_browse, &QPushButton::clicked, this, &COption::ChooseFolder);

    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(m_saveFilesTo);
    folderRow->addWidget(m_folder, 1);
    folderRow->addWidget(m_browse);
    auto* outputLayout = new QVBoxLayout(output);
    outputLayout->addWidget(m_sameAsSource);
    outputLayout->addLayout(folderRow);

    auto* encoder = new QGroupBox(QStringLiteral("Encoder Settings"));
    auto* firstLabel = Named(new QLabel(QStringLiteral("Sampling Frequency:"), encoder), 1084);
    m_secondLabel = Named(new QLabel(QStringLiteral("Bitrate:"), encoder), 1085);
    m_thirdLabel = Named(new QLabel(QStringLiteral("Channel Mode:"), encoder), 1086);
    m_frequency = Named(new QComboBox(encoder), 1088);
    m_channelMode = Named(new QComboBox(encoder), 1089);
    m_bitrate = Named(new QComboBox(encoder), 1090);
    m_note = Named(new QLabel(encoder), 1091);
    m_note->setWordWrap(true);
    auto* form = new QFormLayout(encoder);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->addRow(firstLabel, m_frequency);
    form->addRow(m_secondLabel, m_channelMode);
    form->addRow(m_thirdLabel, m_bitrate);
    form->addRow(m_note);
    for (QComboBox* list : {m_frequency, m_channelMode, m_bitrate}) {
        list->setSizeAdjustPolicy(QComboBox::AdjustToContents); // no item cut
        connect(list, &QComboBox::currentIndexChanged, this, &COption::UpdateNote);
    }

    auto* batch = new QGroupBox(QStringLiteral("Batch"));
    m_jobs = Named(new QSpinBox(batch), 1100);
    m_jobs->setRange(0, kMaxJobs);
    m_jobs->setSpecialValueText(QStringLiteral("Automatic"));
    m_jobs->setToolTip(QStringLiteral("Automatic converts one file per processor core."));
    auto* jobsRow = new QHBoxLayout;
    jobsRow->addWidget(Named(new QLabel(QStringLiteral("Convert"), batch), 1101));
    jobsRow->addWidget(m_jobs);
    jobsRow->addWidget(Named(new QLabel(QStringLiteral("files at once"), batch), 1102));
    jobsRow->addStretch(1);
    m_stopOnError = Named(new QCheckBox(QStringLiteral("Stop the batch when a file fails"), batch), 1103);
    m_skipExisting = Named(new QCheckBox(QStringLiteral("Skip files whose MP3 exists already"), batch), 1104);
    auto* batchLayout = new QVBoxLayout(batch);
    batchLayout->addLayout(jobsRow);
    batchLayout->addWidget(m_stopOnError);
    batchLayout->addWidget(m_skipExisting);

    auto* buttons = new QDialogButtonBox(this);
    auto* reset = Named(buttons->addButton(QStringLiteral("Reset"), QDialogButtonBox::ResetRole), 3);
    auto* ok = Named(buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole), 1);
    Named(buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole), 2);
    ok->setDefault(true);
    connect(reset, &QPushButton::clicked, this, &COption::Reset);
    connect(buttons, &QDialogButtonBox::accepted, this, &COption::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &COption::reject);

    // The groups scroll above the buttons when the screen is too small for them all.
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(output);
    layout->addWidget(encoder);
    layout->addWidget(BuildTagsGroup());
    layout->addWidget(batch);
    layout->addStretch(1);
    SetScrollingBody(*this, body, buttons);
}

QWidget* COption::BuildTagsGroup()
{
    auto* tags = new QGroupBox(QStringLiteral("Tags"), this);
    m_id3v2Version = Named(new QComboBox(tags), 1130);
    m_id3v2Version->addItem(QStringLiteral("ID3v2.4 (recommended)"), kId3v24);
    m_id3v2Version->addItem(QStringLiteral("ID3v2.3 (older players and car stereos)"), kId3v23);
    m_id3v2Version->setToolTip(
        QStringLiteral("Every field of the Vorbis comment, the pictures and ReplayGain go into this tag.\n"
                       "ID3v2.3 joins several values of a field with \"/\"."));
    auto* label = Named(new QLabel(QStringLiteral("ID3v2 version:"), tags), 1131);
    label->setBuddy(m_id3v2Version);
    auto* row = new QHBoxLayout(tags);
    row->addWidget(label);
    row->addWidget(m_id3v2Version, 1);
    return tags;
}

void COption::ShowSettings()
{
    m_sameAsSource->setChecked(m_settings.sameAsSource != 0);
    m_saveFilesTo->setChecked(m_settings.sameAsSource == 0);
    m_browse->setEnabled(m_settings.sameAsSource == 0);
    m_folder->setText(m_settings.outputFolder);

    const QSignalBlocker blockFrequency(m_frequency), blockMode(m_channelMode), blockBitrate(m_bitrate);
    m_frequency->clear();
    m_frequency->addItems(FrequencyItems());
    m_channelMode->clear();
    m_bitrate->clear();
    m_secondLabel->setText(QStringLiteral("Channel Mode:"));
    m_thirdLabel->setText(QStringLiteral("Bits per Second:"));
    m_channelMode->addItems(ChannelModeItems());
    m_bitrate->addItems(BitrateItems());
    SelectIndex(m_frequency, m_settings.sampleRateIndex);
    SelectIndex(m_channelMode, m_settings.channelMode);
    SelectIndex(m_bitrate, m_settings.bitrateIndex);
    UpdateNote();

    m_jobs->setValue(m_settings.jobs >= 0 && m_settings.jobs <= kMaxJobs ? m_settings.jobs : 0);
    m_stopOnError->setChecked(m_settings.stopOnError != 0);
    m_skipExisting->setChecked(m_settings.ifExists == kIfExistsSkip);
    m_id3v2Version->setCurrentIndex(m_id3v2Version->findData(m_settings.id3v2Version == kId3v23 ? kId3v23 : kId3v24));
}

QString COption::NoteText() const
{
    const int frequency = m_frequency->currentIndex();
    const int bitrate = m_bitrate->currentIndex();
    if (frequency <= 0 || bitrate < 0)
        return kStandardNote;
    const QString note = BitrateAdjustmentNote(kBitrateTable[std::size_t(bitrate)],
                                               std::uint32_t(kSampleRateTable[std::size_t(frequency)]));
    return note.isEmpty() ? kStandardNote : QStringLiteral("NOTE: %1.").arg(note);
}

void COption::UpdateNote()
{
    m_note->setText(NoteText());
}

void COption::ChooseFolder()
{
    // The chooser starts at the stored folder, not at the text shown.
    if (const std::optional<QString> folder = m_chooseFolder(this, m_settings.outputFolder))
        m_folder->setText(*folder);
}

void COption::Reset()
{
    if (ShowMessageBox(this, QMessageBox::Warning, QStringLiteral("Reset ALL Options, Are You Sure?"),
                       QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    QFile::remove(m_settingsFile);
    LoadSettings(m_settings, m_settingsFile);
    m_settings.outputFormat = kOutputFormatMp3;
    ShowSettings();
    Q_EMIT settingsReset();
}

void COption::accept()
{
    const std::int32_t sameAsSource = m_sameAsSource->isChecked() ? 1 : 0;
    QString folder = m_folder->text();
    if (folder.isEmpty() && sameAsSource == 0) {
        ShowMessageBox(this, QMessageBox::Critical, QStringLiteral("Invalidate Output Folder!"));
        return;
    }
    if (!folder.isEmpty() && sameAsSource == 0 && !folder.endsWith(u'/'))
        folder += u'/';

    m_settings.sameAsSource = sameAsSource;
    m_settings.outputFolder = folder;
    m_settings.outputFormat = kOutputFormatMp3;
    m_settings.sampleRateIndex = IndexOf(m_frequency, m_settings.sampleRateIndex);
    m_settings.channelMode = IndexOf(m_channelMode, m_settings.channelMode);
    m_settings.bitrateIndex = IndexOf(m_bitrate, m_settings.bitrateIndex);
    m_settings.jobs = m_jobs->value();
    m_settings.stopOnError = m_stopOnError->isChecked() ? 1 : 0;
    m_settings.ifExists = m_skipExisting->isChecked() ? kIfExistsSkip : kIfExistsNewName;
    m_settings.id3v2Version = m_id3v2Version->currentData().toInt();
    QDialog::accept();
}
