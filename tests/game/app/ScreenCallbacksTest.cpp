// The game's screen callbacks as a player meets them in a started game: a press on a screen's
// button runs the callback its script names, and what the callback does shows on the screen.
#include "game/app/GameStartSupport.h"

#include "game/base/GamePropertyEnums.h"
#include "game/base/GameStateMachine.h"
#include "game/states/GameStateGadgets.h"
#include "game/states/GameStateWeapons.h"
#include "game/store/ComponentTextAnimated.h"
#include "game/store/Inventory.h"
#include "game/ui/ParticleUICallbacks.h"
#include "scene/particles/IVantleParticleEmitter.h"
#include "scene/particles/IVantleParticleSystem.h"
#include "ui/visual/ComponentVisual.h"
#include "ui/widgets/swipie/ComponentSwipie.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace ScreenCallbacksTestLocal
{
/// Frames for a page turn to settle.
const int kPageTurnFrames = 60;

class ScreenCallbacksTest : public GameStartSupport::StartedGameTest
{
protected:
    Vantle::UserInterfaceManager* UI() { return Vantle::UserInterfaceManager::GetInstance(); }

    static Vantle::Component* Find(Vantle::Component* root, char const* path)
    {
        return root != nullptr ? root->GetComponent(Vantle::AsciiString(path)) : nullptr;
    }

    /// Presses the button as a tap on it does.
    static void PressOn(Vantle::Component* button)
    {
        ASSERT_NE(nullptr, button);
        ASSERT_TRUE(button->IsInstanceOf(Vantle::ComponentButton::GetTypeInfoStatic())) << button->DescribeIdPath();
        bool handled = false;
        static_cast<Vantle::ComponentButton*>(button)->GetOnButtonPressedEvent().Invoke(handled);
    }

    static bool IsEnabled(Vantle::Component* component) { return component != nullptr && component->IsEnabled(); }

    /// The live emitters on the UI's draw layers.
    std::vector<Vantle::IVantleParticleEmitter*> UIEmitters()
    {
        std::vector<Vantle::IVantleParticleEmitter*> found;
        for (auto const& emitter : m_game.GetParticles()->GetEmitters())
        {
            if (emitter.Get() != nullptr && emitter->GetDrawLayer() == static_cast<unsigned int>(DRAWLAYER_UI) &&
                emitter->GetState() != Vantle::IVantleParticleEmitter::PARTICLESTATE_STOPPED)
            {
                found.push_back(emitter.Get());
            }
        }
        return found;
    }
};

/// A screen whose swipe view turns by its arrow buttons.
struct ArrowCase
{
    Vantle::AsciiString const* m_state;
    /// The arrows' paths: below the screen, or below the page in view when on the pages.
    char const* m_next;
    char const* m_previous;
    bool m_arrowsOnPages;
};

// The arrows beside the armoury's and the gadget screen's pages turn them as a swipe does.
TEST_F(ScreenCallbacksTest, ThePagedScreensArrowsTurnTheirPages)
{
    ArrowCase const cases[] = {
        {&GAME_STATE_WEAPONS, "@moreRight", "@moreLeft", true},
        {&GAME_STATE_GADGETS, "@pageNext", "@pagePrev", false},
    };
    for (ArrowCase const& screen : cases)
    {
        m_game.ChangeState(*screen.m_state);
        Run(3);
        StateMachine::State* state = m_game.GetStateMachine()->GetCurrentState();
        Vantle::ComponentSwipie* swipie = nullptr;
        if (auto* armoury = dynamic_cast<GameStateWeapons*>(state))
        {
            swipie = armoury->GetSwipie();
        }
        else if (auto* gadgets = dynamic_cast<GameStateGadgets*>(state))
        {
            swipie = gadgets->GetSwipie();
        }
        ASSERT_NE(nullptr, swipie) << screen.m_state->_GetPtr();
        ASSERT_GE(swipie->GetNumPages(), 2);
        GameStartSupport::RunEngineFrames(m_game, kPageTurnFrames);
        ASSERT_EQ(0, swipie->GetCurrentPage());
        auto arrow = [&](char const* path) {
            Vantle::Component* root = screen.m_arrowsOnPages ? static_cast<Vantle::Component*>(swipie->GetPage(swipie->GetCurrentPage()))
                                                             : static_cast<Vantle::Component*>(state->GetScreen());
            return Find(root, path);
        };
        PressOn(arrow(screen.m_next));
        GameStartSupport::RunEngineFrames(m_game, kPageTurnFrames);
        EXPECT_EQ(1, swipie->GetCurrentPage()) << screen.m_state->_GetPtr();
        PressOn(arrow(screen.m_previous));
        GameStartSupport::RunEngineFrames(m_game, kPageTurnFrames);
        EXPECT_EQ(0, swipie->GetCurrentPage()) << screen.m_state->_GetPtr();
    }
    EXPECT_TRUE(Vantle::MissingNames::Reported().empty()) << Vantle::MissingNames::Reported().front().Describe();
}

// QUIT on the menu asks first; STAY puts the question away and the game goes on.
TEST_F(ScreenCallbacksTest, QuitOnTheMenuAsksFirstAndStayKeepsPlaying)
{
    Vantle::Component* menu = m_game.GetCurrentGameState()->GetScreen();
    Vantle::Component* question = Find(menu, "@quitConfirm");
    ASSERT_NE(nullptr, question);
    EXPECT_FALSE(question->IsEnabled());
    PressOn(Find(menu, "@quitButton"));
    GameStartSupport::RunEngineFrames(m_game, 10);
    EXPECT_TRUE(question->IsEnabled());
    PressOn(Find(question, "@no"));
    GameStartSupport::RunEngineFrames(m_game, 3);
    EXPECT_FALSE(question->IsEnabled());
    EXPECT_EQ(SystemManager::QUITSTATE_NONE, SystemManager::GetInstance()->GetQuitState());
    EXPECT_TRUE(IsIn("main"));
}

// A bought armour level bursts into sparks from the middle of its new box (the first level
// bought lights the second box), and sparks still
// flying are gone the moment the player leaves the armoury.
TEST_F(ScreenCallbacksTest, AnArmourUpgradeBurstsIntoSparksThatLeaveWithTheArmoury)
{
    GameStateWeapons* armoury = Enter<GameStateWeapons>(GAME_STATE_WEAPONS);
    ASSERT_NE(nullptr, armoury);
    m_game.GetInventory()->AddPremium(500u);
    m_game.GetInventory()->AddMoney(500000);
    GameStartSupport::RunEngineFrames(m_game, 5);
    ASSERT_TRUE(UIEmitters().empty());
    Vantle::Component* page = armoury->GetSwipie()->GetPage(0);
    PressOn(Find(page, "@upgradeButton"));
    GameStartSupport::RunEngineFrames(m_game, 2);
    std::vector<Vantle::IVantleParticleEmitter*> const sparks = UIEmitters();
    ASSERT_EQ(1u, sparks.size());
    auto* anchor = dynamic_cast<Vantle::ComponentVisual*>(Find(page, "@armourBar.2.sparks"));
    ASSERT_NE(nullptr, anchor);
    _Vector3<float> const where = anchor->GetAbsolutePosition();
    EXPECT_NEAR(where.x, sparks[0]->GetPosition().x, 0.5f);
    EXPECT_NEAR(where.y, sparks[0]->GetPosition().y, 0.5f);
    EXPECT_EQ(1u, ParticleUICallbacks::GetTrackedCount());

    PressOn(Find(armoury->GetScreen(), "@backButton"));
    EXPECT_TRUE(UIEmitters().empty());
    EXPECT_EQ(0u, ParticleUICallbacks::GetTrackedCount());
    EXPECT_TRUE(Vantle::MissingNames::Reported().empty()) << Vantle::MissingNames::Reported().front().Describe();
}

// Closing the prism conversion panel leaves the prism counter standing at the balance the
// conversion left, not still counting down to it.
TEST_F(ScreenCallbacksTest, ClosingTheConversionPanelSetsThePrismCounterToTheBalance)
{
    ASSERT_NE(nullptr, Enter<GameStateWeapons>(GAME_STATE_WEAPONS));
    m_game.GetInventory()->AddPremium(12u);
    Press("@getCash");
    Run(2);
    Vantle::Component* panel = UI()->FindComponent(Vantle::AsciiString("purchases"));
    ASSERT_NE(nullptr, panel);
    PressOn(Find(panel, "@convert"));
    ASSERT_EQ(11u, m_game.GetInventory()->GetCurrentPremium());
    PressOn(Find(panel, "@toBack"));
    auto* prisms = dynamic_cast<ComponentTextAnimated*>(UI()->FindComponent(Vantle::AsciiString("topBar.tokenAmount")));
    ASSERT_NE(nullptr, prisms);
    EXPECT_EQ(11u, prisms->GetCurrentValue());
}

// The game losing the player mid-fight pauses under a screen that shows one tip of three, drawn by
// the game's random numbers.
TEST_F(ScreenCallbacksTest, LosingThePlayerMidFightShowsOneTipOfThree)
{
    Attack();
    GameStartSupport::RunEngineFrames(m_game, 60);
    m_game.Paused();
    GameStartSupport::RunEngineFrames(m_game, 3);
    Vantle::ComponentScreen* pause = UI()->GetLoadedScreen(Vantle::AsciiString("pause"));
    ASSERT_NE(nullptr, pause);
    EXPECT_TRUE(pause->IsEnabled());
    Vantle::Component* tips = Find(pause, "@tips");
    ASSERT_NE(nullptr, tips);
    int shown = 0;
    for (char const* text : {"text0", "text1", "text2"})
    {
        shown += IsEnabled(Find(tips, text)) ? 1 : 0;
    }
    EXPECT_EQ(1, shown);
}

// Opening the account from the top bar clears the dot on its button.
TEST_F(ScreenCallbacksTest, OpeningTheAccountClearsTheDotOnItsButton)
{
    Vantle::Component* button = UI()->FindComponent(Vantle::AsciiString("topBar.slideMenu.quillmarkButton"));
    ASSERT_NE(nullptr, button);
    Vantle::Component* dot = Find(button, "notification");
    ASSERT_NE(nullptr, dot);
    // Something waits in the account.
    dot->SetEnabled(true);
    PressOn(button);
    EXPECT_TRUE(dot->IsAnimationPlaying(Vantle::AsciiString("hide"), false));
}

// CREDITS lets go of a space scene prepared behind the menu before the credits build their own
// world.
TEST_F(ScreenCallbacksTest, TheCreditsLetGoOfSpacePreparedBehindTheMenu)
{
    StateMachine* machine = m_game.GetStateMachine();
    machine->StartStateInBackground(GAME_STATE_INTRO);
    Run(2);
    ASSERT_TRUE(machine->IsStateRunning(GAME_STATE_INTRO));
    Press("@creditsButton");
    Run(3);
    EXPECT_TRUE(IsIn("credits"));
    EXPECT_FALSE(machine->IsStateRunning(GAME_STATE_INTRO));
}
} // namespace ScreenCallbacksTestLocal
