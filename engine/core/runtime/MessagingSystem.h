#pragma once

#include "core/runtime/Message.h"

#include <cstddef>
#include <list>

namespace Vantle
{

/// The queue of messages that the platform shell fills from notifications, opened URLs and
/// continued user activities. Main thread only.
class MessagingSystem
{
public:
    virtual ~MessagingSystem() = default;

    /// The one instance, made on first use and freed at exit.
    static MessagingSystem* GetInstance();

    /// Takes the message over (its texts and parameters move) into a record at the back.
    void QueueMessage(Message&& message);
    /// Number of queued messages.
    std::size_t GetMessageCount() const { return m_messages.size(); }
    /// Moves the front message into out and drops its record; false when the queue is empty.
    bool TakeNextMessage(Message& out);

private:
    std::list<Message> m_messages;
};

} // namespace Vantle
