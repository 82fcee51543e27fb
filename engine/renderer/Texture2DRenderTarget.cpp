#include "renderer/Texture2DRenderTarget.h"

#include "renderer/DisplayManager.h"

namespace Vantle
{

Texture2DRenderTarget::Texture2DRenderTarget(u32 width, u32 height) : Texture2D(0), m_width(width), m_height(height), m_dirty(1)
{
}

SmartPtr<Texture2DRenderTarget> Texture2DRenderTarget::CreateRenderTarget()
{
    const DisplayManager* display = DisplayManager::GetInstance();
    const int width = display != nullptr ? display->GetWindowWidth() : 0;
    const int height = display != nullptr ? display->GetWindowHeight() : 0;
    return SmartPtr<Texture2DRenderTarget>(
        new Texture2DRenderTarget(static_cast<u32>(width > 0 ? width : 0), static_cast<u32>(height > 0 ? height : 0)));
}

bool Texture2DRenderTarget::BeginRender(const _Vector3<float>&)
{
    // This base owns no device buffers; the device implementation draws into its own.
    return false;
}

void Texture2DRenderTarget::Clear(Colour)
{
}

void Texture2DRenderTarget::EndRender()
{
    m_dirty = 0;
}

} // namespace Vantle
