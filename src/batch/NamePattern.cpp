/*
 * Checks and expands name patterns. A pattern is split at "/" into names, each name is scanned for
 * brace fields, and every field is replaced by a cleaned tag value or its fixed fallback.
 * NamePatternError runs the same scanner without fields, so checking and expanding report the same
 * faults. ExpandNamePattern checks the whole pattern first, then expands each name and fits it to
 * the byte limit, the last name together with the extension.
 */
#include "NamePattern.h"

#include "engine/FileNameCodec.h"

#include <QCoreApplication>

#include <array>
#include <optional>

namespace {

enum class Field { Name, Artist, AlbumArtist, Album, Title, Track, Disc, Date, Year, Genre };

struct FieldDef {
    QLatin1StringView name;
    Field field;
};

// This order is the one NamePatternFields lists, and FieldNamed searches it case-insensitively.
constexpr std::array<FieldDef, 10> kFields = {{
    {QLatin1StringView("name"), Field::Name},
    {QLatin1StringView("artist"), Field::Artist},
    {QLatin1StringView("albumartist"), Field::AlbumArtist},
    {QLatin1StringView("album"), Field::Album},
    {QLatin1StringView("title"), Field::Title},
    {QLatin1StringView("track"), Field::Track},
    {QLatin1StringView("disc"), Field::Disc},
    {QLatin1StringView("date"), Field::Date},
    {QLatin1StringView("year"), Field::Year},
    {QLatin1StringView("genre"), Field::Genre},
}};

std::optional<Field> FieldNamed(QStringView name)
{
    for (const FieldDef& def : kFields)
        if (name.compare(def.name, Qt::CaseInsensitive) == 0)
            return def.field;
    return std::nullopt;
}

bool IsControl(QChar c)
{
    // Only the ASCII controls count here: code units below 0x20, and 0x7F.
    return c.unicode() < 0x20 || c.unicode() == 0x7F;
}

// A field's value fit for a file name: refused characters made "_", leading and trailing dots
// and spaces gone.
QString Clean(const QString& value)
{
    static const QString kRefused = QStringLiteral("/\\:*?\"<>|");
    QString text = value;
    // Replacing in place keeps the length, so "<AC/DC>" becomes "_AC_DC_".
    for (QChar& c : text)
        if (IsControl(c) || kRefused.contains(c))
            c = u'_';
    const auto edge = [](QChar c) { return c == u'.' || c == u' '; };
    qsizetype begin = 0, end = text.size();
    // " .hidden. " becomes "hidden"; a value made only of dots and spaces becomes empty, which
    // Value then replaces with its fallback.
    while (begin < end && edge(text.at(begin)))
        ++begin;
    while (end > begin && edge(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

bool AllDigits(QStringView text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// The number before any "/": digits without their leading zeros, padded to `width`; a text that
// is no number stays as it is.
QString NumberPart(const QString& value, qsizetype width)
{
    // " 03/12" becomes "03" before the digit check.
    QString text = value.left(value.indexOf(u'/')).trimmed(); // left(-1) is the whole text
    if (!AllDigits(text))
        return text;
    qsizetype zeros = 0;
    // The loop stops one short of the end, so "000" keeps one "0" instead of becoming empty. With
    // width 2, "7" gives "07", "007" gives "07", and "123" stays "123", because rightJustified
    // does not cut by default.
    while (zeros < text.size() - 1 && text.at(zeros) == u'0')
        ++zeros;
    text.remove(0, zeros);
    return text.rightJustified(width, u'0');
}

// The first four digits in a row of a date ("2019-05-01", "c. 1750"); empty when it has none.
QString YearOf(const QString& date)
{
    qsizetype run = 0;
    for (qsizetype i = 0; i < date.size(); ++i) {
        const QChar c = date.at(i);
        run = c >= u'0' && c <= u'9' ? run + 1 : 0;
        // A run counts only when the next character is not a digit, so "20190" gives nothing,
        // while "2019-05-01" returns "2019" at i = 3.
        if (run == 4 && (i + 1 == date.size() || date.at(i + 1) < u'0' || date.at(i + 1) > u'9'))
            return date.mid(i - 3, 4);
    }
    return {};
}

QString Value(Field field, const NameFields& f)
{
    // Every value passes through Clean, and the fallback is used only when the cleaned text is
    // empty.
    const auto orElse = [](const QString& value, const QString& fallback) {
        const QString text = Clean(value);
        return text.isEmpty() ? fallback : text;
    };
    // The name is computed first because Title falls back to it.
    const QString name = orElse(f.name, QStringLiteral("Unknown Name"));
    switch (field) {
    case Field::Name: return name;
    case Field::Artist: return orElse(f.artist, QStringLiteral("Unknown Artist"));
    case Field::AlbumArtist: return orElse(f.albumArtist, QStringLiteral("Unknown Album Artist"));
    case Field::Album: return orElse(f.album, QStringLiteral("Unknown Album"));
    case Field::Title: return orElse(f.title, name);
    // The track is padded before cleaning, so "5/12" gives "05", while a track like "A1" is not a
    // number and is kept as written.
    case Field::Track: return orElse(NumberPart(f.track, 2), QStringLiteral("00"));
    case Field::Disc: return orElse(NumberPart(f.disc, 1), QStringLiteral("0"));
    case Field::Date: return orElse(f.date, QStringLiteral("Unknown Date"));
    // The year comes from the raw date, so "2019-05-01" gives "2019", and a date without four
    // digits in a row gives "Unknown Year".
    case Field::Year: return orElse(YearOf(f.date), QStringLiteral("Unknown Year"));
    case Field::Genre: return orElse(f.genre, QStringLiteral("Unknown Genre"));
    }
    return {};
}

// One name of the pattern expanded, or why it cannot be (fields == nullptr only checks).
QString ExpandPart(QStringView part, const NameFields* fields, QString* out)
{
    // An empty name comes from "a//b" or from a leading or trailing "/".
    if (part.isEmpty())
        return QCoreApplication::translate("NamePattern", "a name between \"/\" is empty");
    bool hasField = false;
    for (qsizetype i = 0; i < part.size(); ++i) {
        const QChar c = part.at(i);
        if (c == u'{') {
            // Braces do not nest: "{a{b}" looks up "a{b" and fails as an unknown field.
            const qsizetype close = part.indexOf(u'}', i + 1);
            if (close < 0)
                return QCoreApplication::translate("NamePattern", "a \"{\" without its \"}\"");
            const QStringView name = part.mid(i + 1, close - i - 1);
            const std::optional<Field> field = FieldNamed(name);
            if (!field)
                return QCoreApplication::translate("NamePattern", "unknown field {%1}").arg(name);
            // With fields null, the scan only checks, so checking and expanding return errors in
            // exactly the same order.
            if (fields)
                *out += Value(*field, *fields);
            hasField = true;
            // This moves i onto the "}", so the loop's ++i continues after it.
            i = close;
        } else if (c == u'}') {
            return QCoreApplication::translate("NamePattern", "a \"}\" without its \"{\"");
        } else if (IsControl(c)) {
            return QCoreApplication::translate("NamePattern", "a control character in the pattern");
        } else if (fields) {
            *out += c;
        }
    }
    // A name with a field never expands to only dots, since each value is non-empty with no dot at
    // either end; only a literal "." or ".." is refused here.
    if (!hasField && (part == u"." || part == u".."))
        return QCoreApplication::translate("NamePattern", "\"%1\" cannot be a name").arg(part);
    return {};
}

// `name` cut at its end, never inside a character, until it fits `maxBytes` with `suffix`.
QString Fit(QString name, const QString& suffix, int maxBytes)
{
    // Example: a limit of 255, a 260-byte ASCII name and ".mp3" make 264 bytes, so nine characters
    // are chopped, leaving 251 + 4 = 255.
    qsizetype bytes = EncodeFileName(name + suffix).size();
    if (bytes <= maxBytes)
        return name;
    while (!name.isEmpty() && bytes > maxBytes) {
        // A surrogate pair is chopped as one unit, so a character outside the BMP is never split;
        // each step subtracts that piece's own encoded size instead of re-encoding the whole name.
        const qsizetype width =
            name.size() >= 2 && name.back().isLowSurrogate() && name.at(name.size() - 2).isHighSurrogate() ? 2 : 1;
        bytes -= EncodeFileName(name.right(width)).size();
        name.chop(width);
    }
    // A cut may leave a space or dot at the end, which no field value has.
    while (!name.isEmpty() && (name.back() == u' ' || name.back() == u'.'))
        name.chop(1);
    return name;
}

} // namespace

const QStringList& NamePatternFields()
{
    // The list is built once from kFields, so it always matches the names that FieldNamed accepts.
    static const QStringList fields = [] {
        QStringList names;
        for (const FieldDef& def : kFields)
            names << QStringLiteral("{%1}").arg(def.name);
        return names;
    }();
    return fields;
}

QString NamePatternError(const QString& pattern)
{
    // The empty pattern passes here but is refused by ExpandNamePattern, so DestinationPathFor
    // tests for empty itself.
    if (pattern.isEmpty())
        return {};
    // "{artist}//x" splits into "{artist}", "" and "x", and the empty middle part gives the error.
    for (const QStringView part : QStringView(pattern).split(u'/'))
        if (QString error = ExpandPart(part, nullptr, nullptr); !error.isEmpty())
            return error;
    return {};
}

ExpandedName ExpandNamePattern(const QString& pattern, const NameFields& fields, const QString& extension,
                               int maxNameBytes)
{
    ExpandedName result;
    if (pattern.isEmpty()) {
        result.error = QCoreApplication::translate("NamePattern", "the pattern is empty");
        return result;
    }
    // The pattern's own fault first, wherever it stands, before any name is cut to the limit.
    if (result.error = NamePatternError(pattern); !result.error.isEmpty())
        return result;
    const QList<QStringView> parts = QStringView(pattern).split(u'/');
    QStringList names;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        QString name;
        // This is the same scan as the check above, now appending each field's value to name.
        if (QString error = ExpandPart(parts.at(i), &fields, &name); !error.isEmpty()) {
            result.error = error;
            return result;
        }
        // Only the last name carries the extension, so only its length counts the extension's
        // bytes against the limit.
        const QString suffix = i + 1 == parts.size() ? extension : QString();
        const QString fitted = Fit(name, suffix, maxNameBytes);
        // A name cut to nothing, or a folder name cut to "." or "..", makes the pattern unusable
        // for this file; the last name cannot become one of these because it ends in the
        // extension.
        if (fitted.isEmpty() || (suffix.isEmpty() && (fitted == u"." || fitted == u".."))) {
            result.error = QCoreApplication::translate("NamePattern", "a name does not fit %1 bytes").arg(maxNameBytes);
            return result;
        }
        names << fitted + suffix;
    }
    result.path = names.join(u'/');
    return result;
}
