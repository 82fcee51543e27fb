/*
 * Ties an effect group to one set of property values and tracks which effect of the group is
 * selected. SetEffectGroup builds the values and binds every effect to them, then SelectEffect
 * picks one by name. Bindings and vertex values refer to the property list, so they are cleared
 * before it is replaced or destroyed.
 */
#include "renderer/shaders/DrawEffectContainer.h"

namespace Vantle
{

DrawEffectContainer::DrawEffectContainer() : m_currentEffect(nullptr) {}

DrawEffectContainer::~DrawEffectContainer()
{
    m_vertexValues.clear();
    m_bindings.clear();
    m_properties.reset();
    m_currentEffect = nullptr;
    m_group = nullptr;
}

void DrawEffectContainer::SetEffectGroup(SmartPtr<EffectGroup> group)
{
    m_currentEffect = nullptr;
    m_group = group;
    // The vertex values point into the list that is about to go.
    m_vertexValues.clear();
    std::unique_ptr<EffectPropertyList> list(new EffectPropertyList());
    if (m_group)
    {
        list->Build(m_group->GetDefinitions());
    }
    // The old bindings were made against the old list, so they go before the assignment below
    // frees it.
    m_bindings.clear();
    m_properties = std::move(list);
    if (!m_group)
    {
        return;
    }
    for (const SmartPtr<Effect>& effect : m_group->GetEffects())
    {
        m_bindings[effect.Get()].Bind(effect.Get(), m_properties.get());
    }
}

void DrawEffectContainer::SelectEffect(const char* name)
{
    m_currentEffect = nullptr;
    m_vertexValues.clear();
    if (!m_group || !m_properties)
    {
        return;
    }
    const int index = m_group->GetEffectIndex(name);
    if (index < 0)
    {
        return;
    }
    m_currentEffect = m_group->GetEffects()[static_cast<size_t>(index)].Get();
    // The address of each value is kept, not a copy, so a value changed later is seen without
    // selecting again.
    for (const EffectProperty& property : m_properties->GetProperties())
    {
        if (property.m_vertexIndex >= 0 && property.m_type == EffectDataTypes::FLOAT)
        {
            m_vertexValues.emplace_back(property.m_vertexIndex, &property.Value<float>());
        }
    }
}

const Geometry_GLES2::PropertyBindings* DrawEffectContainer::GetBindings(Effect* effect) const
{
    const auto found = m_bindings.find(effect);
    return found != m_bindings.end() ? &found->second : nullptr;
}

} // namespace Vantle
