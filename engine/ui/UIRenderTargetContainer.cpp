#include "ui/UIRenderTargetContainer.h"

#include "renderer/Texture2DRenderTarget.h"

namespace Vantle
{

UIRenderTargetContainer::UIRenderTargetContainer()
    : m_bounds(0, 0, 0, 0), m_modelMatrix(_Matrix44<float>::Identity)
{
}

UIRenderTargetContainer::~UIRenderTargetContainer() = default;

bool UIRenderTargetContainer::HasTexture() const
{
    return static_cast<bool>(m_renderTarget);
}

void UIRenderTargetContainer::SetRenderTargetBounds(VantleRectangleT<int> const& bounds)
{
    bool const changed = bounds.left != m_bounds.left || bounds.top != m_bounds.top || bounds.right != m_bounds.right ||
                         bounds.bottom != m_bounds.bottom;
    if (changed)
        Release();
    m_bounds = bounds;
}

void UIRenderTargetContainer::Release()
{
    m_renderTarget = SmartPtr<Texture2DRenderTarget>();
}

} // namespace Vantle
