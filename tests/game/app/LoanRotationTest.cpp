// The day's free weapons as a returning player meets them: each start on the same documents is a
// new run of the game, on a calendar day the test chooses.
#include "GameStartSupport.h"

#include "core/base/MissingNames.h"
#include "core/io/FileManager.h"
#include "core/runtime/Timing.h"
#include "game/app/Prototype.h"
#include "game/base/GameStateMachine.h"
#include "game/states/GameStateMain.h"
#include "game/store/GadgetControl.h"
#include "game/store/Inventory.h"
#include "game/store/InventoryItem.h"
#include "game/world/PlayerSaveData.h"
#include "support/TemporaryFolder.h"
#include "ui/UserInterfaceManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace
{
namespace LoanRotationTestLocal
{
const u64 kDay = 86400;
const u64 kFirstDay = GameStartSupport::GameStartTest::kTestCalendarStart;
/// Frames enough for the menu's opening to have run its commands.
const int kMenuFrames = 3;

class LoanRotationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setenv("ALSOFT_DRIVERS", "null", 1);
        std::filesystem::create_directories(m_folder / "documents");
        Vantle::MissingNames::Clear();
    }

    void TearDown() override
    {
        Stop();
        Vantle::Timing::SetCalendarStart(0);
    }

    /// A new run of the game on that day, past its menu's opening.
    Prototype& Start(u64 day)
    {
        Stop();
        Vantle::Timing::SetCalendarStart(day);
        m_game = std::make_unique<Prototype>();
        GameStartSupport::StartGame(*m_game, m_folder / "documents", m_folder / "caches");
        EXPECT_TRUE(m_game->IsLoaded());
        GameStartSupport::RunEngineFrames(*m_game, kMenuFrames);
        return *m_game;
    }

    void Stop()
    {
        if (!m_game)
        {
            return;
        }
        m_game->End();
        m_game.reset();
        Vantle::ServiceManager::Destroy();
        Vantle::SoundManager::DestroyInstance();
        FileManager::GetInstance()->ClearSystems();
    }

    Vantle::AsciiString Equipped(SegmentColour::Colour colour) const
    {
        return m_game->GetGadgetControl()->GetWeaponEquipped(colour);
    }

    /// The weapon notice is on show.
    bool NoticeShows() const
    {
        Vantle::Component* notice =
            Vantle::UserInterfaceManager::GetInstance()->GetLoadedScreen(Vantle::AsciiString("weaponNotification"));
        return notice != nullptr && notice->IsEnabled();
    }

    char const* Opening() const
    {
        auto* menu = dynamic_cast<GameStateMain*>(m_game->GetCurrentGameState());
        return menu != nullptr ? menu->GetLastOpening()._GetPtr() : "(not in the menu)";
    }

    /// The first day after `after` whose red loan is not `weapon`.
    u64 DayLendingRedOtherThan(u64 after, Vantle::AsciiString const& weapon)
    {
        u64 day = after;
        do
        {
            day += kDay;
            Vantle::Timing::SetCalendarStart(day);
        } while (m_game->GetLoanWeapon(SegmentColour::red)->GetPropertyID().Equals(weapon) && day < after + 30 * kDay);
        return day;
    }

    VantleTestSupport::TemporaryFolder m_folder{"vantle-loan-rotation"};
    std::unique_ptr<Prototype> m_game;
};

// A weapon the player bought and equipped is theirs: on a later day, whose menu tells the new free
// weapons, it stays equipped and only the colours without a bought weapon take the day's loan; the
// start after that still finds it equipped.
TEST_F(LoanRotationTest, ABoughtEquippedWeaponStaysEquippedThroughLoanRotationsAndRestarts)
{
    Prototype& first = Start(kFirstDay);
    InventoryItem* loaned = first.GetLoanWeapon(SegmentColour::red);
    ASSERT_NE(nullptr, loaned);
    Vantle::AsciiString const bought(loaned->GetID() == Vantle::AsciiString("RedBlaster") ? "RedScatter" : "RedBlaster");
    InventoryItem* weapon = first.GetInventory()->GetItem(bought);
    first.GetInventory()->AddPremium(1000);
    ASSERT_TRUE(first.GetInventory()->Purchase(weapon, {}, true));
    ASSERT_TRUE(first.GetGadgetControl()->SetWeaponEquipped(SegmentColour::red, bought, true));
    ASSERT_TRUE(first.SaveGame());

    // A day that lends red another weapon than the bought one, then the day after: each start
    // tells its rotation.
    u64 day = DayLendingRedOtherThan(kFirstDay, bought);
    for (int start = 0; start < 2; ++start, day += kDay)
    {
        Prototype& game = Start(day);
        ASSERT_STREQ("triggerMenuStart", Opening()) << "start " << start;
        EXPECT_TRUE(NoticeShows()) << "start " << start;
        EXPECT_TRUE(game.GetGameSave().GetPlayerSaveData().m_loanRotationSeen) << "start " << start;
        EXPECT_STREQ(bought._GetPtr(), Equipped(SegmentColour::red)._GetPtr()) << "start " << start;
        // Orange owns nothing: it carries the day's loan.
        EXPECT_TRUE(Equipped(SegmentColour::orange).Equals(game.GetLoanWeapon(SegmentColour::orange)->GetPropertyID()))
            << "start " << start;
    }
    // A start on the last day again: nothing new to tell, the bought weapon still equipped.
    Start(day - kDay);
    EXPECT_FALSE(NoticeShows());
    EXPECT_STREQ(bought._GetPtr(), Equipped(SegmentColour::red)._GetPtr());
}

// A returning player's menu tells a new rotation once: the next visit to the menu, and the next
// start on the same day, do not tell it again; a new day does.
TEST_F(LoanRotationTest, AReturningPlayerIsToldANewRotationOnceAtTheMenu)
{
    Start(kFirstDay);
    // A new player's first greeting comes without the notice.
    EXPECT_STREQ("triggerMenuStartFirstEver", Opening());
    EXPECT_FALSE(NoticeShows());

    Prototype& game = Start(kFirstDay);
    ASSERT_STREQ("triggerMenuStart", Opening());
    EXPECT_TRUE(NoticeShows());
    // The notice goes by itself.
    GameStartSupport::RunEngineFrames(game, 7 * 60);
    ASSERT_FALSE(NoticeShows());

    // Back to the menu's start from a fight given up: the same rotation is not told again.
    game.ChangeState(GAME_STATE_GAME);
    GameStartSupport::RunEngineFrames(game, kMenuFrames);
    ASSERT_STREQ("(not in the menu)", Opening());
    game.ResetToMainMenu();
    GameStartSupport::RunEngineFrames(game, kMenuFrames);
    ASSERT_STREQ("triggerMenuStart", Opening());
    EXPECT_FALSE(NoticeShows());
    Start(kFirstDay);
    ASSERT_STREQ("triggerMenuStart", Opening());
    EXPECT_FALSE(NoticeShows());

    Start(kFirstDay + kDay);
    EXPECT_TRUE(NoticeShows());
}
} // namespace LoanRotationTestLocal
} // namespace
