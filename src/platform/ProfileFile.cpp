/*
 * Reads and writes profile text in Qt's INI dialect. Parse walks the bytes one logical line at a
 * time with NextLine. It tracks the current section from "[name]" lines and stores each
 * "name=value" line as an entry keyed by the unescaped section, a '/', and the unescaped name,
 * with the value kept as raw text. Binary and Int decode a raw value only when asked, through
 * UnescapedValue and TypedValue. SetBinary and SetInt store new raw text that is already escaped,
 * so untouched values are written back byte for byte. Serialize groups the entries by section
 * again and re-escapes the names.
 */
#include "ProfileFile.h"

#include <QStringDecoder>

#include <algorithm>

namespace {

// The marker written before a byte value: EscapedBytes writes it first, and TypedValue strips it
// and the closing ')' on reading.
const QByteArray kByteArrayPrefix = QByteArrayLiteral("@ByteArray(");

constexpr char kHexDigits[] = "0123456789ABCDEF";

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool IsHexDigit(char16_t c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Called only on characters that IsHexDigit accepted. Digits are converted by subtraction; letters
// are folded to lower case by setting bit 0x20, so 'B' and 'b' both give 11.
int HexValue(char c)
{
    return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
}

// EscapedKey writes these characters unchanged; every other character except '/' gets a %XX or
// %UXXXX escape.
bool IsPlainKeyCharacter(char16_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.';
}

// The section part of a key: before its first '/'; empty for a key without one.
QString SectionOf(const QString& key)
{
    // Only the first '/' counts: "a/b/c" has section "a", and Serialize writes the rest, "b/c", as
    // the entry name.
    const qsizetype slash = key.indexOf(u'/');
    return slash < 0 ? QString() : key.left(slash);
}

// One logical line of the file, as Qt reads it: a quoted text may run over line ends, a ';'
// outside quotes starts a comment, a backslash keeps the next character (a line end too).
struct Line {
    qsizetype start = 0;
    qsizetype end = 0;
    qsizetype equals = -1; // the first '=' outside quotes
};

// The next line from `pos` on, comment lines skipped; false at the end of the data.
bool NextLine(const QByteArray& data, qsizetype& pos, Line* line)
{
    const qsizetype size = data.size();
    for (;;) {
        // Leading blanks are skipped before the line is classified, and so are the line ends left
        // behind by the previous line.
        while (pos < size && IsSpace(data[pos]))
            ++pos;
        if (pos >= size)
            return false;
        if (data[pos] == ';') { // a comment to the end of its line
            while (pos < size && data[pos] != '\n' && data[pos] != '\r')
                ++pos;
            continue;
        }
        line->start = pos;
        line->equals = -1;
        bool inQuotes = false;
        qsizetype i = pos;
        while (i < size) {
            const char c = data[i];
            // A ';' outside quotes ends the line here without being consumed; the next call then
            // sees it first and skips it as a comment.
            if ((c == '\n' || c == '\r' || c == ';') && !inQuotes)
                break;
            ++i;
            // i has already moved past c, so the '=' sits at i - 1. Only the first unquoted one is
            // kept, so "a=b=c" has name "a" and value "b=c".
            if (c == '=' && !inQuotes && line->equals < 0) {
                line->equals = i - 1;
            } else if (c == '\\' && i < size) {
                ++i;
            } else if (c == '"') {
                inQuotes = !inQuotes;
            }
        }
        // pos stops at the line end or ';' that ended the line, and the next call consumes it.
        line->end = i;
        pos = i;
        return true;
    }
}

QByteArray Trimmed(const QByteArray& data, qsizetype from, qsizetype to)
{
    // Cuts ASCII whitespace from both ends of data[from, to); from never passes to, so an
    // all-blank range gives an empty array.
    while (from < to && IsSpace(data[from]))
        ++from;
    while (to > from && IsSpace(data[to - 1]))
        --to;
    return data.mid(from, to - from);
}

// A value's text with Qt's escapes resolved; nothing for a list (commas outside quotes).
std::optional<QString> UnescapedValue(const QByteArray& raw)
{
    QString result;
    QStringDecoder fromUtf8(QStringDecoder::Utf8);
    qsizetype chopLimit = 0; // trailing spaces after here are cut unless the value is quoted
    bool inQuotes = false, quoted = false;
    qsizetype i = 0;
    const qsizetype size = raw.size();
    // Leading spaces and tabs are dropped first, so "=  x" reads as "x".
    while (i < size && (raw[i] == ' ' || raw[i] == '\t'))
        ++i;
    while (i < size) {
        const char c = raw[i];
        if (c == '\\') {
            if (++i >= size)
                break;
            // A backslash as the last byte ends the value without adding anything.
            const char e = raw[i++];
            static constexpr char kEscapes[][2] = {{'a', '\a'}, {'b', '\b'},  {'f', '\f'}, {'n', '\n'},
                                                   {'r', '\r'}, {'t', '\t'},  {'v', '\v'}, {'"', '"'},
                                                   {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
            bool named = false;
            for (const auto& escape : kEscapes) {
                if (e == escape[0]) {
                    result += QLatin1Char(escape[1]);
                    named = true;
                    break;
                }
            }
            if (named) {
                // nothing more
            } else if (e == 'x' && i < size && IsHexDigit(char16_t(raw[i]))) {
                char16_t value = 0;
                while (i < size && IsHexDigit(char16_t(raw[i])))
                    value = char16_t((value << 4) + HexValue(raw[i++]));
                result += QChar(value);
            } else if (e >= '0' && e <= '7') {
                char16_t value = char16_t(e - '0');
                while (i < size && raw[i] >= '0' && raw[i] <= '7')
                    value = char16_t((value << 3) + (raw[i++] - '0'));
                result += QChar(value);
            }
            // any other escaped character is dropped
            chopLimit = result.size();
        } else if (c == '"') {
            // Quotes may open and close anywhere in the value and are not kept. Once any quote is
            // seen, no trailing blanks are cut, so a value quoted as "a " stays "a ".
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            // Blanks after a closing quote are skipped and never reach the text.
            if (!inQuotes)
                while (i < size && (raw[i] == ' ' || raw[i] == '\t'))
                    ++i;
            chopLimit = result.size();
        } else if (c == ',' && !inQuotes) {
            // An unquoted comma marks a QSettings list, which is not read here: a, b gives
            // nothing, while the quoted "a, b" gives a, b.
            return std::nullopt;
        } else {
            // A plain run stops at the next backslash, quote or comma. Each of these is a single
            // ASCII byte, so a UTF-8 sequence is never split between two decodings.
            qsizetype j = i + 1;
            while (j < size && raw[j] != '\\' && raw[j] != '"' && raw[j] != ',')
                ++j;
            result += fromUtf8(QByteArrayView(raw).sliced(i, j - i));
            i = j;
        }
    }
    // Trailing blanks of an unquoted value are cut back only as far as chopLimit, so blanks
    // produced by an escape stay: "a\x20  " keeps one space.
    if (!quoted) {
        qsizetype end = result.size();
        while (end > chopLimit && (result[end - 1] == u' ' || result[end - 1] == u'\t'))
            --end;
        result.truncate(end);
    }
    return result;
}

// The value as QSettings would type it: bytes for @ByteArray(...), else a string.
struct Value {
    QString text;
    bool bytes = false;
};

std::optional<Value> TypedValue(const QByteArray& raw)
{
    std::optional<QString> text = UnescapedValue(raw);
    if (!text)
        return std::nullopt;
    // A leading '@' marks a typed value: "@ByteArray(ab)" gives the bytes "ab", and "@@x", an
    // escaped '@', gives the text "@x".
    if (text->startsWith(u'@')) {
        if (text->startsWith(QLatin1String(kByteArrayPrefix)) && text->endsWith(u')'))
            return Value{text->mid(kByteArrayPrefix.size(), text->size() - kByteArrayPrefix.size() - 1), true};
        if (text->startsWith(QLatin1String("@@")))
            return Value{text->mid(1), false};
        return std::nullopt; // @Variant(...), @Invalid(): nothing this program stores
    }
    return Value{*text, false};
}

} // namespace

// Each character is mapped on its own. '/' becomes '\'; letters, digits, '_', '-' and '.' stay;
// other characters up to 0xFF become %XX and the rest %UXXXX. So "a b/é" gives "a%20b\%E9", and
// U+4E2D gives "%U4E2D".
QByteArray ProfileFile::EscapedKey(const QString& key)
{
    QByteArray result;
    for (const QChar qc : key) {
        const char16_t c = qc.unicode();
        if (c == u'/') {
            result += '\\';
        } else if (IsPlainKeyCharacter(c)) {
            result += char(c);
        } else if (c <= 0xFF) {
            result += '%';
            result += kHexDigits[c / 16];
            result += kHexDigits[c % 16];
        } else {
            result += "%U";
            for (int shift = 12; shift >= 0; shift -= 4)
                result += kHexDigits[(c >> shift) & 0xF];
        }
    }
    return result;
}

// Reverses EscapedKey on the UTF-8 decoded text: '\' becomes '/', and "%XX" or "%UXXXX" becomes
// the character with that hex value. A '%' at the very end, or one followed by too few or non-hex
// digits, stays a literal '%' and the scan continues after it, so "%zz" stays "%zz".
QString ProfileFile::UnescapedKey(const QByteArray& key)
{
    const QString decoded = QString::fromUtf8(key);
    QString result;
    qsizetype i = 0;
    while (i < decoded.size()) {
        const char16_t c = decoded[i].unicode();
        if (c == u'\\') {
            result += u'/';
            ++i;
            continue;
        }
        if (c != u'%' || i == decoded.size() - 1) {
            result += decoded[i++];
            continue;
        }
        qsizetype first = i + 1;
        int digits = 2;
        // decoded[first] exists, because a '%' in the last position was handled above.
        if (decoded[first] == u'U') {
            ++first;
            digits = 4;
        }
        bool ok = false;
        const ushort value = first + digits <= decoded.size()
                                 ? QStringView(decoded).sliced(first, digits).toUShort(&ok, 16)
                                 : 0;
        if (!ok) {
            result += u'%';
            ++i;
            continue;
        }
        result += QChar(value);
        i = first + digits;
    }
    return result;
}

// Writes the bytes as @ByteArray(...) text that UnescapedValue reads back unchanged. Control
// bytes, quotes and backslashes get C escapes, other bytes outside 0x20 to 0x7E get \x escapes,
// and the rest are written as they are.
QByteArray ProfileFile::EscapedBytes(const QByteArray& value)
{
    QByteArray text = kByteArrayPrefix;
    bool escapeHexDigit = false; // a hex escape reads every hex digit after it
    bool needsQuotes = false;
    for (const char c : value) {
        const auto u = static_cast<unsigned char>(c);
        // After a hex or octal escape, a following hex digit would be read as part of that escape,
        // so it is escaped too: byte 0x01 then 'A' gives "\x1\x41", not "\x1A".
        if (escapeHexDigit && IsHexDigit(u)) {
            text += "\\x" + QByteArray::number(u, 16);
            continue;
        }
        escapeHexDigit = false;
        switch (c) {
        case '\0':
            text += "\\0";
            escapeHexDigit = true; // an octal escape reads the digits after it
            break;
        case '\a': text += "\\a"; break;
        case '\b': text += "\\b"; break;
        case '\f': text += "\\f"; break;
        case '\n': text += "\\n"; break;
        case '\r': text += "\\r"; break;
        case '\t': text += "\\t"; break;
        case '\v': text += "\\v"; break;
        case '"':
        case '\\':
            text += '\\';
            text += c;
            break;
        default:
            if (u < 0x20 || u >= 0x7F) {
                text += "\\x" + QByteArray::number(u, 16);
                escapeHexDigit = true;
            } else {
                // Any of ';', ',' or '=' puts the whole value in quotes, since NextLine ends a
                // line at an unquoted ';' and UnescapedValue rejects an unquoted ','.
                needsQuotes = needsQuotes || c == ';' || c == ',' || c == '=';
                text += c;
            }
        }
    }
    text += ')';
    return needsQuotes ? '"' + text + '"' : text;
}

ProfileFile ProfileFile::Parse(const QByteArray& data)
{
    ProfileFile file;
    QString section; // with its trailing '/', empty for keys without a section
    qsizetype pos = 0;
    Line line;
    while (NextLine(data, pos, &line)) {
        // A '[' line names the section for the lines that follow it. The name runs to the first
        // ']' on this line, or to the end of the line if there is none.
        if (data[line.start] == '[') {
            const qsizetype close = data.indexOf(']', line.start);
            const qsizetype end = close < 0 || close >= line.end ? line.end : close;
            const QByteArray name = Trimmed(data, line.start + 1, end);
            // "[General]" is the top-level section, whose keys have no '/'. "[%General]" is a real
            // section named "general"; Serialize writes it that way to keep the two apart.
            if (name.compare("general", Qt::CaseInsensitive) == 0)
                section.clear();
            else if (name.compare("%general", Qt::CaseInsensitive) == 0)
                section = QString::fromLatin1(name.mid(1)) + u'/';
            else
                section = UnescapedKey(name) + u'/';
            continue;
        }
        if (line.equals < 0)
            continue; // a line without '=' holds no key
        const QByteArray name = Trimmed(data, line.start, line.equals);
        if (name.isEmpty())
            continue;
        // Keys that come before any header have no section. Through SetRaw, a repeated key keeps
        // its first position and takes the last value. The value is stored trimmed but still
        // escaped.
        file.SetRaw(section + UnescapedKey(name), Trimmed(data, line.equals + 1, line.end));
    }
    return file;
}

QByteArray ProfileFile::Serialize() const
{
    // Sections in the order of their first key, each with its keys in file order.
    std::vector<QString> sections;
    for (const Entry& entry : m_entries)
        if (const QString section = SectionOf(entry.key);
            std::find(sections.begin(), sections.end(), section) == sections.end())
            sections.push_back(section);
    QByteArray text;
    for (const QString& section : sections) {
        // A blank line separates sections.
        if (!text.isEmpty())
            text += '\n';
        if (section.isEmpty()) {
            text += "[General]\n";
        } else {
            const QByteArray name = EscapedKey(section);
            text += name.compare("general", Qt::CaseInsensitive) == 0 ? QByteArray("[%General]") : '[' + name + ']';
            text += '\n';
        }
        for (const Entry& entry : m_entries) {
            if (SectionOf(entry.key) != section)
                continue;
            // The entry name is the key after the section and its '/': key "a/b/c" in section "a"
            // is written as "b\c=...".
            const QString name = section.isEmpty() ? entry.key : entry.key.mid(section.size() + 1);
            text += EscapedKey(name) + '=' + entry.rawValue + '\n';
        }
    }
    return text;
}

const ProfileFile::Entry* ProfileFile::Find(const QString& key) const
{
    // A linear search in file order; Parse and SetRaw never store the same key twice.
    for (const Entry& entry : m_entries)
        if (entry.key == key)
            return &entry;
    return nullptr;
}

ProfileFile::Entry* ProfileFile::Find(const QString& key)
{
    // Reuses the const search. The object is non-const here, so removing const from the result is
    // allowed.
    return const_cast<Entry*>(std::as_const(*this).Find(key));
}

void ProfileFile::SetRaw(const QString& key, QByteArray raw)
{
    if (Entry* entry = Find(key))
        entry->rawValue = std::move(raw);
    else
        m_entries.push_back(Entry{key, std::move(raw)});
}

std::optional<QByteArray> ProfileFile::Binary(const QString& key) const
{
    const Entry* entry = Find(key);
    if (!entry)
        return std::nullopt;
    const std::optional<Value> value = TypedValue(entry->rawValue);
    if (!value)
        return std::nullopt;
    // EscapedBytes writes one character per byte inside @ByteArray(...), so Latin-1 gives the
    // bytes back; a plain string is returned as UTF-8.
    return value->bytes ? value->text.toLatin1() : value->text.toUtf8();
}

std::optional<int> ProfileFile::Int(const QString& key) const
{
    const Entry* entry = Find(key);
    if (!entry)
        return std::nullopt;
    const std::optional<Value> value = TypedValue(entry->rawValue);
    if (!value)
        return std::nullopt;
    bool ok = false;
    // Blanks around the digits are ignored: "12" gives 12, while "1x" or an empty value gives
    // nothing.
    const int number = value->bytes ? value->text.toLatin1().trimmed().toInt(&ok) : value->text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}

void ProfileFile::SetBinary(const QString& key, const QByteArray& value)
{
    SetRaw(key, EscapedBytes(value));
}

void ProfileFile::SetInt(const QString& key, int value)
{
    // Decimal digits, with a '-' for negatives, need no escaping, and Int reads them back.
    SetRaw(key, QByteArray::number(value));
}
