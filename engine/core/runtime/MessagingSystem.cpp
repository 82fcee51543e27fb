/*
 * Keeps a first-in, first-out message queue: producers append at the back and a consumer takes
 * from the front until it is told the queue is empty.
 */
#include "core/runtime/MessagingSystem.h"

#include <memory>
#include <utility>

namespace Vantle
{

MessagingSystem* MessagingSystem::GetInstance()
{
    static std::unique_ptr<MessagingSystem> s_instance(new MessagingSystem());
    return s_instance.get();
}

void MessagingSystem::QueueMessage(Message&& message)
{
    m_messages.push_back(std::move(message));
}

bool MessagingSystem::TakeNextMessage(Message& out)
{
    if (m_messages.empty())
    {
        // out keeps its earlier contents here.
        return false;
    }
    out = std::move(m_messages.front());
    m_messages.pop_front();
    return true;
}

} // namespace Vantle
