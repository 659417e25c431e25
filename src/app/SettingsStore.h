#pragma once
// Where the conversion settings live (Config.ini in the user's configuration folder), and
// reading and writing them there. Every function may run on any thread; none keeps state.

#include "engine/ConversionSettings.h"

#include <QString>

// $XDG_CONFIG_HOME/Quillvane (~/.config/Quillvane by default), without a trailing "/".
QString SettingsFolder();
// SettingsFolder() + "/Config.ini".
QString SettingsFilePath();

// The folder MP3 files go to until the user picks one, ending in "/": the user's music
// folder, else the desktop folder, else the home folder. A folder that does not exist is
// passed over.
QString DefaultOutputFolder();

// Fills the stored fields of `settings` from the INI file at `path`; outputFormat is
// left alone. Keys and defaults (used when a key is missing):
//   [OUTPUT] SameAsSrc    -> sameAsSource     0
//   [OUTPUT] DesDir       -> outputFolder     DefaultOutputFolder() (an empty value stays empty;
//                                             a relative one is taken from the home folder)
//   [OUTPUT] LastDir      -> lastFolder       empty
//   [OUTPUT] KeepTime     -> keepTime         0
//   [OUTPUT] KeepFolders  -> keepFolders      0
//   [OUTPUT] NamePattern  -> namePattern      empty (a pattern that cannot be used reads as empty)
//   [MP3]    LameBits     -> bitrateIndex     kDefaultBitrateIndex (11, 128 kbit/s)
//   [MP3]    LameChannel  -> channelMode      0 (automatic)
//   [MP3]    Freq         -> sampleRateIndex  0 (automatic)
//   [MP3]    Mode         -> encodingMode     0 (CBR; 1 VBR)
//   [MP3]    VbrQuality   -> vbrQuality       2
//   [MP3]    Quality      -> quality          9 (fastest)
//   [MP3]    Id3v2Version -> id3v2Version     4 (ID3v2.4; 3 gives ID3v2.3, anything else 4)
//   [BATCH]  Jobs         -> jobs             0 (automatic)
//   [BATCH]  StopOnError  -> stopOnError      1
//   [BATCH]  IfExists     -> ifExists         0 (a new " (n)" name)
// A number is the digits that start the value, after an optional sign ("16 ; best" is 16).
// An index that has no digits or falls outside its range (bit rates 0..16, channel modes
// 0..4, frequencies 0..9, jobs 0..16, IfExists 0..1, Mode 0..1, the qualities 0..9) gets the
// default. SameAsSrc, StopOnError, KeepTime and KeepFolders are flags: any number but 0 reads
// as 1.
// A missing file gives the defaults and returns true. Returns false only when the file
// exists but cannot be read; `settings` then holds the defaults.
bool LoadSettings(ConversionSettings& settings, const QString& path = SettingsFilePath());

// Writes the keys above into the INI file at `path`, in that order within each section
// ([OUTPUT], [MP3], then [BATCH]), keeping everything else the file holds, and replaces the file
// atomically: when anything fails the old file stays exactly as it was. Creates the file's folder
// when it is missing. Returns false when the folder cannot be created, the existing file cannot
// be read (it would be overwritten unseen), or the file cannot be written (a full disk, a
// read-only file or folder), with the system's reason in `error` when given.
bool SaveSettings(const ConversionSettings& settings, const QString& path = SettingsFilePath(),
                  QString* error = nullptr);

// What PrepareSettingsFile could not do.
struct SettingsPreparation {
    QString folderFailed;    // the settings folder that could not be created; empty when it exists
    bool loadFailed = false; // the file exists but could not be read
};

// Start-up: puts the default output folder into `settings`, creates the folder of `path` with its
// parents when it is missing, then loads the file when it exists, or creates it empty (the
// built-in values stay). Never stops on a failure: it reports it.
SettingsPreparation PrepareSettingsFile(ConversionSettings& settings, const QString& path = SettingsFilePath());
