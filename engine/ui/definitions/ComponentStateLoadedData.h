#pragma once

#include "core/math/Point2D.h"
#include "definitions/IDString.h"
#include "definitions/IDStringTableDefault.h"
#include "definitions/properties/LoadedPropertyMap.h"

namespace Vantle
{
namespace QuoinUI
{

/// A named state as a definition gives it: a name, an editor location and the property values
/// the state switches to.
class ComponentStateLoadedData
{
public:
    typedef Internal::IDString<Internal::IDStringTableDefault> Name;

    ComponentStateLoadedData() : m_location(0, 0) {}
    explicit ComponentStateLoadedData(Name const& name) : m_name(name), m_location(0, 0) {}

    Name m_name;
    _Point2D<int> m_location;
    LoadedPropertyMap m_properties;
};

} // namespace QuoinUI
} // namespace Vantle
