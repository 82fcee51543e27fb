#pragma once

#include "core/base/Delegate.h"
#include "core/text/AsciiString.h"

#include <vector>

namespace Vantle
{

class UICallback;

namespace QuoinUI
{

/// The callbacks a game-side screen handle keeps; its owner binds the delegates to register and
/// unregister them on its screen.
class UICallbackList
{
public:
    struct Entry
    {
        AsciiString m_key;
        UICallback* m_callback;
        /// The list deletes the callback when it is cleared.
        bool m_owned;
    };

    UICallbackList() {}
    UICallbackList(UICallbackList const&) = delete;
    UICallbackList& operator=(UICallbackList const&) = delete;
    ~UICallbackList();

    /// Appends the callback under the key and tells the added delegate.
    void AddUICallback(AsciiString const& key, UICallback* callback, bool owned);
    /// Tells the cleared delegate first, then deletes every owned callback, then empties the list.
    void ClearUICallbacks();
    std::vector<Entry> const& GetEntries() const { return m_entries; }

    Delegate<void(UICallbackList&, UICallback*)> m_onCallbackAdded;
    Delegate<void(UICallbackList&, UICallback*)> m_onCallbackRemoved;
    Delegate<void(UICallbackList&)> m_onCallbacksCleared;

private:
    std::vector<Entry> m_entries;
};

} // namespace QuoinUI
} // namespace Vantle
