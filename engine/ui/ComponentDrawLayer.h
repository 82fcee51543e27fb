#pragma once

#include "core/base/Types.h"
#include "core/text/AsciiString.h"
#include "ui/project/LayerDefinition.h"

#include <vector>

namespace Vantle
{

class Component;

/// One numbered UI draw layer: the components queued for it this frame, in queue order, and how
/// it is drawn.
class ComponentDrawLayer
{
public:
    explicit ComponentDrawLayer(LayerDefinition const& definition);

    AsciiString const& GetName() const { return m_name; }
    i32 GetLayerIndex() const { return m_number; }
    /// Bit 1: drawn in the game's own frame; bit 2: in the overlay frame.
    u32 GetPassMask() const { return m_passMask; }
    void SetPassMask(u32 mask) { m_passMask = mask; }
    /// The layer's pass mask shares a bit with the mask.
    bool GetPassesMask(u32 mask) const { return (m_passMask & mask) != 0; }
    /// Components marked for deletion are not queued.
    void AddComponent(Component* component);
    void Clear() { m_components.clear(); }
    bool IsEmpty() const { return m_components.empty(); }
    u32 GetCount() const { return static_cast<u32>(m_components.size()); }
    /// Null when empty.
    Component* const* GetArrayPtr() const { return m_components.empty() ? nullptr : m_components.data(); }
    /// Forgets a component that is being destroyed.
    void RemoveComponent(Component* component);
    bool HasRenderTarget() const { return m_renderTarget != 0; }
    bool IsDepthTestEnabled() const { return m_depthTest != 0; }
    /// How many batch layers the last processed draw list used, less one.
    i32 GetUsedBatchLayerCount() const { return m_usedBatchLayers; }
    void SetUsedBatchLayerCount(i32 count) { m_usedBatchLayers = count; }

private:
    AsciiString m_name;
    i32 m_number;
    u32 m_passMask;
    u32 m_renderTarget;
    u32 m_depthTest;
    i32 m_usedBatchLayers;
    /// Not owned: the manager removes a component from every list before it is freed.
    std::vector<Component*> m_components;
};

} // namespace Vantle
