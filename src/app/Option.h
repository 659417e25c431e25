#pragma once
// COption: the modal "Options" dialog. It edits where the MP3 files go (beside each source, or
// into one folder chosen with the folder chooser, keeping the sub-folders of loaded folders),
// how they are named (a file-name pattern with a live example) and whether they get their
// source's time, the encoder choices (frequency, channels, constant bit rate or VBR quality,
// the encoder's quality), how a batch runs (files converted at once, stop at a failed file,
// skip existing MP3s) and the ID3v2 version of the tags, and can reset
// every setting to its default. OK stores the choices into the settings in memory; nothing is
// written to Config.ini here (the application saves it when it closes). Reset deletes the file
// and loads the defaults at once, also when the dialog is then cancelled. On a screen too small
// for it (widgets/ScreenFit.h) the groups scroll above the buttons.
//
// Threads: GUI thread only.

#include "engine/ConversionSettings.h"

#include <QDialog>
#include <functional>
#include <initializer_list>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

class COption : public QDialog {
    Q_OBJECT

public:
    // The dialog's control ids, also the widgets' object names (ControlName).
    enum ControlId : int {
        kOkId = 1,
        kCancelId = 2,
        kResetId = 3,
        kFolderId = 1012,
        kBrowseId = 1047,
        kSameAsSourceId = 1080,
        kSaveFilesToId = 1081,
        kFirstLabelId = 1084,
        kSecondLabelId = 1085,
        kThirdLabelId = 1086,
        kFrequencyId = 1088,
        kChannelModeId = 1089,
        kBitrateId = 1090,
        kNoteId = 1091,
        kJobsId = 1100,
        kJobsLabelId = 1101,
        kJobsUnitLabelId = 1102,
        kStopOnErrorId = 1103,
        kSkipExistingId = 1104,
        kCbrId = 1110,
        kVbrId = 1111,
        kVbrQualityId = 1112,
        kQualityId = 1113,
        kBitRateModeLabelId = 1114,
        kQualityLabelId = 1115,
        kKeepFoldersId = 1120,
        kNamePatternId = 1121,
        kNameExampleId = 1122,
        kKeepTimeId = 1123,
        kNameFieldsId = 1124,
        kNamePatternLabelId = 1125,
        kId3v2VersionId = 1130,
        kId3v2VersionLabelId = 1131,
        kPagesId = 1140,
    };

    // Item texts of the three lists, in index order (the index is the stored value), in the
    // language of the installed translators.
    static QStringList FrequencyItems();
    static QStringList ChannelModeItems();
    static QStringList BitrateItems();
    // The VBR qualities 0..9 with their typical average bit rates, in index order.
    static QStringList VbrQualityItems();
    // The encoder's named quality levels (fast 9, normal 5, high 2): their texts and values.
    static QList<std::pair<QString, int>> QualityLevels();
    // The live example under the name pattern: the MP3's name for a sample song, or the reason
    // the pattern cannot be used.
    static QString NameExample(const QString& pattern);

    // `settings` is read now and written on OK and Reset; `settingsFile` is the file Reset deletes.
    COption(ConversionSettings& settings, const QString& settingsFile, QWidget* parent = nullptr);

    // Runs the folder chooser from `start`; returns the chosen folder, or nothing when cancelled.
    // Tests replace it.
    using FolderChooser = std::function<std::optional<QString>(QWidget* parent, const QString& start)>;
    void SetFolderChooser(FolderChooser chooser) { m_chooseFolder = std::move(chooser); }

    // The note under the lists for the current choices: the standard note, or what the encoder
    // will do instead of a bit rate that the chosen frequency lacks.
    QString NoteText() const;

public Q_SLOTS:
    void accept() override;
    // Asks, then deletes the settings file and shows the defaults, which are in effect at once.
    void Reset();

Q_SIGNALS:
    // Reset put the defaults into the settings (the status line shows them at once).
    void settingsReset();

private:
    void BuildControls();
    QWidget* BuildTagsGroup();
    // A page of the dialog's tabs: `groups` one above the other.
    QWidget* Page(const std::initializer_list<QWidget*>& groups);
    void ShowSettings();
    void ChooseFolder();
    void UpdateNote();
    QWidget* BuildOutputFilesGroup();
    void UpdateEncodingControls();
    void UpdateNameExample();

    ConversionSettings& m_settings;
    QString m_settingsFile;
    FolderChooser m_chooseFolder;

    QButtonGroup* m_outputChoice = nullptr;
    QRadioButton* m_sameAsSource = nullptr;
    QRadioButton* m_saveFilesTo = nullptr;
    QLineEdit* m_folder = nullptr;
    QPushButton* m_browse = nullptr;
    QLabel* m_secondLabel = nullptr;
    QLabel* m_thirdLabel = nullptr;
    QComboBox* m_frequency = nullptr;
    QComboBox* m_channelMode = nullptr;
    QComboBox* m_bitrate = nullptr;
    QLabel* m_note = nullptr;
    QRadioButton* m_cbr = nullptr;
    QRadioButton* m_vbr = nullptr;
    QComboBox* m_vbrQuality = nullptr;
    QComboBox* m_quality = nullptr; // items carry the quality as data
    QCheckBox* m_keepFolders = nullptr;
    QLineEdit* m_namePattern = nullptr;
    QLabel* m_nameExample = nullptr;
    QCheckBox* m_keepTime = nullptr;
    QSpinBox* m_jobs = nullptr; // 0 shows "Automatic"
    QCheckBox* m_stopOnError = nullptr;
    QCheckBox* m_skipExisting = nullptr;
    QComboBox* m_id3v2Version = nullptr; // each item's data is its version
};
