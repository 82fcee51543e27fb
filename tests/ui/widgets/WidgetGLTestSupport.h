#pragma once

#include "core/base/Types.h"
#include "renderer/2D/VertBatch_GLES2.h"
#include "renderer/GLFormatFinder.h"
#include "renderer/Texture2D.h"
#include "renderer/texturedata/MemoryBlockTextureSource.h"
#include "ui/components/Component.h"
#include "ui/visual/VisualGLTestSupport.h"
#include "ui/visual/VisualTestSupport.h"

#include <array>
#include <initializer_list>
#include <vector>

namespace VisualTestSupport
{

typedef std::array<u8, 4> Pixel;

/// The widget tests' screen on the headless context: widgets drawn as the UI's draw pass draws
/// them, and pixels read back in screen terms.
class WidgetGLTest : public VisualGLTest
{
protected:
    /// Prepares and draws the components, in order, into one layer of a fresh batch and draws it.
    static void Draw(std::initializer_list<Vantle::Component*> components)
    {
        Vantle::VertBatch_GLES2 batch(64, 64, 1000, 1, 0);
        batch.SetNumLayers(1);
        for (Vantle::Component* component : components)
        {
            component->PrepareToDraw();
            component->Draw(batch.GetLayer(0));
        }
        batch.GetLayer(0)->Draw(true);
    }

    /// A texture of the given size, each row's pixels given as RGBA, top row first, sampled
    /// without filtering.
    static Vantle::SmartPtr<Vantle::Texture2D> MakePixels(unsigned int width, unsigned int height,
                                                          std::vector<u8> const& pixels,
                                                          Vantle::Texture::Pow2RescaleMethod method)
    {
        Vantle::TextureInfo::DataInfo info;
        info.pixelFormat = Vantle::GuaranteedPixelFormat_OpenGLES2::formats[3];
        info.width = static_cast<u16>(width);
        info.height = static_cast<u16>(height);
        info.originalWidth = width;
        info.originalHeight = height;
        Vantle::SmartPtr<Vantle::TextureSource> source(new Vantle::MemoryBlockTextureSource(
            info, pixels.data(), static_cast<unsigned>(pixels.size()), Vantle::AsciiString("widget test pixels")));
        Vantle::SmartPtr<Vantle::Texture2D> texture = Vantle::Texture2D::Load(source, 1, method, true);
        texture->SetFilter(Vantle::TextureSamplerSettings::FILTER_NEAREST, Vantle::TextureSamplerSettings::FILTER_NEAREST);
        return texture;
    }

    /// The pixel at screen point (x, y), y counted from the top.
    Pixel At(int x, int y) { return GetContext().ReadPixel(x, kSurfaceHeight - 1 - y); }
};

} // namespace VisualTestSupport
