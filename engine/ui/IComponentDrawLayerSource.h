#pragma once

#include "core/base/Types.h"
#include "core/text/AsciiString.h"

namespace Vantle
{

class Component;
class ComponentDrawLayer;

namespace QuoinUI
{

/// Where the draw queue puts components: the UI manager, or a game task's own layers.
class IComponentDrawLayerSource
{
public:
    virtual ~IComponentDrawLayerSource() {}

    /// Null when the source has no layer of that number.
    virtual ComponentDrawLayer* GetComponentDrawLayer(i32 number) = 0;
    virtual ComponentDrawLayer* GetComponentDrawLayer(AsciiString const& name) = 0;
    /// Appends the component to the layer of its resolved draw layer, when that layer exists.
    virtual void AddComponentToDrawQueue(Component* component) = 0;
};

} // namespace QuoinUI
} // namespace Vantle
