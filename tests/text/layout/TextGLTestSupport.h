#pragma once

#include "core/io/FileManager.h"
#include "core/io/FileSystem_Direct.h"
#include "renderer/DisplayGLTestSupport.h"
#include "text/fonts/FontInterface.h"
#include "text/fonts/FontTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace TextGLTestSupport
{

// Draws text through the bundle's programs into the headless surface, with glyphs from the glyph
// atlas uploaded as page textures. The test's font is a bundle font whose U+2588 FULL BLOCK
// covers its whole cell, so a drawn block is easy to find in the pixels.
class TextGLTest : public VantleRendererTest::BundleDisplayGLTest
{
protected:
    static constexpr unsigned int kFontSystemId = 0xF048;

    void SetUp() override
    {
        BundleDisplayGLTest::SetUp();
        if (IsSkipped())
        {
            return;
        }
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
        BundleDisplayGLTest::TearDown();
    }

    static Vantle::FontInterface* Fonts() { return Vantle::FontInterface::GetInstance(); }

    std::filesystem::path m_root;
    // Owned by the file manager while added.
    Vantle::FileSystem_Direct* m_system = nullptr;
    Vantle::FontCacheObjectTTF* m_font = nullptr;
};

} // namespace TextGLTestSupport
