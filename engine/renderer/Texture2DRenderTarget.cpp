/*
 * Provides the size, format and dirty state common to render targets, and the Create functions
 * that make the GL implementation. The drawing methods here are defaults for a target with nothing
 * to draw into; a new target starts dirty, and EndRender clears that state.
 */
#include "renderer/Texture2DRenderTarget.h"

#include "renderer/DisplayManager.h"
#include "renderer/GLFormatFinder.h"
#include "renderer/Texture2DRenderTarget_OpenGL.h"

namespace Vantle
{

namespace
{
namespace Texture2DRenderTargetLocal
{
// Bytes red, green, blue, alpha in memory: the format of every target's colour texture.
const unsigned int kRGBAFormatIndex = 3;

u32 NonNegative(int value)
{
    // Clamping before the cast matters: -1 would otherwise become 4294967295.
    return value > 0 ? static_cast<u32>(value) : 0u;
}
} // namespace Texture2DRenderTargetLocal
} // namespace

Texture2DRenderTarget::Texture2DRenderTarget(u32 width, u32 height, unsigned int levelsBelow)
    : Texture2D(levelsBelow + 1), m_dirty(1)
{
    m_info.pixelFormat = GuaranteedPixelFormat_OpenGLES2::formats[Texture2DRenderTargetLocal::kRGBAFormatIndex];
    // Only the low 16 bits are kept, so 65535 is the largest size that survives and 65536 would
    // become 0.
    m_info.width = static_cast<u16>(width);
    m_info.height = static_cast<u16>(height);
    m_info.originalWidth = m_info.width;
    m_info.originalHeight = m_info.height;
    m_hasAlpha = 1;
    Register();
}

SmartPtr<Texture2DRenderTarget> Texture2DRenderTarget::CreateRenderTarget()
{
    const DisplayManager* display = DisplayManager::GetInstance();
    return CreateRenderTargetAbs(Texture2DRenderTargetLocal::NonNegative(display->GetViewportWidth()),
                                 Texture2DRenderTargetLocal::NonNegative(display->GetViewportHeight()));
}

SmartPtr<Texture2DRenderTarget> Texture2DRenderTarget::CreateRenderTargetAbs(
    unsigned int width, unsigned int height, const TextureInfo::ChannelDescription (&)[4])
{
    // The array is left unnamed because its contents do not affect the target; the reference type
    // still makes callers pass exactly four descriptions.
    return CreateRenderTargetAbs(width, height);
}

SmartPtr<Texture2DRenderTarget> Texture2DRenderTarget::CreateRenderTargetAbs(unsigned int width, unsigned int height)
{
    return SmartPtr<Texture2DRenderTarget>(new OpenGL::Texture2DRenderTarget_OpenGL(width, height));
}

AsciiString Texture2DRenderTarget::Debug_ToString() const
{
    return AsciiString("Texture2D_RenderTarget()");
}

void Texture2DRenderTarget::Clear(Colour)
{
}

bool Texture2DRenderTarget::BeginRender(const _Vector3<float>&)
{
    // Tells the caller that drawing was not redirected, so anything drawn next would go to the
    // previous destination.
    return false;
}

void Texture2DRenderTarget::EndRender()
{
    m_dirty = 0;
}

void Texture2DRenderTarget::DestroyData(const TextureSource::Data* data)
{
    // The block must have come from a plain new, as it is released with delete, which accepts
    // null.
    delete data;
}

} // namespace Vantle
