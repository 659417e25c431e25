#pragma once
// Events that worker threads post to windows in place of window messages, and the two helpers
// that post and read them. An event owns its payload; Qt deletes it after delivery, or with its
// receiver when it was never delivered.

#include <QCoreApplication>
#include <QEvent>
#include <iterator>
#include <utility>

// Every event type a thread posts, numbered here and nowhere else; the static_assert below
// keeps the numbers distinct.
namespace QvEvent {
// The progress window (batch/ConvProg.h), from the batch's threads.
inline constexpr QEvent::Type ConvProgress = QEvent::Type(QEvent::User + 100);
inline constexpr QEvent::Type ConvLog = QEvent::Type(QEvent::User + 101);
inline constexpr QEvent::Type ConvFinished = QEvent::Type(QEvent::User + 105);
inline constexpr QEvent::Type ConvErrorBox = QEvent::Type(QEvent::User + 110);
inline constexpr QEvent::Type ConvBatchStarted = QEvent::Type(QEvent::User + 111);
inline constexpr QEvent::Type ConvTitle = QEvent::Type(QEvent::User + 112);
inline constexpr QEvent::Type ConvPaths = QEvent::Type(QEvent::User + 113);
inline constexpr QEvent::Type ConvRunnerEnded = QEvent::Type(QEvent::User + 114);
inline constexpr QEvent::Type ConvJobEnded = QEvent::Type(QEvent::User + 115);
inline constexpr QEvent::Type ConvSummary = QEvent::Type(QEvent::User + 116);
// The file list's loader (filelist/FileLoader.h), from a load's thread.
inline constexpr QEvent::Type FileListLoad = QEvent::Type(QEvent::User + 120);

inline constexpr QEvent::Type kAll[] = {ConvProgress,     ConvLog,     ConvFinished, ConvErrorBox,
                                        ConvBatchStarted, ConvTitle,   ConvPaths,    ConvRunnerEnded,
                                        ConvJobEnded,     ConvSummary, FileListLoad};

constexpr bool AllDistinct()
{
    for (std::size_t i = 0; i < std::size(kAll); ++i)
        for (std::size_t j = i + 1; j < std::size(kAll); ++j)
            if (kAll[i] == kAll[j])
                return false;
    return true;
}
static_assert(AllDistinct(), "two posted events share a number");
} // namespace QvEvent

// An event carrying one value.
template <typename Payload>
class PostedEvent final : public QEvent {
public:
    PostedEvent(QEvent::Type type, Payload payload) : QEvent(type), m_payload(std::move(payload)) {}
    const Payload& payload() const { return m_payload; }
    // For the receiver, which may take the payload over while it handles the event.
    Payload& payload() { return m_payload; }

private:
    Payload m_payload;
};

// Posts an event of `type` carrying `payload` to `receiver`. Any thread; never waits.
template <typename Payload>
void PostPayload(QObject* receiver, QEvent::Type type, Payload payload)
{
    QCoreApplication::postEvent(receiver, new PostedEvent<Payload>(type, std::move(payload)));
}

// The payload of an event that PostPayload posted with this Payload type; null when `event`
// carries none of that type (a stray event of the same number), so the caller checks before use.
template <typename Payload>
const Payload* PayloadOf(const QEvent* event)
{
    const auto* posted = dynamic_cast<const PostedEvent<Payload>*>(event);
    return posted ? &posted->payload() : nullptr;
}
template <typename Payload>
Payload* PayloadOf(QEvent* event)
{
    auto* posted = dynamic_cast<PostedEvent<Payload>*>(event);
    return posted ? &posted->payload() : nullptr;
}
