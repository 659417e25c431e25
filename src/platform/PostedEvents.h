#pragma once
// Events that worker threads post to windows in place of window messages, and the two helpers
// that post and read them. An event owns its payload; Qt deletes it after delivery, or with its
// receiver when it was never delivered.

#include <QCoreApplication>
#include <QEvent>
#include <utility>

// Event types, numbered after the messages they stand for.
namespace QvEvent {
inline constexpr int kUserBase = QEvent::User;         // WM_USER + n
inline constexpr int kAppBase = QEvent::User + 0x7C00; // WM_APP + n
inline const QEvent::Type ConvProgress = QEvent::Type(kUserBase + 100);
inline const QEvent::Type ConvLog = QEvent::Type(kUserBase + 101);
inline const QEvent::Type ConvFinished = QEvent::Type(kUserBase + 105);
inline const QEvent::Type FileListLoad = QEvent::Type(kUserBase + 101); // to the file list's loader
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

// The payload of an event that PostPayload posted with this Payload type.
template <typename Payload>
const Payload& PayloadOf(const QEvent* event)
{
    return static_cast<const PostedEvent<Payload>*>(event)->payload();
}
