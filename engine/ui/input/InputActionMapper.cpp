/*
 * Ties an action id to one replaceable callback and hands back that callback's own result for each
 * event.
 */
#include "ui/input/InputActionMapper.h"

#include "core/runtime/ProfiledResourceInternal.h"
#include "ui/input/InputEvent.h"

namespace Vantle
{

// The parentheses matter: they make a list of one element, where braces would store 1 and the
// source id.
InputActionMapper::InputActionMapper(Callback const& callback, u32 actionId, u32 sourceId)
    : m_actionId(actionId), m_sourceIds(1, sourceId), m_callback(callback)
{
}

bool InputActionMapper::ProcessEvent(InputEvent* event)
{
    Internal::ProfiledResourceWatchStackItem watch(nullptr);
    if (m_callback.IsEmpty())
    {
        return false;
    }
    return m_callback(event);
}

} // namespace Vantle
