/*
 * Collects facts about an encoded MP3 from tools outside the converter, and measures decoded audio
 * for the tests. ReadMp3Properties and ReadId3Tags run Python scripts from the test tools folder
 * and parse what they print: space-separated key=value pairs for the first, a JSON object for the
 * second. Id3v2FrameLines turns that JSON into text lines that can be compared. DecodeMp3 and
 * DecodeOgg produce interleaved float samples, which BestCorrelation and ToneAmplitude then
 * compare or measure one channel at a time. The functions share no state.
 */
#include "Mp3Reader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStringList>

#include <vorbis/vorbisfile.h>
#include <algorithm>
#include <cmath>
#include <cstring>

// If the script does not finish within 60 seconds, the result has ok false and only error set.
// Otherwise every field comes from the script's output, so a key the script leaves out gives zero,
// empty or the default shown.
Mp3Properties ReadMp3Properties(const QString& path)
{
    Mp3Properties p;
    QProcess python;
    // The tools folder is joined to the script name at build time, by concatenating the macro with
    // the string literal.
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(QV_TEST_TOOLS_DIR "/mp3info.py"), path});
    if (!python.waitForFinished(60000)) {
        p.error = QStringLiteral("mp3info.py did not run");
        return p;
    }
    QMap<QString, QString> kv;
    // The output is split on single spaces, so no value can hold a space. A repeated key keeps its
    // last value, because QMap::insert replaces.
    for (const QString& pair : QString::fromUtf8(python.readAllStandardOutput()).trimmed().split(u' ')) {
        const qsizetype eq = pair.indexOf(u'=');
        // A piece counts only when '=' comes after at least one key character; "=x" and pieces
        // with no '=' are dropped.
        if (eq > 0)
            kv.insert(pair.left(eq), pair.mid(eq + 1));
    }
    p.ok = kv.value(QStringLiteral("ok")) == QStringLiteral("1");
    p.error = kv.value(QStringLiteral("error"));
    p.sampleRate = kv.value(QStringLiteral("sample_rate")).toInt();
    p.channels = kv.value(QStringLiteral("channels")).toInt();
    p.bitrate = kv.value(QStringLiteral("bitrate")).toInt();
    p.cbr = kv.value(QStringLiteral("cbr")) == QStringLiteral("1");
    p.length = kv.value(QStringLiteral("length")).toDouble();
    p.mode = kv.value(QStringLiteral("mode"), QStringLiteral("-1")).toInt();
    p.encoder = kv.value(QStringLiteral("encoder"));
    p.bitrateMode = kv.value(QStringLiteral("bitrate_mode"));
    p.vbrHeader = kv.value(QStringLiteral("vbr_header"));
    p.lameQuality = kv.value(QStringLiteral("lame_quality"), QStringLiteral("-1")).toInt();
    p.lameVbrQuality = kv.value(QStringLiteral("lame_vbr_quality"), QStringLiteral("-1")).toInt();
    return p;
}

// Returns an empty object both on a timeout and when the output is not a JSON object, so callers
// see "no tags" in either case.
QJsonObject ReadId3Tags(const QString& path)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(QV_TEST_TOOLS_DIR "/id3dump.py"), path});
    if (!python.waitForFinished(60000))
        return {};
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

QStringList Id3v2FrameLines(const QJsonObject& tags)
{
    QStringList lines;
    // Reads the raw frame list under "list", not the id-to-text map under "frames", so repeated
    // frames such as several APIC or TXXX frames each give a line.
    const QJsonArray frames = tags[QStringLiteral("id3v2")].toObject()[QStringLiteral("list")].toArray();
    for (const QJsonValue& value : frames) {
        const QJsonObject frame = value.toObject();
        QString key = frame[QStringLiteral("id")].toString();
        // The description is added only when it is not empty. The owner is added whenever the key
        // exists, even when it is empty.
        if (const QString description = frame[QStringLiteral("desc")].toString(); !description.isEmpty())
            key += u':' + description;
        if (frame.contains(QStringLiteral("owner")))
            key += u':' + frame[QStringLiteral("owner")].toString();
        QStringList values;
        // Which printout a frame gets depends on the first field present, in this order: sha256,
        // people, data, url, text. For example {id: TIPL, people: [[ARRANGER, Arr]]} becomes "TIPL
        // = ARRANGER=Arr".
        if (frame.contains(QStringLiteral("sha256"))) {
            values << QStringLiteral("%1 %2 %3")
                          .arg(frame[QStringLiteral("type")].toInt())
                          .arg(frame[QStringLiteral("mime")].toString(), frame[QStringLiteral("sha256")].toString());
        } else if (frame.contains(QStringLiteral("people"))) {
            // Each people entry is read as a [role, name] pair; only its first two items are used.
            for (const QJsonValue& pair : frame[QStringLiteral("people")].toArray())
                values << pair.toArray()[0].toString() + u'=' + pair.toArray()[1].toString();
        } else if (frame.contains(QStringLiteral("data"))) {
            values << frame[QStringLiteral("data")].toString();
        } else if (frame.contains(QStringLiteral("url"))) {
            values << frame[QStringLiteral("url")].toString();
        } else {
            // A frame with none of the fields above and no text array gives an empty value list,
            // so its line ends in " = ".
            for (const QJsonValue& text : frame[QStringLiteral("text")].toArray())
                values << text.toString();
        }
        lines << key + QStringLiteral(" = ") + values.join(QStringLiteral(" | "));
    }
    return lines;
}

bool DecodeMp3(const QString& path, std::vector<float>* samples)
{
    QProcess mpg123;
    // -e f32 makes mpg123 write 32-bit floats, and -s sends them to standard output. The call
    // succeeds only on a normal exit with code 0 within two minutes.
    mpg123.start(QStringLiteral("mpg123"),
                 {QStringLiteral("-q"), QStringLiteral("-e"), QStringLiteral("f32"), QStringLiteral("-s"), path});
    if (!mpg123.waitForFinished(120000) || mpg123.exitStatus() != QProcess::NormalExit || mpg123.exitCode() != 0)
        return false;
    const QByteArray raw = mpg123.readAllStandardOutput();
    // The integer division drops a trailing partial float. The bytes are copied as they came, in
    // native byte order. The channel count is not returned, so callers must know it.
    samples->resize(std::size_t(raw.size()) / sizeof(float));
    if (!samples->empty())
        std::memcpy(samples->data(), raw.constData(), samples->size() * sizeof(float));
    return true;
}

// *channels and *rate come from ov_info for the current link (-1). They are set before any
// decoding, so they hold values even when a later read error returns false.
bool DecodeOgg(const QString& path, std::vector<float>* samples, int* channels, int* rate)
{
    OggVorbis_File vf;
    if (ov_fopen(path.toLocal8Bit().constData(), &vf) < 0)
        return false;
    const vorbis_info* info = ov_info(&vf, -1);
    *channels = info->channels;
    *rate = int(info->rate);
    samples->clear();
    for (;;) {
        float** pcm = nullptr;
        int section = 0;
        // Reads up to 4096 frames per call. pcm points to one decoder-owned array per channel, so
        // the samples are copied out, frame by frame and channel by channel, before the next call.
        // A negative n is a read error and zero means end of file.
        const long n = ov_read_float(&vf, &pcm, 4096, &section);
        if (n < 0) {
            ov_clear(&vf);
            return false;
        }
        if (n == 0)
            break;
        for (long i = 0; i < n; ++i)
            for (int c = 0; c < *channels; ++c)
                samples->push_back(pcm[c][i]);
    }
    ov_clear(&vf);
    return true;
}

// Normalised cross-correlation. For each lag, frame i of a is paired with frame i+lag of b,
// skipping pairs outside b, and r = Σxy / √(Σx²·Σy²). For example, if b is a delayed by 2 frames
// at half the gain, r = 1 at lag 2. If either side is silent over the overlap, r is 0.
double BestCorrelation(const std::vector<float>& a, const std::vector<float>& b, int channels, int channel, int maxLag,
                       int* bestLag)
{
    const long framesA = long(a.size()) / channels;
    const long framesB = long(b.size()) / channels;
    // -2 is below any r, so the first lag always sets bestLag. Only a strictly larger r replaces
    // it, so ties keep the most negative lag. If maxLag is negative the loop never runs: -2 is
    // returned and bestLag is left untouched.
    double best = -2;
    for (int lag = -maxLag; lag <= maxLag; ++lag) {
        double ab = 0, aa = 0, bb = 0;
        for (long i = 0; i < framesA; ++i) {
            const long j = i + lag;
            if (j < 0 || j >= framesB)
                continue;
            const double x = a[std::size_t(i * channels + channel)];
            const double y = b[std::size_t(j * channels + channel)];
            ab += x * y;
            aa += x * x;
            bb += y * y;
        }
        const double r = aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
        if (r > best) {
            best = r;
            if (bestLag)
                *bestLag = lag;
        }
    }
    return best;
}

double ToneAmplitude(const std::vector<float>& samples, int channels, int channel, double hz, int rate)
{
    const long frames = long(samples.size()) / channels;
    const long first = frames / 10, last = frames - frames / 10;
    double re = 0, im = 0;
    for (long i = first; i < last; ++i) {
        const double phase = 2 * 3.14159265358979323846 * hz * double(i) / rate;
        const double x = samples[std::size_t(i * channels + channel)];
        re += x * std::cos(phase);
        im += x * std::sin(phase);
    }
    // n is at least 1, so a signal too short to have a middle returns 0 instead of dividing by
    // zero.
    const long n = std::max(1L, last - first);
    return 2 * std::sqrt(re * re + im * im) / double(n);
}
