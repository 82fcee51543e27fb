#pragma once

#include "core/io/FileManager.h"
#include "core/io/FileSystem_Direct.h"
#include "renderer/DisplayManagerIphone.h"
#include "renderer/shaders/ShaderTestSupport.h"
#include "text/fonts/FontInterface.h"
#include "text/fonts/FontTestSupport.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace TextGLTestSupport
{

// Draws text through the bundle's programs into the headless surface, with glyphs from the glyph
// atlas uploaded as page textures. The test's font is a bundle font whose U+2588 FULL BLOCK
// covers its whole cell, so a drawn block is easy to find in the pixels.
class TextGLTest : public VantleShaderTest::ShaderGLTest
{
protected:
    static constexpr unsigned int kFontSystemId = 0xF048;

    void SetUp() override
    {
        ShaderGLTest::SetUp();
        if (IsSkipped())
        {
            return;
        }
        MountBundle();
        m_display = std::make_unique<Vantle::DisplayManagerIphone>();
        m_display->Init(nullptr, nullptr, false);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        m_root = std::filesystem::temp_directory_path() / ("vantle-textgl-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_root / "fonts");
        std::filesystem::copy_file(FontTestSupport::BundleFont("arabic.ttf"), m_root / "fonts/glblock.ttf",
                                   std::filesystem::copy_options::overwrite_existing);
        m_system = new Vantle::FileSystem_Direct();
        m_system->Initialise((m_root.string() + "/").c_str(), true);
        FileManager::GetInstance()->AddSystem(m_system, kFontSystemId, 0);
        Fonts()->Shutdown();
        ASSERT_TRUE(Fonts()->Initialize(1.0f, 1.0f, Vantle::ATLAS_TEXTURE_MODE_LA8));
        m_font = Fonts()->LoadFontCacheObject("fonts/glblock.ttf", "");
        ASSERT_NE(nullptr, m_font);
    }

    void TearDown() override
    {
        if (m_system != nullptr)
        {
            Fonts()->Shutdown();
            Fonts()->SetVerticalSign(1.0f);
            FileManager::GetInstance()->RemoveSystem(m_system);
            std::filesystem::remove_all(m_root);
        }
        m_display.reset();
        ShaderGLTest::TearDown();
    }

    static Vantle::FontInterface* Fonts() { return Vantle::FontInterface::GetInstance(); }

    std::unique_ptr<Vantle::DisplayManagerIphone> m_display;
    std::filesystem::path m_root;
    // Owned by the file manager while added.
    Vantle::FileSystem_Direct* m_system = nullptr;
    Vantle::FontCacheObjectTTF* m_font = nullptr;
};

} // namespace TextGLTestSupport
