#pragma once

#include "core/base/SmartPtr.h"
#include "core/math/Matrix44.h"
#include "core/math/VantleRectangleT.h"
#include "renderer/Texture2DRenderTarget.h"

namespace Vantle
{


/// The render target of a UI layer or widget: the texture its content is drawn into, the pixel
/// rectangle the target covers and the placement of its content. The texture follows the bounds:
/// it is dropped when they change, and made again at the new size by whoever draws the target.
class UIRenderTargetContainer
{
public:
    UIRenderTargetContainer();
    ~UIRenderTargetContainer();

    /// A counted reference to the texture; null while none exists.
    SmartPtr<Texture2DRenderTarget> GetRenderTarget() const { return m_renderTarget; }
    /// Takes the texture made for the current bounds.
    void SetRenderTarget(SmartPtr<Texture2DRenderTarget> const& target) { m_renderTarget = target; }
    bool HasTexture() const;
    /// Different bounds drop the texture, so that it is made again at the new size.
    void SetRenderTargetBounds(VantleRectangleT<int> const& bounds);
    VantleRectangleT<int> const& GetRenderTargetBounds() const { return m_bounds; }
    void SetRenderTargetModelMatrix(_Matrix44<float> const& matrix) { m_modelMatrix = matrix; }
    _Matrix44<float> const& GetRenderTargetModelMatrix() const { return m_modelMatrix; }
    /// Right minus left.
    int GetRenderTargetWidth() const { return m_bounds.right - m_bounds.left; }
    /// Bottom minus top.
    int GetRenderTargetHeight() const { return m_bounds.bottom - m_bounds.top; }
    /// The bounds enclose some pixels.
    bool IsValid() const { return m_bounds.left < m_bounds.right && m_bounds.top < m_bounds.bottom; }
    /// Lets the texture go.
    void Release();

    /// Directs drawing into the texture; false, changing nothing, without valid bounds, without a
    /// texture or when the texture cannot take drawing.
    bool BeginRender();
    /// Directs drawing back to where it went before `BeginRender`.
    void EndRender();
    /// Between a `BeginRender` that began and its `EndRender`.
    bool IsRendering() const { return m_rendering != 0; }
    /// Marks the texture's contents for drawing again; nothing without a texture.
    void SetDirty();
    /// True without a texture, else while its contents must be drawn again.
    bool IsDirty() const;

private:
    SmartPtr<Texture2DRenderTarget> m_renderTarget;
    VantleRectangleT<int> m_bounds;
    _Matrix44<float> m_modelMatrix;
    int m_rendering;
};

} // namespace Vantle
