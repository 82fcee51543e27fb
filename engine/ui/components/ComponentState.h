#pragma once

#include "core/base/ReferenceCounter.h"
#include "core/text/AsciiString.h"
#include "definitions/properties/UIPropertyMap.h"

namespace Vantle
{
namespace QuoinUI
{

/// A named group of property values a component switches to; shared between a component and its
/// clones.
class ComponentState : public virtual ReferenceCounter
{
public:
    explicit ComponentState(AsciiString const& name) : m_name(name) { m_properties.Init(nullptr, nullptr); }

    AsciiString const& GetName() const { return m_name; }
    UIPropertyMap& GetProperties() { return m_properties; }
    UIPropertyMap const& GetProperties() const { return m_properties; }

private:
    AsciiString m_name;
    UIPropertyMap m_properties;
};

} // namespace QuoinUI
} // namespace Vantle
