/*
 * Checks that a purchase outlives the game object that made it. The fixture lays out a bundle and
 * a documents folder on disk, and Start builds a game over them. Calling Start twice in one test
 * plays a restart, since the folder stays while the game is replaced, so the balances and the
 * bought weapon have to come back through the save.
 */
#include "core/io/FileManager.h"
#include "game/app/Prototype.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace
{

/// The game object's store over the bundle's own store files and a documents folder.
class PrototypeStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(m_folder / "bundle/Services/Offline");
        std::filesystem::create_directories(m_folder / "documents");
        // Without the recursive option the copy takes the files directly in the source folder; it
        // makes ios itself, but the parent must already exist.
        std::filesystem::copy(VANTLE_OFFLINE_STORE_DIR, m_folder / "bundle/Services/Offline/ios");
    }

    void TearDown() override
    {
        m_game.reset();
        FileManager::GetInstance()->ClearSystems();
    }

    /// A start of the game: its file systems, the store files and the save.
    Prototype& Start()
    {
        // The old game goes first: reset(new Prototype()) alone would construct the second while
        // the first was still alive.
        m_game.reset();
        m_game.reset(new Prototype());
        m_game->CreateFileSystems((m_folder / "bundle").c_str(), (m_folder / "documents").c_str(),
                                  (m_folder / "caches").c_str());
        m_game->GetInventory()->InitInventoryDataFromJson();
        m_game->GetGameSave().Init();
        m_game->LoadGame();
        return *m_game;
    }

    VantleTestSupport::TemporaryFolder m_folder{"vantle-game-store"};
    std::unique_ptr<Prototype> m_game;
};

TEST_F(PrototypeStoreTest, PurchasesAreSavedAtomicallyAndReadBackAtTheNextStart)
{
    Inventory* inventory = Start().GetInventory();
    ASSERT_TRUE(inventory->IsLoaded());
    EXPECT_EQ(1000, inventory->GetConversionRate());
    EXPECT_EQ(m_game.get(), Prototype::GetInstance());
    InventoryItem* weapon = inventory->GetItem(Vantle::AsciiString("RedScatter"));
    ASSERT_NE(nullptr, weapon);
    ASSERT_TRUE(weapon->m_isPremium);
    // Above 4294967295, so a balance cut to 32 bits on its way through the save would fail the
    // check after the restart.
    inventory->AddPremium(5000000000ULL);
    inventory->AddMoney(7);
    unsigned long long const price = static_cast<unsigned long long>(weapon->m_cost);
    ASSERT_TRUE(inventory->Purchase(weapon, {}, true));
    EXPECT_TRUE(std::filesystem::exists(m_folder / ("documents/" + std::string(GameSave::kFileName))));
    EXPECT_FALSE(std::filesystem::exists(m_folder / ("documents/" + std::string(GameSave::kFileName) + "tmp")));

    // Fetched again because Start has destroyed the game that the earlier pointer came from.
    inventory = Start().GetInventory();
    EXPECT_EQ(5000000000ULL - price, inventory->GetCurrentPremium());
    EXPECT_EQ(7u, inventory->GetCurrentMoney());
    EXPECT_EQ(1, inventory->GetItem(Vantle::AsciiString("RedScatter"))->GetNumberOwned());
    // The loadout lets the bought weapon go on its colour; the other prism weapon stays refused.
    GadgetControl* loadout = m_game->GetGadgetControl();
    EXPECT_TRUE(loadout->MayEquip(Vantle::AsciiString("RedScatter"), nullptr));
    EXPECT_FALSE(loadout->MayEquip(Vantle::AsciiString("BlueFrost"), nullptr));
}

} // namespace
