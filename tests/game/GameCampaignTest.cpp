/*
 * Starts the game twice over one documents folder to show that a campaign survives a restart
 * through its save. The first game must save by itself on starting, then saves a changed threat
 * level; the second must come up with that level. The fixture's temporary folder is what the two
 * starts share on disk, and the mounted file systems are cleared between them.
 */
#include "core/io/FileManager.h"
#include "game/Prototype.h"
#include "game/world/WorldProperties.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace
{
namespace GameCampaignTestLocal
{
/// The game started over the assembled bundle's sources and a documents folder of its own.
class GameCampaignTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Makes OpenAL Soft use its null output, so no sound device is needed; it has to be set
        // before a game starts its audio.
        setenv("ALSOFT_DRIVERS", "null", 1);
        std::filesystem::create_directories(m_folder / "documents");
    }

    void TearDown() override { FileManager::GetInstance()->ClearSystems(); }

    void Start(Prototype& game)
    {
        game.CreateFileSystems(VANTLE_GAME_DATA_DIR, (m_folder / "documents").c_str(), (m_folder / "caches").c_str());
        game.GameInit(0, nullptr);
    }

    std::string ReadSave() const
    {
        std::ifstream stream(m_folder / "documents/save.xml");
        return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
    }

    VantleTestSupport::TemporaryFolder m_folder{"vantle-game-campaign"};
};

TEST_F(GameCampaignTest, TheFirstStartBeginsACampaignAndSavesItAndTheNextStartRestoresIt)
{
    {
        Prototype game;
        Start(game);
        ASSERT_NE(nullptr, game.GetWorldManager());
        EXPECT_EQ(4, game.GetWorldManager()->GetNumCapitals());
        EXPECT_NE(nullptr, game.GetWorldManager()->GetCurrentCity());
        EXPECT_NE(std::string::npos, ReadSave().find("intro=\"1\""));
        game.GetWorldManager()->GetProgress().m_threatLevel = 2;
        ASSERT_TRUE(game.GetGameSave().Save(GameSave::SAVE_TYPE_PROGRESS));
        game.End();
    }
    // The second start mounts its own file systems, so the first game's must be gone by then.
    FileManager::GetInstance()->ClearSystems();
    Prototype game;
    Start(game);
    EXPECT_EQ(2, game.GetWorldManager()->GetProgress().m_threatLevel);
    game.End();
}
} // namespace GameCampaignTestLocal
} // namespace
