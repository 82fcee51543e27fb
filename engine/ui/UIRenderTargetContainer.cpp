/*
 * Manages a render-target texture for a rectangle of the UI, along with its drawing state and
 * dirtiness. BeginRender and EndRender form a pair guarded by m_rendering, and changing the bounds
 * or releasing the texture closes an open pair first.
 */
#include "ui/UIRenderTargetContainer.h"

#include "core/math/Vector3.h"
#include "renderer/Texture2DRenderTarget.h"

namespace Vantle
{

UIRenderTargetContainer::UIRenderTargetContainer()
    : m_bounds(0, 0, 0, 0), m_modelMatrix(_Matrix44<float>::Identity), m_rendering(0)
{
}

UIRenderTargetContainer::~UIRenderTargetContainer()
{
    EndRender();
}

bool UIRenderTargetContainer::HasTexture() const
{
    return static_cast<bool>(m_renderTarget);
}

void UIRenderTargetContainer::SetRenderTargetBounds(VantleRectangleT<int> const& bounds)
{
    bool const changed = bounds.left != m_bounds.left || bounds.top != m_bounds.top || bounds.right != m_bounds.right ||
                         bounds.bottom != m_bounds.bottom;
    // Position counts as well as size: going from (0, 0, 64, 64) to (8, 0, 72, 64) also drops the
    // texture.
    if (changed)
        Release();
    m_bounds = bounds;
}

void UIRenderTargetContainer::Release()
{
    // A texture still taking drawing gives the screen back before it goes.
    EndRender();
    m_renderTarget = SmartPtr<Texture2DRenderTarget>();
}

bool UIRenderTargetContainer::BeginRender()
{
    // A nested begin is refused, so its caller must not call EndRender, which would close the
    // outer one.
    if (m_rendering != 0 || !IsValid() || !m_renderTarget)
        return false;
    m_rendering = m_renderTarget->BeginRender(_Vector3<float>(1.0f, 1.0f, 1.0f)) ? 1 : 0;
    return m_rendering != 0;
}

void UIRenderTargetContainer::EndRender()
{
    // Without a begin that began there is nothing to give back, and the contents stay dirty.
    if (m_rendering == 0)
        return;
    m_rendering = 0;
    if (m_renderTarget)
        m_renderTarget->EndRender();
}

void UIRenderTargetContainer::SetDirty()
{
    if (m_renderTarget && !m_renderTarget->IsDirty())
        m_renderTarget->SetDirty();
}

bool UIRenderTargetContainer::IsDirty() const
{
    // Having no texture counts as dirty, since there are no contents to reuse.
    return !m_renderTarget || m_renderTarget->IsDirty();
}

} // namespace Vantle
