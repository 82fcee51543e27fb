#include "text/layout/BakedStringBox.h"

#include "core/io/FileSystem_Direct.h"
#include "renderer/2D/VertBatch_GLES2.h"
#include "renderer/DisplayManagerIphone.h"
#include "renderer/shaders/ShaderTestSupport.h"
#include "text/fonts/FontInterface.h"
#include "text/fonts/FontTestSupport.h"
#include "text/layout/FancyBakedString.h"

#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <filesystem>

using namespace Vantle;

namespace BakedStringBoxGLTestLocal
{

const unsigned int kFontSystemId = 0xF048;
const float kSize = 24.0f;

// Draws a text box through the bundle's 2D programs into the headless surface, with glyphs
// from the glyph atlas uploaded as page textures.
class BakedStringBoxGLTest : public VantleShaderTest::ShaderGLTest
{
protected:
    void SetUp() override
    {
        ShaderGLTest::SetUp();
        if (IsSkipped())
        {
            return;
        }
        MountBundle();
        m_display = std::make_unique<DisplayManagerIphone>();
        m_display->Init(nullptr, nullptr, false);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        m_root = std::filesystem::temp_directory_path() / ("vantle-textgl-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_root / "fonts");
        std::filesystem::copy_file(FontTestSupport::BundleFont("arabic.ttf"), m_root / "fonts/glblock.ttf",
                                   std::filesystem::copy_options::overwrite_existing);
        m_system = new FileSystem_Direct();
        m_system->Initialise((m_root.string() + "/").c_str(), true);
        FileManager::GetInstance()->AddSystem(m_system, kFontSystemId, 0);
        Fonts()->Shutdown();
        ASSERT_TRUE(Fonts()->Initialize(1.0f, 1.0f, 1));
        m_font = Fonts()->LoadFontCacheObject("fonts/glblock.ttf", "");
        ASSERT_NE(nullptr, m_font);
    }

    void TearDown() override
    {
        if (m_system != nullptr)
        {
            Fonts()->Shutdown();
            FileManager::GetInstance()->RemoveSystem(m_system);
            std::filesystem::remove_all(m_root);
        }
        m_display.reset();
        ShaderGLTest::TearDown();
    }

    static FontInterface* Fonts() { return FontInterface::GetInstance(); }

    std::unique_ptr<DisplayManagerIphone> m_display;
    std::filesystem::path m_root;
    // Owned by the file manager while added.
    FileSystem_Direct* m_system = nullptr;
    FontCacheObjectTTF* m_font = nullptr;
};

TEST_F(BakedStringBoxGLTest, FullBlockDrawsItsColourInsideItsBoundsAndNothingOutside)
{
    // U+2588 FULL BLOCK: one glyph that covers its whole cell.
    BakedStringBox box(m_font, kSize, kSurfaceWidth, kSurfaceHeight, FontAlignment::Type(1 | 4), 0, 0);
    box.SetText("\xE2\x96\x88");
    box.SetColour(Colour::Green, false);
    box.Update();
    ASSERT_EQ(1u, box.GetLines().size());
    VantleRectangleT<int> const bounds = box.GetBounds();
    ASSERT_GT(bounds.right - bounds.left, 6);
    ASSERT_GT(bounds.top - bounds.bottom, 6);

    // Layout units to clip space: one unit a pixel, the box's top-left corner at the surface's.
    _Matrix44<float> matrix;
    matrix.At(0, 0) = 2.0f / float(kSurfaceWidth);
    matrix.At(1, 1) = 2.0f / float(kSurfaceHeight);
    matrix.At(3, 0) = -1.0f;
    matrix.At(3, 1) = 1.0f;
    VertBatch_GLES2 batch(64, 64, 1000, 1, 0);
    batch.SetNumLayers(1);
    box.Draw(matrix, batch.GetLayer(0), 0, Colour::White, nullptr, false);
    ASSERT_EQ(1u, batch.GetLayer(0)->GetDrawCallCount());
    batch.GetLayer(0)->Draw(true);

    // Pixels counted from the bottom-left corner; the box's y runs down from the top edge.
    int const centreX = (bounds.left + bounds.right) / 2;
    int const centreY = kSurfaceHeight + (bounds.top + bounds.bottom) / 2;
    std::array<u8, 4> const inside = GetContext().ReadPixel(centreX, centreY);
    EXPECT_LT(inside[0], 40);
    EXPECT_GT(inside[1], 215);
    EXPECT_LT(inside[2], 40);
    std::array<u8, 4> const outside = GetContext().ReadPixel(kSurfaceWidth - 2, 1);
    EXPECT_EQ((std::array<u8, 4>{0, 0, 0, 255}), outside);
}

} // namespace BakedStringBoxGLTestLocal
