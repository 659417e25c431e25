// The file-name pattern on arbitrary text: a refused pattern fails to expand for the same
// reason, an accepted one only when the byte limit leaves a name empty; an expansion is a
// relative path of names that are neither empty nor "." or "..", hold no control character,
// fit the byte limit and end in the extension.

#include "FuzzTarget.h"
#include "batch/NamePattern.h"
#include "engine/FileNameCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    // The first byte chooses the byte limit; the rest, as UTF-8 split at zero bytes, is the
    // pattern and the fields.
    const int maxNameBytes = 16 + data[0] % 240;
    const QStringList parts =
        QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)).split(QChar(0));
    const auto part = [&](qsizetype i) { return i < parts.size() ? parts.at(i) : QString(); };
    const QString pattern = part(0);
    if (pattern.isEmpty())
        return 0;
    const NameFields fields{part(1), part(2), part(3), part(4), part(5), part(6), part(7), part(8), part(9)};

    const QString refusal = NamePatternError(pattern);
    const ExpandedName expanded = ExpandNamePattern(pattern, fields, QStringLiteral(".mp3"), maxNameBytes);
    // An accepted pattern fails only on a name that the byte limit leaves empty (a run of dots).
    if (!refusal.isEmpty())
        FUZZ_CHECK(expanded.error == refusal, "a refused pattern fails to expand for the same reason");
    else if (!expanded.error.isEmpty())
        FUZZ_CHECK(expanded.error.startsWith(QStringLiteral("a name does not fit")), "an accepted pattern expands");
    FUZZ_CHECK(expanded.path.isEmpty() == !expanded.error.isEmpty(), "a path or an error");
    if (expanded.path.isEmpty())
        return 0;

    FUZZ_CHECK(expanded.path.endsWith(QStringLiteral(".mp3")), "the path ends in the extension");
    for (const QString& name : expanded.path.split(u'/')) {
        FUZZ_CHECK(!name.isEmpty() && name != QStringLiteral(".") && name != QStringLiteral(".."),
                   "no empty, \".\" or \"..\" name");
        FUZZ_CHECK(EncodeFileName(name).size() <= maxNameBytes, "each name fits the byte limit");
        for (const QChar c : name)
            FUZZ_CHECK(c.unicode() >= 0x20 && c.unicode() != 0x7f, "no control character");
    }
    return 0;
}
