/*
 * Keeps a draw layer's settings, copied from its definition, and a queue of borrowed component
 * pointers that is filled and cleared from outside.
 */
#include "ui/ComponentDrawLayer.h"

#include "renderer/Texture2DRenderTarget.h"
#include "ui/components/Component.h"

#include <algorithm>

namespace Vantle
{

ComponentDrawLayer::ComponentDrawLayer(LayerDefinition const& definition)
    : m_name(definition.m_name), m_number(definition.m_number), m_passMask(kDefaultPassMask),
      m_renderTarget(definition.m_renderTarget), m_depthTest(definition.m_depthTest), m_usedBatchLayers(0),
      m_colour(definition.m_colour)
{
}

ComponentDrawLayer::~ComponentDrawLayer()
{
    m_components.clear();
    m_renderTargetContainer.Release();
}

void ComponentDrawLayer::AddComponent(Component* component)
{
    if (component == nullptr || component->IsMarkedForDeletion())
        return;
    m_components.push_back(component);
}

void ComponentDrawLayer::RemoveComponent(Component* component)
{
    // AddComponent does not look for duplicates, so this drops every occurrence of the pointer;
    // the others keep their queue order, and an absent pointer changes nothing.
    m_components.erase(std::remove(m_components.begin(), m_components.end(), component), m_components.end());
}

} // namespace Vantle
