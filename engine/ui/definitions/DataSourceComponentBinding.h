#pragma once

#include "core/base/ReferenceCounter.h"
#include "definitions/datasources/DataSourcePath.h"

#include <map>
#include <string>

namespace Vantle
{

class Component;

namespace QuoinUI
{

/// Property-to-data-source bindings: property name to data-source path. Shared by reference count
/// between definition nodes and the components made from them until a component takes a private
/// copy, which then names it as owner.
class DataSourceComponentBinding : public virtual ReferenceCounter
{
public:
    typedef std::map<std::string, DataSourcePath> Bindings;

    DataSourceComponentBinding() : m_owner(nullptr) {}

    /// Replaces an earlier binding of the same property.
    void SetBinding(AsciiString const& propertyName, DataSourcePath const& path)
    {
        m_bindings[std::string(propertyName._GetPtr(), propertyName.GetLength())] = path;
    }
    Bindings const& GetBindings() const { return m_bindings; }
    /// The component that owns this copy; null while shared. Not owned.
    Component* GetOwner() const { return m_owner; }
    void SetOwner(Component* owner) { m_owner = owner; }

private:
    Bindings m_bindings;
    Component* m_owner;
};

} // namespace QuoinUI
} // namespace Vantle
