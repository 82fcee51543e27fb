#include "core/device/UserDeviceSettings.h"
#include "core/io/FileManager.h"
#include "game/app/Prototype.h"
#include "GameStartSupport.h"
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
        setenv("ALSOFT_DRIVERS", "null", 1);
        std::filesystem::create_directories(m_folder / "documents");
    }

    void TearDown() override { FileManager::GetInstance()->ClearSystems(); }

    void Start(Prototype& game)
    {
        GameStartSupport::StartGame(game, m_folder / "documents", m_folder / "caches");
        ASSERT_TRUE(game.IsLoaded());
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
    FileManager::GetInstance()->ClearSystems();
    Prototype game;
    Start(game);
    EXPECT_EQ(2, game.GetWorldManager()->GetProgress().m_threatLevel);
    game.End();
}

// The wallet rides in the campaign's save: a start must read the catalogue before the save, or
// the owned counts would be dropped on load and the save written at start-up would lose them.
TEST_F(GameCampaignTest, TheWalletAndOwnedItemsSurviveARestartBesideTheProgress)
{
    {
        Prototype game;
        Start(game);
        Inventory* inventory = game.GetInventory();
        InventoryItem* weapon = inventory->GetItem(Vantle::AsciiString("RedScatter"));
        ASSERT_NE(nullptr, weapon);
        inventory->AddPremium(5000000000ULL);
        inventory->AddMoney(1234);
        ASSERT_TRUE(inventory->Purchase(weapon, {}, true));
        game.GetWorldManager()->GetProgress().m_threatLevel = 3;
        ASSERT_TRUE(game.SaveGame());
        game.End();
    }
    for (int start = 0; start < 2; ++start)
    {
        FileManager::GetInstance()->ClearSystems();
        Prototype game;
        Start(game);
        Inventory* inventory = game.GetInventory();
        EXPECT_EQ(1, inventory->GetItem(Vantle::AsciiString("RedScatter"))->GetNumberOwned()) << "start " << start;
        EXPECT_EQ(1234u, inventory->GetCurrentMoney()) << "start " << start;
        EXPECT_LT(4000000000ULL, inventory->GetCurrentPremium()) << "start " << start;
        EXPECT_EQ(3, game.GetWorldManager()->GetProgress().m_threatLevel) << "start " << start;
        game.End();
    }
}
// The switches ride in the save as well: a switch shown without keeping it in the device
// settings is written by the next save, and the next start, loading that save, sets it again.
TEST_F(GameCampaignTest, TheSoundSwitchesOfTheLastSaveAreSetAgainAtTheNextStart)
{
    struct Case
    {
        bool m_music;
        bool m_sfx;
        bool m_vo;
    };
    Case const cases[] = {{false, true, false}, {true, false, true}};
    for (Case const& c : cases)
    {
        {
            Prototype game;
            Start(game);
            game.SetMusicEnabled(nullptr, c.m_music, false);
            game.SetSFXEnabled(nullptr, c.m_sfx, false);
            game.SetVOEnabled(nullptr, c.m_vo, false);
            ASSERT_TRUE(game.SaveGame());
            game.End();
        }
        FileManager::GetInstance()->ClearSystems();
        Vantle::UserDeviceSettings::GetInstance()->Unload();
        Prototype game;
        Start(game);
        EXPECT_EQ(c.m_music, game.IsMusicEnabled());
        EXPECT_EQ(c.m_sfx, game.IsSFXEnabled());
        EXPECT_EQ(c.m_vo, game.IsVOEnabled());
        game.End();
        FileManager::GetInstance()->ClearSystems();
        Vantle::UserDeviceSettings::GetInstance()->Unload();
    }
}
} // namespace GameCampaignTestLocal
} // namespace
