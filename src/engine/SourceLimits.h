#pragma once
// What a source may claim before it is refused, and how much of its comment is kept.
//
// Sample rates: no one records below 1 000 Hz or above 768 000 Hz; a header that claims such a
// rate is damaged or hostile (1 Hz would become hours of MP3 from a few seconds of audio).
//
// Comments: the probe and the job keep the comment's texts within a budget, so that a comment
// of any size costs a bounded amount of memory. A text field longer than kCommentFieldLimit is
// cut to its first kCommentFieldLimit bytes (at a character boundary); a field that would take
// what is kept past kCommentLimit bytes or kCommentFieldCountLimit fields is left out. Pictures
// (METADATA_BLOCK_PICTURE, COVERART) are not texts: the list never reads them. Each cut or
// omission of a text becomes a line for the conversion's log. A conversion, which writes the
// pictures into the MP3's tag, keeps them (CommentBudget::Pictures::Kept) up to
// kCommentPictureLimit bytes in all; a picture past that is left out with a line for the log.
//
// Threads: values and reentrant functions; a CommentBudget belongs to one thread.

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <cstdint>

inline constexpr std::int64_t kMinSourceRate = 1000;
inline constexpr std::int64_t kMaxSourceRate = 768000;

// Why a source at `rate` Hz is not converted ("sample rate 1 Hz is outside 1000 to 768000 Hz"),
// or an empty text when the rate is one that recordings use.
QString SourceRateProblem(std::int64_t rate);

inline constexpr std::uint32_t kCommentFieldLimit = 1u << 20; // bytes of one field (NAME=value)
inline constexpr std::uint32_t kCommentLimit = 4u << 20;      // bytes of all kept fields
inline constexpr std::uint32_t kCommentFieldCountLimit = 10000;
inline constexpr std::uint32_t kCommentVendorLimit = 4096;       // bytes of the vendor text
inline constexpr std::uint32_t kCommentPictureLimit = 48u << 20; // bytes of all pictures, when kept

// True for the fields that carry pictures rather than text (the name without "=", any case).
bool IsPictureField(QByteArrayView name);

// Decides, field by field in the comment's order, what is kept of each.
class CommentBudget {
public:
    enum class Pictures { LeftOut, Kept };
    explicit CommentBudget(Pictures pictures = Pictures::LeftOut) : m_pictures(pictures) {}

    // Starts again, with the same treatment of pictures.
    void Reset() { *this = CommentBudget(m_pictures); }
    // The largest comment header that may be read as it is, when it cannot be shortened.
    std::uint64_t WholeHeaderLimit() const
    {
        return m_pictures == Pictures::Kept ? std::uint64_t(kCommentLimit) + kCommentPictureLimit : kCommentLimit;
    }

    // How many bytes of a field of `bytes` bytes (the whole NAME=value entry) named `name` to
    // keep: all of them, the first kCommentFieldLimit, or 0 (left out).
    std::uint32_t Admit(QByteArrayView name, std::uint64_t bytes);

    // Whether anything was cut or left out, pictures included.
    bool Changed() const { return m_changed; }
    // Fields with a name that were left out, pictures included.
    std::uint32_t LeftOutFields() const { return m_leftOutNamed; }
    // One line per text cut, and one for the texts left out, for the conversion's log.
    QStringList Notes() const;

private:
    Pictures m_pictures;
    std::uint64_t m_keptBytes = 0;
    std::uint64_t m_pictureBytes = 0;
    std::uint32_t m_keptFields = 0;
    std::uint32_t m_leftOutNamed = 0;
    std::uint32_t m_leftOutTexts = 0;
    bool m_changed = false;
    QStringList m_cuts;
};
