// Which of the game's own screen callbacks a player can reach: every command a screen file names is
// a callback the started game has, and each game callback is either named by the screen that
// calls it or listed here with the reason no screen of ours calls it. A callback wired into a
// screen, or one added to the game, has to say so here.
#include "game/app/GameStartSupport.h"

#include "game/states/PlaySessionUICallbacks.h"
#include "game/ui/GameFlowUICallbacks.h"
#include "game/ui/ParticleUICallbacks.h"
#include "ui/callbacks/UICallback.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace ScreenCallbackReachTestLocal
{
/// A stand-in whose registration tells whether the name is taken: the manager keeps the first
/// callback of a name and refuses a later one.
class ProbeCallback : public Vantle::UICallback
{
public:
    explicit ProbeCallback(std::string const& name) : m_name(name.c_str()) {}
    Vantle::AsciiString GetName() const override { return m_name; }
    u32 NumParams() const override { return 0; }
    Vantle::AsciiString const* ParamTypes(int& count) const override
    {
        count = 0;
        return nullptr;
    }
    Vantle::UIMessageResponse::UIMessageResponse Call(Vantle::Component*, std::vector<Parameter> const&) override
    {
        return Vantle::UIMessageResponse::Abort;
    }

private:
    Vantle::AsciiString m_name;
};

/// One game callback: the screen file that names it, or why none does.
struct Reach
{
    char const* m_name;
    /// The screen file (below data/ui/screens) whose script calls it; null when none does.
    char const* m_screen;
    /// Why no screen of ours calls it, when none does.
    char const* m_whyNot;
};

const Reach kReach[] = {
    // Game flow, options, analytics and screen effects.
    {"ChangeGameState", "main.xml", nullptr},
    {"ChangeSubmenuState", nullptr, "a guard for a menu whose swipe view has sub-menus; no menu of ours pages through sub-menus"},
    {"UpdateDisplayedLives", nullptr, "a guard for a lives counter on the menu; our robot has armour, not lives"},
    {"KillBackgroundStates", "main.xml", nullptr},
    {"StopMusic", nullptr, "each song change is made by the state that plays the next song; a screen that stopped the song would leave the menu silent with nothing to start it again"},
    {"ToggleMusic", "topBar.xml", nullptr},
    {"ToggleSFX", "topBar.xml", nullptr},
    {"ToggleVO", "topBar.xml", nullptr},
    {"SetupOptionToggleStates", "topBar.xml", nullptr},
    {"TriggerEvent", nullptr, "analytics only: the events our screens mark are sent by the game where they happen"},
    {"SendFirstTimeAnalytic", nullptr, "analytics only: the first-time moments of our screens are sent by the game where they happen; the rest belong to hints and the world map"},
    {"SetCutsceneMode", nullptr, "our game has no cutscene: the story is told in space, whose screen is the space tutorial's"},
    {"RequestQuit", "main.xml", nullptr},
    {"LaunchQuillmark", nullptr, "does nothing; the account button uses LaunchQuillmarkPlus"},
    {"LaunchAchievements", "topBar.xml", nullptr},
    {"InvokeRandomTrigger", "pause.xml", nullptr},
    {"UICallback_SwipiePlayAnimByPosition", "weapons.xml", nullptr},
    {"ApplyReward", nullptr, "does nothing"},
    // Store, armoury and currency.
    {"IntroBuySegment", "Intro.xml", nullptr},
    {"IntroEnableReconfigure", "Intro.xml", nullptr},
    {"IntroRepairAll", "Intro.xml", nullptr},
    {"SpawnSpaceSegment", "hints.xml", nullptr},
    {"LevelUpColour", "weapons.xml", nullptr},
    {"PurchaseScreenInit", "weapons.xml", nullptr},
    {"MiniPurchasesExit", nullptr, "the conversion panel's BACK is bound to the same exit by the store when the panel opens; a script calling it there would run the exit twice"},
    {"PremiumTallyStart", nullptr, "the travellers' counter speed is never set other than 1, so the tally would only repeat the count to the new balance the store starts when the prisms are delivered"},
    {"PremiumTallyEnd", nullptr, "the counter speed is never set other than 1, so there is no faster tally to end"},
    {"TopBarUpdateValues", "purchases.xml", nullptr},
    {"GiveCash", nullptr, "a fixed gift of cash from a screen would step outside the game's economy; cash is earned in the fight"},
    {"SetWeaponTab", "weapons.xml", nullptr},
    {"WeaponPurchase", "weapons.xml", nullptr},
    {"WeaponEquip", "weapons.xml", nullptr},
    {"StartWeaponDemo", "weapons.xml", nullptr},
    {"StopWeaponDemo", "weapons.xml", nullptr},
    {"CheckWeaponChange", "main.xml", nullptr},
    {"UpdateWeaponScreen", nullptr, "the armoury refreshes its tabs itself after every purchase and equip"},
    {"CallTriggerIfNewWeapons", nullptr, "no weapon of ours came with an update of the game (none carries an update hint), so there is never a new weapon for a screen to mark; the armoury's own pages show a weapon's mark if one ever does"},
    {"PickAPerk", "gadgetSelect.xml", nullptr},
    {"ConfirmPerk", "gadgetSelect.xml", nullptr},
    {"RespecGadget", "gadgets.xml", nullptr},
    {"GiveGadget", nullptr, "the world map opens the gadget picker itself when a capital falls"},
    // Play session.
    {"GamePause", "game.xml", nullptr},
    {"RetryPay", "game.xml", nullptr},
    {"RetryActivate", "game.xml", nullptr},
    {"RetryNo", "game.xml", nullptr},
    {"ForceKillSnake", "game.xml", nullptr},
    {"VictorySequenceEvent", "game.xml", nullptr},
    {"PremiumTallyInGameEnd", "game.xml", nullptr},
    // Particle effects.
    {"SpawnParticle", "weapons.xml", nullptr},
    {"StopParticlesHard", "weapons.xml", nullptr},
    // The game's own seven.
    {"SwipieGoToNextPage", "gadgets.xml", nullptr},
    {"SwipieGoToPrevPage", "weapons.xml", nullptr},
    {"SwipieGoToPageRelative", nullptr, "the page arrows turn one page at a time; no screen of ours jumps by several"},
    {"SwipieGoToPageNumber", nullptr, "the armoury's tabs choose their page in the armoury itself; no other screen jumps to a page"},
    {"StartRenderIntro", nullptr, "ATTACK prepares space itself as it flies there; preparing it behind the menu would build its robot and spend its random draws while the player is still choosing"},
    {"CheckNewItems", nullptr, "does nothing: the store shows its new items itself"},
    {"CheckPendingPurchases", "topBar.xml", nullptr},
};

/// Every command name of each screen file, by file name.
std::map<std::string, std::set<std::string>> CommandsByScreen()
{
    std::map<std::string, std::set<std::string>> commands;
    std::regex const command("<command name=\"([^\"]+)\"");
    for (auto const& entry : std::filesystem::directory_iterator(std::filesystem::path(VANTLE_UI_DATA_DIR) / "screens"))
    {
        std::ifstream file(entry.path());
        std::string const text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        std::set<std::string>& names = commands[entry.path().filename().string()];
        for (std::sregex_iterator found(text.begin(), text.end(), command), end; found != end; ++found)
        {
            names.insert((*found)[1].str());
        }
    }
    return commands;
}

class ScreenCallbackReachTest : public GameStartSupport::StartedGameTest
{
protected:
    /// Whether the started game has a callback of that name.
    bool IsRegistered(std::string const& name)
    {
        auto probe = std::make_unique<ProbeCallback>(name);
        if (Vantle::UserInterfaceManager::GetInstance()->AddUICallback(probe.get()))
        {
            // The manager keeps it now; the name was free.
            probe.release();
            return false;
        }
        return true;
    }
};

TEST_F(ScreenCallbackReachTest, EveryCommandAScreenNamesIsACallbackOfTheGame)
{
    // The probe itself tells a free name from a taken one.
    EXPECT_FALSE(IsRegistered("ScreenCallbackReachTestNoSuchCallback"));
    EXPECT_TRUE(IsRegistered("ScreenCallbackReachTestNoSuchCallback"));
    for (auto const& screen : CommandsByScreen())
    {
        for (std::string const& name : screen.second)
        {
            EXPECT_TRUE(IsRegistered(name)) << screen.first << " names the callback \"" << name << "\", which the game does not have";
        }
    }
}

TEST_F(ScreenCallbackReachTest, EachGameCallbackIsNamedByItsScreenOrSaysWhyNone)
{
    std::map<std::string, std::set<std::string>> const screens = CommandsByScreen();
    std::set<std::string> listed;
    for (Reach const& reach : kReach)
    {
        listed.insert(reach.m_name);
        EXPECT_TRUE(IsRegistered(reach.m_name)) << reach.m_name;
        std::vector<std::string> namedBy;
        for (auto const& screen : screens)
        {
            if (screen.second.count(reach.m_name) != 0)
            {
                namedBy.push_back(screen.first);
            }
        }
        if (reach.m_screen != nullptr)
        {
            auto const found = screens.find(reach.m_screen);
            EXPECT_TRUE(found != screens.end() && found->second.count(reach.m_name) != 0)
                << reach.m_screen << " no longer names " << reach.m_name;
        }
        else
        {
            EXPECT_TRUE(reach.m_whyNot != nullptr && *reach.m_whyNot != '\0') << reach.m_name;
            EXPECT_TRUE(namedBy.empty()) << namedBy.front() << " now names " << reach.m_name << ": say where";
        }
    }
    // A callback added to a family needs its row.
    std::vector<std::unique_ptr<Vantle::UICallback>> const families[] = {
        GameFlowUICallbacks::Create(m_game, m_game.GetParts()),
        PlaySessionUICallbacks::Create(m_game, m_game.GetParts(), m_game.GetCurrentSession()),
        ParticleUICallbacks::Create(m_game)};
    for (std::vector<std::unique_ptr<Vantle::UICallback>> const& family : families)
    {
        for (std::unique_ptr<Vantle::UICallback> const& callback : family)
        {
            EXPECT_EQ(1u, listed.count(callback->GetName()._GetPtr())) << callback->GetName()._GetPtr() << " has no row";
        }
    }
}
} // namespace ScreenCallbackReachTestLocal
