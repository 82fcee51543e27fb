// Every name the running game asks its bundle for (a sound cue, a particle effect, an entity
// template, a sprite animation, a screen trigger or widget, a string-table key) is there: a name
// that is not makes its step silently do nothing, so the lookups report it, and a started game
// played through its menus and a fight reports none.
#include "game/app/GameStartSupport.h"

#include "audio/cues/SoundProperties.h"
#include "core/base/MissingNames.h"
#include "game/app/Game.h"
#include "game/base/GamePropertyTextureAtlas.h"
#include "game/base/GameTextureLoading.h"
#include "game/base/GameStateMachine.h"
#include "game/entities/AnimatedSprite.h"
#include "game/entities/EntityManager.h"
#include "game/entities/EntitySpawnInfo.h"
#include "game/entities/EntityTypes.h"
#include "game/entities/IEntity.h"
#include "game/states/IntroStateLinks.h"
#include "game/ui/GameUIComponents.h"
#include "game/ui/HudParts.h"
#include "ui/UserInterfaceManager.h"
#include "ui/callbacks/engine/AnimationCallbacks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace GameMissingNamesTestLocal
{
/// Frames in each menu: its opening animations and triggers have run by then.
const int kMenuFrames = 200;
/// A few waves come and fight the robot.
const int kFightFrames = 1500;

/// Every reported miss, one a line.
std::string Describe(std::vector<Vantle::MissingNames::Record> const& records)
{
    std::string text;
    for (Vantle::MissingNames::Record const& record : records)
    {
        text += record.Describe() + "\n";
    }
    return text;
}

class GameMissingNamesTest : public GameStartSupport::StartedGameTest
{
protected:
    void RunAndDraw(int frames)
    {
        for (int frame = 0; frame < frames; ++frame)
        {
            GameStartSupport::RunEngineFrames(m_game, 1);
            m_game.Draw(GameStartSupport::kFrameTime);
        }
    }
};

TEST_F(GameMissingNamesTest, MenusAndAFightAskOnlyForNamesTheBundleHas)
{
    RunAndDraw(kMenuFrames);
    for (Vantle::AsciiString const* menu : {&GAME_STATE_WEAPONS, &GAME_STATE_GADGETS, &GAME_STATE_CREDITS})
    {
        m_game.ChangeState(*menu);
        RunAndDraw(kMenuFrames);
    }
    m_game.ChangeState(GAME_STATE_MAIN);
    RunAndDraw(kMenuFrames);
    Attack();
    RunAndDraw(kFightFrames);
    std::vector<Vantle::MissingNames::Record> const missing = Vantle::MissingNames::Reported();
    EXPECT_TRUE(missing.empty()) << Describe(missing);
}

/// One kind of lookup asked for a name the bundle does not have.
struct UnknownNameCase
{
    char const* m_kind;
    char const* m_name;
    std::function<void(Game&)> m_ask;
};

TEST_F(GameMissingNamesTest, EachLookupReportsAnUnknownNameOnceWithTheLineThatAsked)
{
    EntitySpawnInfo info;
    std::vector<UnknownNameCase> const cases = {
        {Vantle::MissingNames::kSoundCue, "noSuchCue",
         [](Game& game) { game.GetSoundProperties()->PlayCue(Vantle::AsciiString("noSuchCue")); }},
        {Vantle::MissingNames::kEmitter, "noSuchEffect",
         [](Game& game) { game.CreateEmitter(Vantle::AsciiString("noSuchEffect"), 0); }},
        {Vantle::MissingNames::kTemplate, "noSuchSprite",
         [&info](Game&) {
             IEntity* sprite = EntityManager::GetInstance()->Create(ENTITY_TYPE_SPRITE, &info, Vantle::AsciiString("noSuchSprite"));
             if (sprite != nullptr)
             {
                 sprite->SetToDestroy();
             }
         }},
        {Vantle::MissingNames::kAnimation, "enemyInfantry.noSuchAnimation",
         [&info](Game&) {
             IEntity* made =
                 EntityManager::GetInstance()->Create(ENTITY_TYPE_SPRITE, &info, Vantle::AsciiString("enemyInfantry"));
             auto* sprite = dynamic_cast<AnimatedSprite*>(made);
             ASSERT_NE(nullptr, sprite);
             sprite->PlayAnimation(Vantle::AsciiString("noSuchAnimation"));
             sprite->SetToDestroy();
         }},
        {Vantle::MissingNames::kTrigger, "@noSuchTrigger",
         [](Game&) { Vantle::UserInterfaceManager::GetInstance()->InvokeTrigger(Vantle::AsciiString("@noSuchTrigger")); }},
        // The screen controllers' look-ups of the widgets they fill (menus, armoury, gadgets,
        // credits, HUD) and of space's.
        {Vantle::MissingNames::kWidget, "@noSuchPanel",
         [](Game& game) { GameUIComponents::Find(game.GetCurrentGameState()->GetScreen(), "@noSuchPanel"); }},
        {Vantle::MissingNames::kWidget, "@noSuchSpaceButton",
         [](Game& game) { IntroStateLinks::Find(game.GetCurrentGameState()->GetScreen(), "@noSuchSpaceButton"); }},
        // The HUD's parts and animations, asked for below the screen it binds.
        {Vantle::MissingNames::kWidget, "@noSuchPart",
         [this](Game&) { HudParts::Find(m_game.GetCurrentGameState()->GetScreen(), "@noSuchPart"); }},
        // A part that is there but of another kind counts as missing.
        {Vantle::MissingNames::kWidget, "@worldMap (as a text)",
         [this](Game&) { HudParts::FindText(m_game.GetCurrentGameState()->GetScreen(), "@worldMap"); }},
        {"animation", "noSuchAnimation",
         [this](Game&) { HudParts::Play(m_game.GetCurrentGameState()->GetScreen(), "noSuchAnimation"); }},
        // The atlases the game loads, unloads and packs textures into by name.
        {GamePropertyTextureAtlas::kMissingAtlas, "noSuchAtlas",
         [](Game&) { GamePropertyTextureAtlas::FindNamed(Vantle::AsciiString("noSuchAtlas")); }},
        // The standalone pictures of texture properties, map sections and the menus' icons.
        {GameTextureLoading::kMissingTexture, "noSuchPicture.tex",
         [](Game&) { GameTextureLoading::LoadTexture(Vantle::AsciiString("noSuchPicture.tex")); }},
    };
    for (UnknownNameCase const& unknown : cases)
    {
        Vantle::MissingNames::Clear();
        unknown.m_ask(m_game);
        unknown.m_ask(m_game);
        std::vector<Vantle::MissingNames::Record> const missing = Vantle::MissingNames::Reported();
        ASSERT_EQ(1u, missing.size()) << unknown.m_name << "\n" << Describe(missing);
        EXPECT_EQ(unknown.m_kind, missing[0].m_kind);
        EXPECT_EQ(unknown.m_name, missing[0].m_name);
        EXPECT_EQ(0u, missing[0].m_where.find("tests/game/app/GameMissingNamesTest.cpp:")) << missing[0].m_where;
    }
}
// A screen's command aimed at a widget its screen does not have does nothing: the miss is
// reported under the path the data gave, once.
TEST_F(GameMissingNamesTest, AScreensCommandAimedAtNoWidgetReportsItsPath)
{
    Vantle::MissingNames::Clear();
    Vantle::Component* screen = m_game.GetCurrentGameState()->GetScreen();
    ASSERT_NE(nullptr, screen);
    std::vector<Vantle::UICallback::Parameter> const parameters = {Vantle::UICallback::Parameter("parentscreen.noSuchWidget"),
                                                                   Vantle::UICallback::Parameter("pulse")};
    Vantle::UICallback_PlayAnimation command;
    command.Call(screen, parameters);
    command.Call(screen, parameters);
    std::vector<Vantle::MissingNames::Record> const missing = Vantle::MissingNames::Reported();
    ASSERT_EQ(1u, missing.size()) << Describe(missing);
    EXPECT_EQ(std::string(Vantle::MissingNames::kWidget), missing[0].m_kind);
    EXPECT_EQ("parentscreen.noSuchWidget", missing[0].m_name);
}

/// A trigger the game fires on a screen and what the player then sees.
struct FiredTriggerCase
{
    /// The state whose screen holds the trigger.
    Vantle::AsciiString const* m_state;
    /// The trigger's path below the screen, as the game fires it.
    char const* m_trigger;
    /// The component that shows the effect, below the screen.
    char const* m_shown;
    /// The animation it plays then; enabled is enough when null.
    char const* m_animation;
    /// A panel up when the game fires the trigger (the rebuild offer), or null.
    char const* m_upBefore;
};

TEST_F(GameMissingNamesTest, EachTriggerTheGameFiresShowsItsEffect)
{
    FiredTriggerCase const cases[] = {
        // The world map's hint bubble after five idle seconds of the open globe.
        {&GAME_STATE_MAIN, "worldMap.triggerShowHints", "worldMap.hints", "show", nullptr},
        // The threat level's read-out takes the colour of the danger.
        {&GAME_STATE_MAIN, "threatLevelTriggers.3", "sidePanel.threatLevelValue", "threat3", nullptr},
        // The prestige medal of a player who prestiged twice: silver.
        {&GAME_STATE_MAIN, "@triggerMedal.2", "sidePanel.medalBadge", "rank2", nullptr},
        // A payment cut short while the rebuild offer was up: the notice, and the fight paused.
        {&GAME_STATE_GAME, "@payFailTrigger", "reconstructPrompt.payFailNotice", nullptr, "reconstructPrompt"},
        {&GAME_STATE_GAME, "@payFailTrigger", "pausePanel", nullptr, "reconstructPrompt"},
    };
    for (FiredTriggerCase const& fired : cases)
    {
        if (!IsIn(fired.m_state->_GetPtr()))
        {
            if (*fired.m_state == GAME_STATE_GAME)
            {
                Attack();
            }
            else
            {
                m_game.ChangeState(*fired.m_state);
                RunAndDraw(3);
            }
        }
        Vantle::MissingNames::Clear();
        Vantle::Component* screen = m_game.GetCurrentGameState()->GetScreen();
        ASSERT_NE(nullptr, screen) << fired.m_trigger;
        Vantle::UserInterfaceManager* ui = Vantle::UserInterfaceManager::GetInstance();
        if (fired.m_upBefore != nullptr)
        {
            Vantle::Component* panel = ui->FindComponent(screen, Vantle::AsciiString(fired.m_upBefore));
            ASSERT_NE(nullptr, panel) << fired.m_upBefore;
            panel->SetIsEnabled(true);
        }
        EXPECT_TRUE(screen->InvokeTrigger(Vantle::AsciiString(fired.m_trigger))) << fired.m_trigger;
        RunAndDraw(1);
        Vantle::Component* shown = ui->FindComponent(screen, Vantle::AsciiString(fired.m_shown));
        ASSERT_NE(nullptr, shown) << fired.m_shown;
        EXPECT_TRUE(shown->IsEnabled()) << fired.m_shown;
        if (fired.m_animation != nullptr)
        {
            EXPECT_TRUE(shown->IsAnimationPlaying(Vantle::AsciiString(fired.m_animation), false)) << fired.m_shown;
        }
        EXPECT_TRUE(Vantle::MissingNames::Reported().empty()) << Describe(Vantle::MissingNames::Reported());
    }
}
} // namespace GameMissingNamesTestLocal
