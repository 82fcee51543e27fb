#pragma once

#include "core/base/Types.h"
#include "core/math/Matrix44.h"
#include "renderer/Texture2DRenderTarget.h"

#include <vector>

namespace Vantle
{
namespace OpenGL
{

/// The OpenGL ES 2 render target: a framebuffer object with an 8-bit RGBA colour texture and a
/// 16-bit depth renderbuffer, made at construction on the render thread.
///
/// Each target keeps what it replaced while it draws (the framebuffer binding, the viewport and
/// the display manager's top matrix) and puts it back at EndRender, so drawing into one target
/// from inside another's BeginRender/EndRender returns to the outer target intact.
class Texture2DRenderTarget_OpenGL : public Texture2DRenderTarget
{
public:
    Texture2DRenderTarget_OpenGL(u32 width, u32 height);
    /// Ends a drawing still in progress, then deletes the GL objects.
    ~Texture2DRenderTarget_OpenGL() override;

    /// Binds the colour texture and makes the texture matrix flip v (GL keeps the bottom row
    /// first), so the target samples the right way up with the coordinates of any texture.
    void Set(unsigned int* unit) override;
    /// Forgets the target as the set texture and resets the texture matrix; the binding stays.
    void UnSet(bool unused) override;
    unsigned int GetGLTextureName() override { return m_colourTexture; }

    /// Clears colour and depth; the display manager's depth flags and clear colour stay as they
    /// were.
    void Clear(Colour colour) override;
    /// False, changing nothing, without GL objects or while this target is already drawing. A
    /// frame kept for a restore is dropped: what is drawn now replaces it.
    bool BeginRender(const _Vector3<float>& unused) override;
    void EndRender() override;
    /// Keeps a copy of the image in memory, so that a loss of the device does not lose it: the
    /// next reset puts it back and the target stays clean. Kept until the target is drawn again.
    void SaveCurrentFrameForRecreate() override;
    /// True while a copy of the image is kept for a restore.
    bool HasSavedFrame() const { return !m_savedPixels.empty(); }
    /// Reads the image back through BeginRender and EndRender, which leaves it clean.
    TextureSource::Data* GenerateData() override;

    /// Deletes the GL objects.
    void DeviceLost(DisplayManager* device) override;
    /// Makes the GL objects again. With a kept frame the image is put back and the target stays
    /// as clean as it was; otherwise the contents are gone and the target turns dirty.
    void DeviceReset(DisplayManager* device) override;
    float DeviceResetGetTimeEstimate() override;

    /// Between a successful BeginRender and its EndRender.
    bool IsRendering() const { return m_rendering; }
    unsigned int GetFramebufferName() const { return m_framebuffer; }
    unsigned int GetDepthRenderbufferName() const { return m_depthRenderbuffer; }

private:
    /// Makes the colour texture, the depth renderbuffer and the framebuffer when none exist,
    /// leaving the framebuffer binding as it found it.
    void CreateBuffers();
    void DestroyBuffers();
    /// The framebuffer bound now; the display manager's hardware target when GL cannot say.
    static int ReadFramebufferBinding();

    unsigned int m_colourTexture;
    unsigned int m_framebuffer;
    unsigned int m_depthRenderbuffer;
    bool m_rendering;
    /// The image as SaveCurrentFrameForRecreate read it (8-bit RGBA, bottom row first), or empty.
    std::vector<u8> m_savedPixels;
    /// What BeginRender replaced; valid while rendering.
    int m_savedFramebuffer;
    int m_savedViewport[4];
    _Matrix44<float> m_savedTopMatrix;
};

} // namespace OpenGL
} // namespace Vantle
