/*
 * Drives the real game object through start, stop and restart to check two features: sound
 * switches that mute sound categories and can be saved, and loan weapons drawn from inventory
 * groups. Each test changes files or calls the game, then reads the outcome from category volumes,
 * the saved settings JSON, the inventory or the equipped weapon. Files must be edited before a
 * start, because that is when the inventory is loaded. A second start inside one test stands for
 * the next launch over the same documents folder.
 */
#include "audio/cues/SoundCategory.h"
#include "audio/cues/SoundProperties.h"
#include "core/device/UserDeviceSettings.h"
#include "core/io/FileManager.h"
#include "game/app/Prototype.h"
#include "properties/GamePropertyManager.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <json/reader.h>
#include <json/value.h>
#include <json/writer.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace PrototypeMenusTestLocal
{

/// The concrete game over a copy of the bundle's data and a documents folder, with the bundle's
/// sound properties as the game's. Each start is a new run: the device settings are read again.
class PrototypeMenusTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::filesystem::copy(VANTLE_GAME_DATA_DIR, m_folder / "bundle", std::filesystem::copy_options::recursive);
        std::filesystem::create_directories(m_folder / "documents");
    }

    void TearDown() override
    {
        // The game and its properties go before the file systems they were started on.
        Stop();
        FileManager::GetInstance()->ClearSystems();
    }

    void Stop()
    {
        // The global holds the raw pointer from m_sounds, so it is cleared before the owning
        // pointer lets go. Every step here also runs before the first start, when there is nothing
        // to release.
        SoundProperties::SetGameSoundProperties(nullptr);
        m_sounds = _GamePropertyPtr<SoundProperties>();
        m_game.reset();
        GamePropertyManager::Destroy();
        // The settings singleton outlives the game object. Left loaded, it could answer the next
        // run from memory, and the persistence tests would no longer prove that the file was read.
        Vantle::UserDeviceSettings::GetInstance()->Unload();
    }

    // The returned reference lasts only until the next Start or Stop, both of which destroy the
    // game it refers to.
    Prototype& Start()
    {
        Stop();
        m_game.reset(new Prototype());
        // Comes before the loads below, which read their data through these file systems.
        m_game->CreateFileSystems((m_folder / "bundle").c_str(), (m_folder / "documents").c_str(),
                                  (m_folder / "caches").c_str());
        GamePropertyManager::Init(false, Vantle::AsciiString());
        m_sounds = new SoundProperties();
        m_sounds->LoadFromXml(SoundProperties::kFileName);
        m_sounds->Init();
        SoundProperties::SetGameSoundProperties(m_sounds.Get());
        m_game->GetInventory()->InitInventoryDataFromJson();
        m_game->GetGadgetControl()->Init();
        m_game->GetGameSave().Init();
        m_game->LoadGame();
        // Needs the sound properties registered above: a switch acts on their categories and reads
        // as on when there are none.
        m_game->RestoreSoundSwitches();
        return *m_game;
    }

    // The category must exist in the loaded sound properties, as the result of the lookup is not
    // checked.
    float CodeVolume(char const* category) const { return m_sounds->GetCategory(Vantle::AsciiString(category))->GetCodeVolume(); }

    /// Rewrites the offline store's item groups: each named loan group gets the items listed.
    void SetLoanGroup(char const* name, std::vector<char const*> const& items)
    {
        // Edits the test's own copy of the bundle, so call it before Start for the inventory to
        // pick the change up.
        std::filesystem::path const file = m_folder / "bundle/Services/Offline/ios/offlineitemGroups.json";
        Json::Value root;
        std::ifstream in(file);
        // A failed assertion returns from this helper only; the calling test is marked as failed
        // but carries on.
        ASSERT_TRUE(Json::Reader().parse(in, root));
        for (Json::Value& group : root["data"])
        {
            if (group["name"].asString() != name)
                continue;
            // Starting from a new array drops the shipped items, so an empty list leaves the group
            // present with nothing in it.
            group["items"] = Json::Value(Json::arrayValue);
            for (char const* item : items)
                group["items"].append(Json::Value(Json::objectValue))["referenceId"] = item;
        }
        // The temporary stream closes at the end of this statement, so the file is complete before
        // a later Start reads it.
        std::ofstream(file) << Json::StyledWriter().write(root);
    }

    // Declared first and therefore destroyed last, after the game and sounds that use its files.
    VantleTestSupport::TemporaryFolder m_folder{"vantle-game-menus"};
    std::unique_ptr<Prototype> m_game;
    _GamePropertyPtr<SoundProperties> m_sounds;
};

TEST_F(PrototypeMenusTest, SoundSwitchesPersistInTheDeviceSettingsAcrossRuns)
{
    Prototype& game = Start();
    ASSERT_NE(nullptr, m_sounds->GetCategory(Vantle::AsciiString("Music")));
    EXPECT_TRUE(game.IsMusicEnabled());
    game.SetMusicEnabled(nullptr, false, true);
    game.SetVOEnabled(nullptr, false, true);
    EXPECT_EQ(0.0f, CodeVolume("Music"));
    Json::Value settings;
    // Read while the first run is still alive, which shows that the switches are written when set
    // and not at shutdown.
    std::ifstream file(m_folder / "documents/VantleUserDeviceSettings.json");
    ASSERT_TRUE(Json::Reader().parse(file, settings));
    EXPECT_FALSE(settings["soundSwitches"]["music"].asBool());
    // Never set in this test, yet present: the saved block holds the untouched switch too.
    EXPECT_TRUE(settings["soundSwitches"]["sfx"].asBool());
    EXPECT_FALSE(settings["soundSwitches"]["vo"].asBool());

    // From here the earlier reference is dangling; only the new one may be used.
    Prototype& again = Start();
    EXPECT_FALSE(again.IsMusicEnabled());
    EXPECT_TRUE(again.IsSFXEnabled());
    EXPECT_FALSE(again.IsVOEnabled());
    EXPECT_EQ(0.0f, CodeVolume("Music"));
    EXPECT_EQ(1.0f, CodeVolume("Default"));
}

TEST_F(PrototypeMenusTest, ASwitchShownWithoutSavingIsForgottenAtTheNextRun)
{
    // The last argument decides whether the change is saved. With false it holds for this run, but
    // the next start finds nothing stored and music is on again.
    Start().SetMusicEnabled(nullptr, false, false);
    EXPECT_FALSE(m_game->IsMusicEnabled());
    EXPECT_TRUE(Start().IsMusicEnabled());
}

TEST_F(PrototypeMenusTest, SoundEffectsSwitchLeavesMusicAndVoices)
{
    Prototype& game = Start();
    game.SetSFXEnabled(nullptr, false, true);
    EXPECT_FALSE(game.IsSFXEnabled());
    // The effects switch covers both the Default and UI categories.
    EXPECT_EQ(0.0f, CodeVolume("Default"));
    EXPECT_EQ(0.0f, CodeVolume("UI"));
    EXPECT_EQ(1.0f, CodeVolume("Music"));
    EXPECT_EQ(1.0f, CodeVolume("VO"));
}

TEST_F(PrototypeMenusTest, WithoutSoundCategoriesEverySwitchReadsOn)
{
    Prototype& game = Start();
    // Has to follow Start, which registers the properties. With no categories to mute, switching
    // music off has no effect and the getters fall back to on.
    SoundProperties::SetGameSoundProperties(nullptr);
    game.SetMusicEnabled(nullptr, false, true);
    EXPECT_TRUE(game.IsMusicEnabled());
    EXPECT_TRUE(game.IsSFXEnabled());
    EXPECT_TRUE(game.IsVOEnabled());
}

TEST_F(PrototypeMenusTest, LoansTakeOneWeaponPerColourFromItsGroupTheSameWayEachTime)
{
    Prototype& game = Start();
    std::vector<InventoryItem*> loans;
    ASSERT_TRUE(game.GetLoanWeapons(loans));
    ASSERT_EQ(6u, loans.size());
    // Listed in loan index order, so index 0 is red and index 5 is purple.
    char const* const groups[] = {"AvailableRedWeapons",   "AvailableOrangeWeapons", "AvailableYellowWeapons",
                                  "AvailableGreenWeapons", "AvailableBlueWeapons",   "AvailablePurpleWeapons"};
    for (size_t colour = 0; colour < loans.size(); ++colour)
    {
        std::vector<InventoryItem*> group;
        ASSERT_TRUE(game.GetInventory()->GetItemGroup(Vantle::AsciiString(groups[colour]), group));
        EXPECT_NE(group.end(), std::find(group.begin(), group.end(), loans[colour])) << groups[colour];
        EXPECT_EQ(loans[colour], game.GetLoanWeapon(static_cast<int>(colour)));
        EXPECT_TRUE(game.IsWeaponOnLoan(loans[colour]->GetPropertyID()));
    }
    std::vector<InventoryItem*> again;
    game.GetLoanWeapons(again);
    // Compares pointers: a repeated draw must give the same inventory items in the same order.
    EXPECT_EQ(loans, again);
}

TEST_F(PrototypeMenusTest, ALoanOutOfRangeIsRefused)
{
    struct Case
    {
        // Six colours make 0 to 5 the valid range, so -1 and 6 test the values just outside it.
        int colour;
        bool lent;
    } const cases[] = {{-1, false}, {0, true}, {5, true}, {6, false}, {100, false}};
    Prototype& game = Start();
    for (Case const& c : cases)
        EXPECT_EQ(c.lent, game.GetLoanWeapon(c.colour) != nullptr) << c.colour;
}

TEST_F(PrototypeMenusTest, AnEmptyLoanGroupRefusesTheWholeDraw)
{
    SetLoanGroup("AvailablePurpleWeapons", {});
    Prototype& game = Start();
    std::vector<InventoryItem*> loans;
    EXPECT_FALSE(game.GetLoanWeapons(loans));
    EXPECT_TRUE(loans.empty());
    // Only the purple group, index 5, is empty, yet red at index 0 is refused as well: the draw is
    // all or nothing.
    EXPECT_EQ(nullptr, game.GetLoanWeapon(0));
    EXPECT_FALSE(game.IsWeaponOnLoan(Vantle::AsciiString("RedBlaster")));
}

TEST_F(PrototypeMenusTest, AGroupOfOneItemLendsThatItem)
{
    SetLoanGroup("AvailableRedWeapons", {"RedScatter"});
    // With a single candidate the result does not depend on how the draw picks.
    EXPECT_STREQ("RedScatter", Start().GetLoanWeapon(0)->GetID()._GetPtr());
}

TEST_F(PrototypeMenusTest, AnOwnedWeaponOfTheLoanGroupStaysEquippedAndAnyOtherGivesWayToTheLoan)
{
    Prototype& game = Start();
    InventoryItem* loan = game.GetLoanWeapon(0);
    ASSERT_NE(nullptr, loan);
    // Picks a red weapon that is not the loan: if RedBlaster is lent, the test owns RedScatter,
    // otherwise RedBlaster.
    char const* const other = loan->GetID() == Vantle::AsciiString("RedBlaster") ? "RedScatter" : "RedBlaster";
    InventoryItem* owned = game.GetInventory()->GetItem(Vantle::AsciiString(other));
    owned->m_numberOwned = 1;
    ASSERT_TRUE(game.GetGadgetControl()->SetWeaponEquipped(SegmentColour::red, Vantle::AsciiString(other), false));
    game.UpdateLoanWeapons(false);
    EXPECT_STREQ(other, game.GetGadgetControl()->GetWeaponEquipped(SegmentColour::red)._GetPtr());

    // With none owned, the equipped weapon loses its claim to the slot and the next update puts
    // the loan there.
    owned->m_numberOwned = 0;
    game.UpdateLoanWeapons(true);
    EXPECT_TRUE(game.GetGadgetControl()->GetWeaponEquipped(SegmentColour::red).Equals(loan->GetPropertyID()));
    PlayerSaveData const& player = game.GetGameSave().GetPlayerSaveData();
    EXPECT_TRUE(player.m_loanRotationSeen);
    // The save keeps the index of the rotation shown, which is compared with the inventory's
    // current one.
    EXPECT_EQ(static_cast<u32>(game.GetInventory()->GetInventoryRotationIndex()), player.m_loanRotationIndex);
    EXPECT_FALSE(game.ShouldDisplayWeaponNotification()) << "this rotation was presented";
}

} // namespace PrototypeMenusTestLocal
