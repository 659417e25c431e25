#pragma once
// Reads MP3 files with tools that share no code with the converter: mutagen for the stream
// properties and mpg123 for the audio.

#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>
#include <vector>

struct Mp3Properties {
    bool ok = false;
    int sampleRate = 0;
    int channels = 0;
    int bitrate = 0;   // bit/s
    bool cbr = false;  // marked constant bit rate by an Info header
    double length = 0; // seconds
    int mode = -1;     // MPEG channel mode
    QString encoder;
    QString bitrateMode;     // "CBR", "VBR", "ABR" or "UNKNOWN"
    QString vbrHeader;       // the first frame's "Xing" or "Info" header, or "none"
    int lameQuality = -1;    // the LAME tag's algorithm quality, -1 without one
    int lameVbrQuality = -1; // the LAME tag's VBR quality
    QString error;
};

Mp3Properties ReadMp3Properties(const QString& path);

// The file's tags as mutagen and a plain ID3v1 reader see them: {"id3v2": null | {"version",
// "frames": {ID: text}}, "id3v1": null | {"title", "artist", "album", "year", "comment",
// "track", "genre"}}.
QJsonObject ReadId3Tags(const QString& path);

// The ID3v2 frames of ReadId3Tags' result, one line each in the file's order: "ID = values"
// with the values joined by " | "; "ID:description" for frames that have one (TXXX, COMM,
// USLT, WXXX, APIC), "UFID:owner = data", people as "role=name", pictures as
// "type mime sha256-of-the-bytes".
QStringList Id3v2FrameLines(const QJsonObject& tags);

// Decodes with mpg123 (gapless, so encoder delay and padding are removed): interleaved floats.
// Returns false when mpg123 refuses the file.
bool DecodeMp3(const QString& path, std::vector<float>* samples);

// Decodes an Ogg Vorbis file with libvorbisfile: interleaved floats.
bool DecodeOgg(const QString& path, std::vector<float>* samples, int* channels, int* rate);

// Correlation of channel `channel` of two interleaved signals, at the best lag within ±maxLag
// frames. 1 means identical up to gain.
double BestCorrelation(const std::vector<float>& a, const std::vector<float>& b, int channels, int channel, int maxLag,
                       int* bestLag = nullptr);

// Amplitude of the sine of `hz` in channel `channel` of an interleaved signal at `rate`,
// measured over its middle 80 % (so that encoder delay and fades do not count).
double ToneAmplitude(const std::vector<float>& samples, int channels, int channel, double hz, int rate);
