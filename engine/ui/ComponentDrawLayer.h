#pragma once

#include "core/base/SmartPtr.h"
#include "core/base/Types.h"
#include "core/math/Colour.h"
#include "core/math/Matrix44.h"
#include "core/math/VantleRectangleT.h"
#include "renderer/Texture2DRenderTarget.h"
#include "core/text/AsciiString.h"
#include "ui/UIRenderTargetContainer.h"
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
    /// The layer's pass mask until the manager sets it: drawn in the game's own frame.
    static constexpr u32 kDefaultPassMask = 1;

    explicit ComponentDrawLayer(LayerDefinition const& definition);
    virtual ~ComponentDrawLayer();
    ComponentDrawLayer(ComponentDrawLayer const&) = delete;
    ComponentDrawLayer& operator=(ComponentDrawLayer const&) = delete;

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
    /// The layer draws into its render target instead of the screen (render-target value 1).
    bool HasRenderTarget() const { return m_renderTarget == 1; }
    /// Depth-test value 1.
    bool IsDepthTestEnabled() const { return m_depthTest == 1; }
    /// How many batch layers the last processed draw list used, less one.
    i32 GetUsedBatchLayerCount() const { return m_usedBatchLayers; }
    void SetUsedBatchLayerCount(i32 count) { m_usedBatchLayers = count; }
    /// The project's colour of the layer (opaque black when the project gives none).
    Colour const& GetColour() const { return m_colour; }

    /// The texture the layer's drawing goes to; null while none exists.
    SmartPtr<Texture2DRenderTarget> GetRenderTarget() const { return m_renderTargetContainer.GetRenderTarget(); }
    /// New bounds drop the texture, so that it follows the widget's size.
    void SetRenderTargetBounds(VantleRectangleT<int> const& bounds) { m_renderTargetContainer.SetRenderTargetBounds(bounds); }
    void SetRenderTargetModelMatrix(_Matrix44<float> const& matrix)
    {
        m_renderTargetContainer.SetRenderTargetModelMatrix(matrix);
    }
    int GetRenderTargetWidth() const { return m_renderTargetContainer.GetRenderTargetWidth(); }
    int GetRenderTargetHeight() const { return m_renderTargetContainer.GetRenderTargetHeight(); }
    UIRenderTargetContainer& GetRenderTargetContainer() { return m_renderTargetContainer; }

private:
    AsciiString m_name;
    i32 m_number;
    u32 m_passMask;
    u32 m_renderTarget;
    u32 m_depthTest;
    i32 m_usedBatchLayers;
    /// Not owned: the manager removes a component from every list before it is freed.
    std::vector<Component*> m_components;
    UIRenderTargetContainer m_renderTargetContainer;
    Colour m_colour;
};

} // namespace Vantle
