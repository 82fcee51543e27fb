/*
 * Creates a game's file systems over real folders and checks how they register with the shared
 * FileManager. The fixture first builds a small bundle on disk, sets the version and then creates
 * the systems; each test looks them up by hashed name. As the manager is a singleton, the systems
 * are cleared after every test, or the next one would find entries for folders of an earlier one.
 */
#include "core/io/FileManager.h"
#include "core/io/IFileSystem.h"
#include "core/text/StringHash.h"
#include "game/app/Prototype.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{

u32 Id(char const* name)
{
    return StringHash(name, static_cast<int>(std::strlen(name)));
}

struct SystemCase
{
    char const* name;
    int priority;
};

/// The game's file systems over a bundle folder, a documents folder and a caches folder.
class GameFileSystemsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(m_folder / "bundle/music");
        std::filesystem::create_directories(m_folder / "bundle/bundles");
        std::filesystem::create_directories(m_folder / "documents");
        std::ofstream(m_folder / "bundle/bundles/bundlemanager.xml") << "<BundleManager/>";
        std::ofstream(m_folder / "bundle/music/song.ogg") << "song";
        // The version has to be set before the systems are created, because the cache folder's
        // path contains the version number.
        m_game.SetVersion("1.2.3");
        m_game.CreateFileSystems((m_folder / "bundle").c_str(), (m_folder / "documents").c_str(),
                                 (m_folder / "caches/game").c_str());
    }

    void TearDown() override { FileManager::GetInstance()->ClearSystems(); }

    VantleTestSupport::TemporaryFolder m_folder{"vantle-game-files"};
    Prototype m_game;
};

TEST_F(GameFileSystemsTest, RegistersEverySystemUnderItsNameAndPriority)
{
    FileManager* files = FileManager::GetInstance();
    const SystemCase cases[] = {{"save", 2}, {"iOSBase", 5}, {"music", 5}, {"OfflineFiles", 0}, {"cache", 0}};
    for (auto const& test : cases)
    {
        Vantle::IFileSystem* system = files->FindSystem(Id(test.name));
        ASSERT_NE(system, nullptr) << test.name;
        EXPECT_EQ(system->GetPriority(), test.priority) << test.name;
    }
    EXPECT_EQ(files->FindSystem(Id("base")), nullptr);
    EXPECT_TRUE(files->FileExists("bundles/bundlemanager.xml"));
    // The song lies in bundle/music but is asked for by its bare name, so names given to this
    // system are relative to the music folder.
    EXPECT_TRUE(files->FileExists("song.ogg", Id("music")));
}

TEST_F(GameFileSystemsTest, CacheFolderIsNamedAfterTheVersion)
{
    // Version 1.2.3: one-digit minor and patch count tenfold.
    std::string const expected = m_folder / "caches/game/cache12030/";
    // 1 * 10000 + 20 * 100 + 30 = 12030.
    EXPECT_EQ(m_game.GetVersionNumber(), 12030);
    Vantle::IFileSystem* cache = FileManager::GetInstance()->FindSystem(Id("cache"));
    ASSERT_NE(cache, nullptr);
    // Checked first, as building a std::string from a null pointer is undefined.
    ASSERT_NE(cache->GetRootDirectory(), nullptr);
    EXPECT_EQ(std::string(cache->GetRootDirectory()), expected);
}

} // namespace
