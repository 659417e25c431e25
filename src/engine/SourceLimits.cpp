/*
 * Checks a source's sample rate against the accepted range and decides, through CommentBudget, how
 * much of each comment field is kept. Admit keeps one running byte total for pictures and separate
 * count and byte totals for texts, collecting log lines that Notes returns later.
 */
#include "SourceLimits.h"

#include <algorithm>

QString SourceRateProblem(std::int64_t rate)
{
    if (rate >= kMinSourceRate && rate <= kMaxSourceRate)
        return {};
    return QStringLiteral("sample rate %1 Hz is outside %2 to %3 Hz").arg(rate).arg(kMinSourceRate).arg(kMaxSourceRate);
}

bool IsPictureField(QByteArrayView name)
{
    return name.compare("METADATA_BLOCK_PICTURE", Qt::CaseInsensitive) == 0 ||
           name.compare("COVERART", Qt::CaseInsensitive) == 0;
}

namespace {

// A field's name as a log line shows it: printable ASCII, anything else as "?".
QString PrintableName(QByteArrayView name)
{
    QString text;
    // Only the first 64 bytes are shown, so a huge name cannot make a huge log line.
    for (const char c : name.first(std::min<qsizetype>(name.size(), 64)))
        text += c >= 0x20 && c < 0x7f ? QChar(QLatin1Char(c)) : QChar(u'?');
    return text;
}

} // namespace

std::uint32_t CommentBudget::Admit(QByteArrayView name, std::uint64_t bytes)
{
    if (IsPictureField(name)) {
        // The picture total is cumulative. For example, with the 48 MiB limit, a 30 MiB picture is
        // kept and a following 20 MiB one is refused, since 50 exceeds 48.
        if (m_pictures == Pictures::Kept && m_pictureBytes + bytes <= kCommentPictureLimit) {
            m_pictureBytes += bytes;
            return std::uint32_t(bytes);
        }
        m_changed = true;
        ++m_leftOutNamed;
        // When pictures are left out by choice, each one is still counted, but no log line is
        // written for it.
        if (m_pictures == Pictures::Kept)
            m_cuts << QStringLiteral("Picture field %1 of %2 bytes left out: the pictures kept are limited to %3 MiB")
                          .arg(PrintableName(name))
                          .arg(bytes)
                          .arg(kCommentPictureLimit >> 20);
        return 0;
    }
    // A 3 MiB text field gives keep = 1 MiB, and the cut line below is logged.
    const std::uint32_t keep = std::uint32_t(std::min<std::uint64_t>(bytes, kCommentFieldLimit));
    if (m_keptFields >= kCommentFieldCountLimit || m_keptBytes + keep > kCommentLimit) {
        m_changed = true;
        // A nameless field counts only toward the texts left out.
        if (!name.isEmpty())
            ++m_leftOutNamed;
        ++m_leftOutTexts;
        return 0;
    }
    if (keep < bytes) {
        m_changed = true;
        m_cuts << QStringLiteral("Comment field %1 has %2 bytes; only its first %3 are kept")
                      .arg(PrintableName(name))
                      .arg(bytes)
                      .arg(keep);
    }
    m_keptBytes += keep;
    ++m_keptFields;
    return keep;
}

QStringList CommentBudget::Notes() const
{
    // The per-field cut lines come first, then one summary line for all the texts left out.
    QStringList notes = m_cuts;
    if (m_leftOutTexts > 0)
        notes << QStringLiteral("%1 comment fields left out: the texts kept are limited to %2 fields and %3 MiB")
                     .arg(m_leftOutTexts)
                     .arg(kCommentFieldCountLimit)
                     .arg(kCommentLimit >> 20);
    return notes;
}
