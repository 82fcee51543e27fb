/*
 * Moves an event pointer between slots together with the duty to delete it, leaving the source
 * slot empty; destruction and move assignment both drop the old event through `SetEventPtr`.
 */
#include "gamecore/EntityEventMappingInfo.h"

#include "gamecore/EntityEventBase.h"

#include <utility>

namespace Vantle
{
namespace GameCore
{

EntityEventMappingInfo::~EntityEventMappingInfo()
{
    SetEventPtr(nullptr, false);
}

EntityEventMappingInfo::EntityEventMappingInfo(EntityEventMappingInfo&& other) noexcept
    : m_name(other.m_name), m_owned(other.m_owned), m_event(other.m_event)
{
    other.m_owned = false;
    other.m_event = nullptr;
}

EntityEventMappingInfo& EntityEventMappingInfo::operator=(EntityEventMappingInfo&& other) noexcept
{
    // A self-move would otherwise end by nulling the slot's own event, leaking an owned one.
    if (this == &other)
        return *this;
    SetEventPtr(other.m_event, other.m_owned);
    m_name = other.m_name;
    other.m_owned = false;
    other.m_event = nullptr;
    return *this;
}

void EntityEventMappingInfo::SetEventPtr(EntityEventBase* event, bool owned)
{
    // Storing the same pointer again changes only the ownership; deleting it would leave the slot
    // dangling.
    if (m_owned && m_event != nullptr && m_event != event)
        delete m_event;
    m_event = event;
    m_owned = owned;
}

} // namespace GameCore
} // namespace Vantle
