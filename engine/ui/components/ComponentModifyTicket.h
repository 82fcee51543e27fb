#pragma once

#include "core/base/ReferenceCounter.h"

namespace Vantle
{

class Component;

namespace QuoinUI
{
namespace Internal
{

/// The exclusive token a component hands out while its descendant tree is rebuilt during the
/// scene update; the modification lasts as long as the holder keeps the only strong reference.
class ComponentModifyTicket : public virtual ReferenceCounter
{
public:
    explicit ComponentModifyTicket(Component* component) : m_component(component) {}
    ~ComponentModifyTicket() override { m_component = nullptr; }

    Component* GetComponent() const { return m_component; }
    /// The component is going away before the ticket.
    void ClearComponent() { m_component = nullptr; }

private:
    /// Not owned: the component clears it when it is destroyed first.
    Component* m_component;
};

} // namespace Internal
} // namespace QuoinUI
} // namespace Vantle
