#pragma once

#include "core/base/SmartPtr.h"
#include "renderer/shaders/EffectGroup.h"
#include "renderer/shaders/EffectPropertyList.h"
#include "renderer/shaders/Geometry_GLES2.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace Vantle
{

/// What a drawable hands to the batches and meshes: an effect group, the selected effect, and
/// the values of the group's properties. Whoever creates a container owns it.
class DrawEffectContainer
{
public:
    /// A FLOAT vertex property: the normal component it goes to and its value.
    typedef std::pair<i32, float*> VertexValue;

    DrawEffectContainer();
    ~DrawEffectContainer();

    DrawEffectContainer(const DrawEffectContainer&) = delete;
    DrawEffectContainer& operator=(const DrawEffectContainer&) = delete;

    /// Takes the group, builds a new property list from its definitions (every value zero) and
    /// binds each of its effects to it. The selection is cleared: SelectEffect must follow.
    void SetEffectGroup(SmartPtr<EffectGroup> group);
    /// Selects the group's effect of that name and collects the FLOAT vertex properties. A name
    /// the group lacks leaves no effect selected, and the container is not to be drawn.
    void SelectEffect(const char* name);

    const SmartPtr<EffectGroup>& GetGroup() const { return m_group; }
    /// Held by the group; null before a selection.
    Effect* GetCurrentEffect() const { return m_currentEffect; }
    /// Null before SetEffectGroup.
    EffectPropertyList* GetProperties() const { return m_properties.get(); }
    /// The bindings of one effect of the group, or null.
    const Geometry_GLES2::PropertyBindings* GetBindings(Effect* effect) const;
    /// In property name order.
    const std::vector<VertexValue>& GetVertexValues() const { return m_vertexValues; }

private:
    SmartPtr<EffectGroup> m_group;
    Effect* m_currentEffect;
    std::map<Effect*, Geometry_GLES2::PropertyBindings> m_bindings;
    // Points into m_properties' values, so it is declared after them and destroyed before them.
    std::unique_ptr<EffectPropertyList> m_properties;
    std::vector<VertexValue> m_vertexValues;
};

} // namespace Vantle
