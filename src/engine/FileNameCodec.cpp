#include "FileNameCodec.h"

#include <QStringDecoder>

#include <cstring>

namespace {

constexpr char16_t kEscapeBase = 0xDC00; // escaped byte b is kEscapeBase + b (b >= 0x80)

// True when path[i] is an escaped byte: a low surrogate U+DC80..U+DCFF that is not the second
// half of a surrogate pair (U+10080, for one, is the pair D800 DC80).
bool IsEscapedByteAt(QStringView path, qsizetype i)
{
    const char16_t unit = path[i].unicode();
    return unit >= 0xDC80 && unit <= 0xDCFF && (i == 0 || !QChar::isHighSurrogate(path[i - 1].unicode()));
}

// Length of the valid UTF-8 sequence at data[i], 0 when none starts there (overlong forms,
// encoded surrogates and code points above U+10FFFF are invalid).
int ValidSequenceLength(const unsigned char* data, qsizetype i, qsizetype size)
{
    const unsigned char lead = data[i];
    if (lead < 0x80)
        return 1;
    int length = 0;
    unsigned char low = 0x80, high = 0xBF; // range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (i + length > size || data[i + 1] < low || data[i + 1] > high)
        return 0;
    for (int k = 2; k < length; ++k)
        if (data[i + k] < 0x80 || data[i + k] > 0xBF)
            return 0;
    return length;
}

// UTF-8 to UTF-16 keeping a leading U+FEFF, which QString::fromUtf8 drops as a byte order mark:
// in a name it is a character like any other.
QString FromUtf8(const char* data, qsizetype size)
{
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(QByteArrayView(data, size));
}

} // namespace

QByteArray EncodeFileName(const QString& path)
{
    if (!HasEscapedBytes(path))
        return path.toUtf8();
    QByteArray bytes;
    bytes.reserve(path.size() * 3);
    qsizetype runStart = 0;
    auto flush = [&](qsizetype end) {
        if (end > runStart)
            bytes += QStringView(path).mid(runStart, end - runStart).toUtf8();
    };
    for (qsizetype i = 0; i < path.size(); ++i) {
        if (IsEscapedByteAt(path, i)) {
            flush(i);
            bytes += char(path.at(i).unicode() - kEscapeBase);
            runStart = i + 1;
        }
    }
    flush(path.size());
    return bytes;
}

QString DecodeFileName(const QByteArray& bytes)
{
    QString text = FromUtf8(bytes.constData(), bytes.size());
    if (!text.contains(QChar::ReplacementCharacter) || text.toUtf8() == bytes)
        return text;

    text.clear();
    text.reserve(bytes.size());
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype size = bytes.size();
    qsizetype runStart = 0;
    qsizetype i = 0;
    while (i < size) {
        const int length = ValidSequenceLength(data, i, size);
        if (length > 0) {
            i += length;
            continue;
        }
        text += FromUtf8(bytes.constData() + runStart, i - runStart);
        text += QChar(char16_t(kEscapeBase + data[i]));
        runStart = ++i;
    }
    text += FromUtf8(bytes.constData() + runStart, size - runStart);
    return text;
}

QString DecodeFileName(const char* bytes)
{
    return DecodeFileName(QByteArray::fromRawData(bytes, qsizetype(std::strlen(bytes))));
}

bool HasEscapedBytes(const QString& path)
{
    for (qsizetype i = 0; i < path.size(); ++i)
        if (IsEscapedByteAt(path, i))
            return true;
    return false;
}

QString DisplayFileName(const QString& path)
{
    if (!HasEscapedBytes(path))
        return path;
    QString shown = path;
    for (qsizetype i = 0; i < path.size(); ++i)
        if (IsEscapedByteAt(path, i))
            shown[i] = QChar::ReplacementCharacter;
    return shown;
}
