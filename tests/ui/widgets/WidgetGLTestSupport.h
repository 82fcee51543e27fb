#pragma once

#include "core/base/Types.h"
#include "renderer/2D/VertBatch_GLES2.h"
#include "ui/components/Component.h"
#include "ui/visual/VisualGLTestSupport.h"
#include "ui/visual/VisualTestSupport.h"

#include <array>
#include <initializer_list>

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

    /// The pixel at screen point (x, y), y counted from the top.
    Pixel At(int x, int y) { return GetContext().ReadPixel(x, kSurfaceHeight - 1 - y); }
};

} // namespace VisualTestSupport
