/*
 * Runs a queued script for its component, passing on the script's own result.
 */
#include "ui/callbacks/ScriptEventPair.h"

#include "ui/callbacks/CRUDScript.h"

namespace Vantle
{

bool ScriptEventPair::Call()
{
    if (m_component == nullptr || m_script == nullptr)
        return false;
    return m_script->Call(m_component);
}

} // namespace Vantle
