#pragma once

#include "core/base/Types.h"
#include "definitions/AnimationNameTable.h"
#include "definitions/IDString.h"
#include "definitions/IDStringTableDefault.h"

class TiXmlElement;

namespace Vantle
{

class ComponentDefinition;

/// A keyframe animation as a definition node stores it, bound to the component type it animates.
/// Holds the identifying fields; tracks and event keyframes arrive with the animation system.
class ComponentInstantiationAnimation
{
public:
    typedef QuoinUI::Internal::IDString<QuoinUI::Internal::AnimationNameTable> Name;
    typedef QuoinUI::Internal::IDString<QuoinUI::Internal::IDStringTableDefault> SkuName;

    static constexpr i32 kLoopForever = -1;

    explicit ComponentInstantiationAnimation(ComponentDefinition* definition = nullptr)
        : m_loopCount(0), m_ghostFrame(0), m_definition(definition)
    {
    }

    /// Becomes an exact copy of the other animation.
    void Set(ComponentInstantiationAnimation const& other) { *this = other; }
    /// Reads the animation's own element form; true when it was read.
    bool LoadFromXml(TiXmlElement const& element);

    ComponentDefinition* GetDefinition() const { return m_definition; }

    Name m_name;
    SkuName m_skuName;
    /// -1 plays forever.
    i32 m_loopCount;
    Name m_nextAnimationName;
    /// 1 asks for a ghost frame when the animation is given to a component.
    u32 m_ghostFrame;

private:
    /// Not owned: the UI manager owns every component definition until shutdown.
    ComponentDefinition* m_definition;
};

} // namespace Vantle
