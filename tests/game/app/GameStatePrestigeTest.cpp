// A player who has beaten every capital is offered a prestige level on the main menu: after the
// last capital's blast on the globe and from the world map's PRESTIGE button. Taking it starts
// the campaign again with the new medal shown; declining keeps the world map for challenges.
#include "game/states/GameStateMain.h"

#include "core/base/MissingNames.h"
#include "game/app/GameStartSupport.h"
#include "game/states/GadgetPicker.h"
#include "game/store/GadgetControl.h"
#include "game/store/Inventory.h"
#include "game/world/PlayerSaveData.h"
#include "game/world/WorldMapCity.h"
#include "support/RecordingDisplay.h"
#include "support/TemporaryFolder.h"
#include "ui/UserInterfaceManager.h"
#include "ui/input/InputManager.h"
#include "ui/widgets/ComponentScreen.h"
#include "ui/widgets/text/ComponentText.h"
#include "ui/widgets/window/ComponentButton.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace GameStatePrestigeTestLocal
{
const int kWidth = 1280;
const int kHeight = 720;
/// Longer than the fall of the last capital on the globe (5.3 s to the offer).
const int kLastCapitalFallFrames = 360;
/// Money the player holds before the prestige: it stays.
const unsigned long long kMoney = 12345;

std::string Describe(std::vector<Vantle::MissingNames::Record> const& records)
{
    std::string text;
    for (Vantle::MissingNames::Record const& record : records)
    {
        text += record.Describe() + "\n";
    }
    return text;
}

/// The game started on the built bundle up to its main menu with a save whose campaign has beaten
/// every capital, its fall already seen.
class GameStatePrestigeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setenv("ALSOFT_DRIVERS", "null", 1);
        m_display.SetWindowSize(0, kHeight, 0, kWidth);
        std::filesystem::create_directories(m_folder / "documents");
        // The account dashboard of a first start stays shut: it would hold the menu's input.
        std::ofstream(std::filesystem::path(m_folder / "documents") / "VantleUserDeviceSettings.json")
            << R"({"QuillmarkPlus::DeviceProperties": {"shown_first_startup": true}})";
        GameStartSupport::StartGame(m_game, m_folder / "documents", m_folder / "caches");
        ASSERT_TRUE(m_game.IsLoaded());
        m_game.UpdateScreenRes();
        Frames(2);
        WorldManager* world = m_game.GetWorldManager();
        world->GetProgress().m_capitalProgression = world->GetNumCapitals();
        world->GetProgress().m_threatLevel = 2;
        world->GetProgress().m_savedSegments.push_back(WorldManager::SegmentRecord());
        m_game.GetInventory()->AddMoney(kMoney - m_game.GetInventory()->GetCurrentMoney());
        ASSERT_TRUE(m_game.GetGameSave().Save(GameSave::SAVE_TYPE_PROGRESS));
        // The menu of a campaign past its last capital asks for nothing the bundle lacks either.
        Vantle::MissingNames::Clear();
        m_game.ReloadCurrentUserData();
        Frames(2);
        CloseGadgetPicker();
    }

    void TearDown() override
    {
        m_game.End();
        Vantle::InputManager::GetInstance()->Destroy();
        FileManager::GetInstance()->ClearSystems();
    }

    void Frames(int count) { GameStartSupport::RunEngineFrames(m_game, count); }

    /// The gadget slots the beaten capitals earned are offered on the menu; the picker's X.
    void CloseGadgetPicker()
    {
        m_game.GetGadgetPicker()->Close();
        Frames(2);
    }

    GameStateMain* Menu() { return dynamic_cast<GameStateMain*>(m_game.GetCurrentGameState()); }

    Vantle::Component* Main(char const* path)
    {
        GameStateMain* menu = Menu();
        return menu != nullptr ? Vantle::UserInterfaceManager::GetInstance()->FindComponent(menu->GetScreen(),
                                                                                            Vantle::AsciiString(path))
                               : nullptr;
    }

    /// Shown: the component and every one above it on the screen enabled.
    bool Shown(char const* path)
    {
        Vantle::Component* component = Main(path);
        for (; component != nullptr && component != Menu()->GetScreen(); component = component->GetParent())
        {
            if (!component->IsEnabled())
            {
                return false;
            }
        }
        return component != nullptr;
    }

    std::string Text(char const* path)
    {
        auto* text = dynamic_cast<Vantle::ComponentText*>(Main(path));
        return text != nullptr ? std::string(text->GetString()) : std::string("(no text)");
    }

    bool Playing(char const* path, char const* animation)
    {
        Vantle::Component* component = Main(path);
        return component != nullptr && component->IsAnimationPlaying(Vantle::AsciiString(animation), false);
    }

    /// Presses the button as a click on it does, and lets the UI act on it.
    void Press(char const* path)
    {
        ASSERT_TRUE(Shown(path)) << path;
        static_cast<Vantle::ComponentButton*>(Main(path))->FireButtonClickedEvent();
        Frames(2);
    }

    void ExpectNothingMissing()
    {
        std::vector<Vantle::MissingNames::Record> const missing = Vantle::MissingNames::Reported();
        EXPECT_TRUE(missing.empty()) << Describe(missing);
    }

    VantleTestSupport::TemporaryFolder m_folder{"vantle-game-prestige"};
    std::vector<std::string> m_calls;
    VantleTestSupport::RecordingDisplay m_display{m_calls};
    Prototype m_game;
};

TEST_F(GameStatePrestigeTest, ThePrestigeButtonOfAPlayerWhoBeatEveryCapitalOpensTheOfferWithTheMedalItEarns)
{
    ASSERT_TRUE(Shown("worldMap.prestigeButton"));
    ASSERT_FALSE(Shown("prestigeOffer"));
    Press("worldMap.prestigeButton");
    EXPECT_TRUE(Shown("prestigeOffer.panel.takePrestige"));
    EXPECT_TRUE(Shown("prestigeOffer.panel.declinePrestige"));
    EXPECT_FALSE(Shown("prestigeOffer.confirm"));
    // The first level's medal flashes in, its number the level the offer gives.
    EXPECT_TRUE(Playing("prestigeOffer.panel.medal", "award0"));
    EXPECT_EQ("1", Text("prestigeOffer.panel.nextLevel"));
    ExpectNothingMissing();
}

// The gadget picker the menu offers while a prestige waits to be taken wears the player's medal:
// the second prestige's silver with its number beside the heading.
TEST_F(GameStatePrestigeTest, TheGadgetPickerOfferedWhileAPrestigeWaitsShowsThePlayersMedal)
{
    WorldManager* world = m_game.GetWorldManager();
    world->GetProgress().m_prestigeLevel = 2;
    ASSERT_TRUE(m_game.GetGameSave().Save(GameSave::SAVE_TYPE_PROGRESS));
    m_game.ReloadCurrentUserData();
    Frames(2);
    GadgetPicker* picker = m_game.GetGadgetPicker();
    Vantle::ComponentScreen* screen = picker->GetScreen();
    ASSERT_NE(nullptr, screen);
    ASSERT_TRUE(screen->IsEnabled()) << "the slots the capitals opened are offered";
    ASSERT_TRUE(world->IsPrestigeAvailable());
    Vantle::Component* badge = screen->GetComponent(Vantle::AsciiString("@medalBadge"));
    auto* count = dynamic_cast<Vantle::ComponentText*>(screen->GetComponent(Vantle::AsciiString("@medalCount")));
    ASSERT_NE(nullptr, badge);
    ASSERT_NE(nullptr, count);
    EXPECT_TRUE(badge->IsAnimationPlaying(Vantle::AsciiString("rank2"), false));
    EXPECT_TRUE(count->IsAnimationPlaying(Vantle::AsciiString("shown"), false));
    EXPECT_EQ("2", std::string(count->GetString()));
    // The slot's own trigger still finds the slot's colour, not the medal's rank of that number.
    std::string const slotColour = "slot" + std::to_string(picker->GetSlot());
    Vantle::Component* slotBar = screen->GetComponent(Vantle::AsciiString("@slotBar"));
    ASSERT_NE(nullptr, slotBar);
    EXPECT_TRUE(slotBar->IsAnimationPlaying(Vantle::AsciiString(slotColour.c_str()), false)) << slotColour;
    ExpectNothingMissing();
}

TEST_F(GameStatePrestigeTest, APlayerWithACapitalLeftHasNoPrestigeButton)
{
    WorldManager* world = m_game.GetWorldManager();
    world->GetProgress().m_capitalProgression = world->GetNumCapitals() - 1;
    ASSERT_TRUE(m_game.GetGameSave().Save(GameSave::SAVE_TYPE_PROGRESS));
    m_game.ReloadCurrentUserData();
    Frames(2);
    EXPECT_FALSE(Shown("worldMap.prestigeButton"));
    ExpectNothingMissing();
}

TEST_F(GameStatePrestigeTest, ConfirmingThePrestigeStartsTheCampaignAgainAndShowsTheNewMedal)
{
    WorldManager* world = m_game.GetWorldManager();
    GadgetControl* loadout = m_game.GetGadgetControl();
    ASSERT_TRUE(loadout->SetGadgetEquipped(0, loadout->GetGadgetItemProp(static_cast<GadgetSlotType>(0), 0)));
    Press("worldMap.prestigeButton");
    Press("prestigeOffer.panel.takePrestige");
    // Asked once more: nothing has changed yet, and BACK returns to the offer.
    ASSERT_TRUE(Shown("prestigeOffer.confirm"));
    EXPECT_FALSE(Shown("prestigeOffer.panel"));
    EXPECT_EQ(0, world->GetProgress().GetPrestigeLevel());
    Press("prestigeOffer.confirm.cancelPrestige");
    EXPECT_TRUE(Shown("prestigeOffer.panel"));
    Press("prestigeOffer.panel.takePrestige");
    Press("prestigeOffer.confirm.confirmPrestige");
    Frames(30);

    // The campaign starts again at the first continent, the robot from its head, without gadgets;
    // the money stays.
    ASSERT_NE(nullptr, Menu());
    EXPECT_EQ(1, world->GetProgress().GetPrestigeLevel());
    EXPECT_EQ(0, world->GetProgress().m_capitalProgression);
    EXPECT_EQ(0, world->GetProgress().m_threatLevel);
    EXPECT_TRUE(world->GetProgress().m_savedSegments.empty());
    EXPECT_EQ(world->GetCapital(0), world->GetCurrentCapital());
    EXPECT_TRUE(loadout->GetGadgetEquipped(static_cast<GadgetSlotType>(0)).IsEmpty());
    EXPECT_EQ(0u, m_game.GetGameSave().GetPlayerSaveData().GetGadgetEquipped(0));
    EXPECT_EQ(kMoney, m_game.GetInventory()->GetCurrentMoney());
    // The menu greets the new level: the side panel's medal flashes in with its number, the offer
    // and its button are gone.
    EXPECT_FALSE(Shown("prestigeOffer"));
    EXPECT_FALSE(Shown("worldMap.prestigeButton"));
    EXPECT_TRUE(Shown("sidePanel.medalBadge"));
    EXPECT_TRUE(Playing("sidePanel.medalBadge", "award1"));
    EXPECT_EQ("1", Text("sidePanel.medalCount"));
    EXPECT_TRUE(Playing("greeting", "show"));
    ExpectNothingMissing();
    // The level was saved: the save file read back holds it.
    world->GetProgress().m_prestigeLevel = 0;
    ASSERT_TRUE(m_game.GetGameSave().Load(GameSave::SAVE_TYPE_PROGRESS));
    EXPECT_EQ(1, world->GetProgress().GetPrestigeLevel());
    EXPECT_EQ(0, world->GetProgress().m_capitalProgression);
}

TEST_F(GameStatePrestigeTest, DecliningKeepsTheCampaignAndTheButtonAndChoosesTheFirstCapitalForAChallenge)
{
    WorldManager* world = m_game.GetWorldManager();
    Press("worldMap.prestigeButton");
    Press("prestigeOffer.panel.declinePrestige");
    Frames(30);
    ASSERT_NE(nullptr, Menu());
    EXPECT_FALSE(Shown("prestigeOffer"));
    EXPECT_EQ(0, world->GetProgress().GetPrestigeLevel());
    EXPECT_EQ(world->GetNumCapitals(), world->GetProgress().m_capitalProgression);
    EXPECT_EQ(world->GetCapital(0), world->GetSelectedCapital());
    // The offer can still be taken from the world map.
    EXPECT_TRUE(Shown("worldMap.prestigeButton"));
    ExpectNothingMissing();
}

// The menu started while the last capital's fall has not been shown (the player left the menu
// before the globe had played it) plays it: the capital blows up, then the offer comes.
TEST_F(GameStatePrestigeTest, TheLastCapitalsFallNotYetSeenPlaysOnTheGlobeAndEndsOnTheOffer)
{
    WorldManager* world = m_game.GetWorldManager();
    int const last = world->GetNumCapitals() - 1;
    // As the attack on the last capital left it: the campaign's city current, no challenge chosen.
    world->GetProgress().m_previousCapitalProgression = last;
    world->MapSetSelectedCapital(nullptr, false);
    m_game.ResetToMainMenu();
    Frames(2);
    CloseGadgetPicker();
    EXPECT_FALSE(Shown("prestigeOffer"));
    Frames(kLastCapitalFallFrames);
    GameStateMain* menu = Menu();
    ASSERT_NE(nullptr, menu);
    int const state = menu->GetWorldMapScreen().GetWorldMap().GetCity(last)->GetState();
    EXPECT_TRUE(state == WorldMapCity::STATE_DESTROYING || state == WorldMapCity::STATE_COMPLETED) << state;
    EXPECT_EQ(world->GetNumCapitals(), world->GetProgress().m_previousCapitalProgression);
    EXPECT_TRUE(Shown("prestigeOffer.panel"));
    EXPECT_TRUE(Playing("prestigeOffer.panel.medal", "award0"));
    ExpectNothingMissing();

    // Seen once, it is not played again on the next start.
    Press("prestigeOffer.panel.declinePrestige");
    Frames(2);
    CloseGadgetPicker();
    Frames(kLastCapitalFallFrames);
    EXPECT_FALSE(Shown("prestigeOffer"));
}
} // namespace GameStatePrestigeTestLocal
