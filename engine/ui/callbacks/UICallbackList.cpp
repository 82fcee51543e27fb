/*
 * Keeps a screen's callbacks, reports additions and clearing through delegates, and frees the
 * owned ones on clearing or destruction.
 */
#include "ui/callbacks/UICallbackList.h"

#include "ui/callbacks/UICallback.h"

namespace Vantle
{
namespace QuoinUI
{

UICallbackList::~UICallbackList()
{
    ClearUICallbacks();
}

void UICallbackList::AddUICallback(AsciiString const& key, UICallback* callback, bool owned)
{
    m_entries.push_back(Entry{key, callback, owned});
    if (m_onCallbackAdded)
        m_onCallbackAdded(*this, callback);
}

void UICallbackList::ClearUICallbacks()
{
    // Must run before the deletion, so that the handler still finds live callbacks in
    // GetEntries().
    if (m_onCallbacksCleared)
        m_onCallbacksCleared(*this);
    for (Entry const& entry : m_entries)
    {
        if (entry.m_owned && entry.m_callback != nullptr)
            delete entry.m_callback;
    }
    m_entries.clear();
}

} // namespace QuoinUI
} // namespace Vantle
