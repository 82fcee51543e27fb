#pragma once

#include "definitions/IDString.h"
#include "definitions/IDStringTableDefault.h"

namespace Vantle
{
namespace GameCore
{

class EntityEventBase;

/// One named event slot of an entity.
class EntityEventMappingInfo
{
public:
    EntityEventMappingInfo() : m_owned(false), m_event(nullptr) {}
    ~EntityEventMappingInfo();
    EntityEventMappingInfo(EntityEventMappingInfo&& other) noexcept;
    EntityEventMappingInfo& operator=(EntityEventMappingInfo&& other) noexcept;

    EntityEventMappingInfo(EntityEventMappingInfo const&) = delete;
    EntityEventMappingInfo& operator=(EntityEventMappingInfo const&) = delete;

    /// Deletes the current event when the slot owns it, then stores the new one.
    void SetEventPtr(EntityEventBase* event, bool owned);
    EntityEventBase* GetEventPtr() const { return m_event; }
    bool IsOwned() const { return m_owned; }

    /// The event's name as the slot's data knows it.
    QuoinUI::Internal::IDString<QuoinUI::Internal::IDStringTableDefault> m_name;

private:
    bool m_owned;
    EntityEventBase* m_event;
};

} // namespace GameCore
} // namespace Vantle
