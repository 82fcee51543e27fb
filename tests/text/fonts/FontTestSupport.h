#pragma once

#include "core/io/FileManager.h"
#include "core/io/FileSystem_Direct.h"
#include "renderer/atlas/TextureAtlasTextureMode.h"
#include "text/fonts/FontInterface.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace FontTestSupport
{
// The fonts the build puts into the bundle.
inline std::string BundleFont(char const* name)
{
    return std::string(VANTLE_BUNDLE_FONTS_DIR) + "/" + name;
}

// A bundle of the test's own: a folder on a file system the file manager searches, into which a
// test copies bundle fonts under names of its choosing (font names persist in the font
// interface's alias and fallback tables for the life of the process). The font interface is
// started fresh and shut down again.
class FontFixture : public ::testing::Test
{
protected:
    static constexpr unsigned int kFileSystemId = 0xF047;

    void SetUp() override
    {
        m_root = std::filesystem::temp_directory_path() /
                 ("vantle-fonts-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root / "fonts");
        m_system = new Vantle::FileSystem_Direct();
        m_system->Initialise((m_root.string() + "/").c_str(), true);
        FileManager::GetInstance()->AddSystem(m_system, kFileSystemId, 0);
        Fonts()->Shutdown();
        ASSERT_TRUE(Fonts()->Initialize(1.0f, 1.0f, TextureMode()));
        // The page size outlives a shutdown; every test starts from the default one.
        Fonts()->Refresh(Vantle::FontInterface::kDefaultPageSize, -1.0f);
    }

    void TearDown() override
    {
        Fonts()->Shutdown();
        Fonts()->SetVerticalSign(1.0f);
        FileManager::GetInstance()->RemoveSystem(m_system);
        std::filesystem::remove_all(m_root);
    }

    // The atlas pixel format the fixture starts the interface with.
    virtual Vantle::TextureAtlasTextureMode TextureMode() const { return Vantle::ATLAS_TEXTURE_MODE_LA8; }

    static Vantle::FontInterface* Fonts() { return Vantle::FontInterface::GetInstance(); }

    // Copies a bundle font to the relative path in the test's bundle.
    void AddFont(std::string const& path, char const* bundleFont)
    {
        std::filesystem::create_directories((m_root / path).parent_path());
        std::filesystem::copy_file(BundleFont(bundleFont), m_root / path,
                                   std::filesystem::copy_options::overwrite_existing);
    }

    Vantle::FontCacheObjectTTF* Load(char const* path, char const* group = "")
    {
        return Fonts()->LoadFontCacheObject(path, group);
    }

    std::filesystem::path m_root;
    // Owned by the file manager while added.
    Vantle::FileSystem_Direct* m_system = nullptr;
};
} // namespace FontTestSupport
