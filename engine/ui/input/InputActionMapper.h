#pragma once

#include "core/base/Delegate.h"
#include "core/base/ReferenceCounter.h"
#include "core/base/Types.h"

#include <vector>

namespace Vantle
{

struct InputEvent;

/// One action of the mapping file: its id, the files that declared it and the game's handler.
/// Devices hold it through their action maps.
class InputActionMapper : public virtual ReferenceCounter
{
public:
    typedef Delegate1<bool, InputEvent*> Callback;

    /// Stores the callback and the action id and puts the source id in the source list.
    InputActionMapper(Callback const& callback, u32 actionId, u32 sourceId);

    /// Calls the callback with the event; false when none is bound.
    bool ProcessEvent(InputEvent* event);
    void SetCallback(Callback const& callback) { m_callback = callback; }

    /// The case-insensitive hash of the action's name.
    u32 GetActionId() const { return m_actionId; }
    /// The mapping files (by path hash) that declared the action; may repeat.
    std::vector<u32>& GetSourceIds() { return m_sourceIds; }
    std::vector<u32> const& GetSourceIds() const { return m_sourceIds; }
    bool HasCallback() const { return !m_callback.IsEmpty(); }

private:
    u32 m_actionId;
    std::vector<u32> m_sourceIds;
    Callback m_callback;
};

} // namespace Vantle
