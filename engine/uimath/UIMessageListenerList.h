#pragma once

#include "core/base/Types.h"

#include <memory>

namespace Vantle
{

class UIMessageListener;

// The UI manager's listeners of posted messages, in the order they were added. The list links
// the listener records; their owner keeps them alive while they are listed.
class UIMessageListenerList
{
public:
    UIMessageListenerList();
    ~UIMessageListenerList();

    UIMessageListenerList(UIMessageListenerList const&) = delete;
    UIMessageListenerList& operator=(UIMessageListenerList const&) = delete;

    /// Appends a listener, doubling the storage when it is full. Null is ignored.
    void Add(UIMessageListener* listener);
    /// Removes the first entry of the listener, keeping the order of the rest; false when it is
    /// not listed.
    bool Remove(UIMessageListener* listener);

    u32 GetCount() const { return m_count; }
    u32 GetCapacity() const { return m_capacity; }
    /// Null beyond the count.
    UIMessageListener* GetAt(u32 index) const;

private:
    [[maybe_unused]] u32 m_reserved;
    u32 m_capacity;
    u32 m_count;
    std::unique_ptr<UIMessageListener*[]> m_storage;
};

} // namespace Vantle
