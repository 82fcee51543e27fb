/*
 * Keeps listener pointers in the order they were added, in an array that doubles when full, 16 to
 * 32 and so on. The listeners are not owned: only the array is freed.
 */
#include "uimath/UIMessageListenerList.h"

#include <algorithm>

namespace Vantle
{

static const u32 kInitialCapacity = 16;

UIMessageListenerList::UIMessageListenerList()
    : m_reserved(0), m_capacity(kInitialCapacity), m_count(0), m_storage(new UIMessageListener*[kInitialCapacity])
{
}

UIMessageListenerList::~UIMessageListenerList()
{
    m_storage.reset();
    m_capacity = 0;
}

// Null is ignored, and a listener added twice is stored twice.
void UIMessageListenerList::Add(UIMessageListener* listener)
{
    if (listener == nullptr)
    {
        return;
    }
    if (m_count == m_capacity)
    {
        u32 const capacity = std::max(m_capacity * 2u, kInitialCapacity);
        std::unique_ptr<UIMessageListener*[]> storage(new UIMessageListener*[capacity]);
        std::copy(m_storage.get(), m_storage.get() + m_count, storage.get());
        m_storage = std::move(storage);
        m_capacity = capacity;
    }
    m_storage[m_count] = listener;
    ++m_count;
}

bool UIMessageListenerList::Remove(UIMessageListener* listener)
{
    UIMessageListener** begin = m_storage.get();
    UIMessageListener** end = begin + m_count;
    UIMessageListener** found = std::find(begin, end, listener);
    if (found == end)
    {
        return false;
    }
    // Closing the gap keeps the order but moves later entries down: after removing index 2, the
    // old index 3 is found at 2. Only the first match goes.
    std::copy(found + 1, end, found);
    --m_count;
    return true;
}

UIMessageListener* UIMessageListenerList::GetAt(u32 index) const
{
    return index < m_count ? m_storage[index] : nullptr;
}

} // namespace Vantle
