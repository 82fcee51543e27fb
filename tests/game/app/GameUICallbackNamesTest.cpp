// Every game callback answers to the name its screens use: called by name through the UI
// manager, and run by name from a screen file's script.
#include "game/app/GameUICallbacks.h"

#include "ui/UITestSupport.h"

#include "core/runtime/Event.h"
#include "core/runtime/EventManager.h"
#include "game/base/StateMachine.h"
#include "game/states/PlaySessionUICallbacks.h"
#include "game/ui/GameFlowUICallbacks.h"
#include "game/ui/ParticleUICallbacks.h"
#include "game/world/GameParts.h"
#include "game/world/GameSave.h"
#include "game/world/IGameHost.h"
#include "game/world/Scoring.h"
#include "ui/widgets/ComponentScreen.h"
#include "ui/widgets/text/ComponentText.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

using UITestSupport::UIFixture;

namespace GameUICallbackNamesTestLocal
{

using Vantle::UIMessageResponse::Abort;
using Vantle::UIMessageResponse::Continue;

/// A state that loads no screen of its own.
class PlainState : public StateMachine::State
{
public:
    explicit PlainState(char const* name) : State(Vantle::AsciiString(name)) {}
    void LoadScreen() override {}
};

// The fixture is the game host itself: the callbacks are registered with *this, so what they ask
// of the host lands in the overrides below and is recorded in plain members that the tests read
// back.
class GameUICallbackNamesTest : public UIFixture, public IGameHost
{
protected:
    void SetUp() override
    {
        UIFixture::SetUp();
        InitEmptyProject();
        // Binds the callbacks to this fixture as host and to its own save and scoring. The last
        // argument is null, as it is when the play session family is created in the first test.
        GameUICallbacks::Register(m_bound, Manager(), *this, m_parts, nullptr);
        for (char const* name : {"main", "game", "weapons"})
        {
            m_states.AddState(new PlainState(name));
        }
        // Main is current before a callback runs, so the ChangeGameState row asks for the state
        // the game is already in.
        m_states.SetStateInstant(Vantle::AsciiString("main"), true);
        // Only these two names are listened to, so m_events stays free of others, such as the
        // someEvent that the TriggerEvent row sends.
        for (char const* name : {"firstPauseScreen", "scriptEnd"})
        {
            Vantle::EventManager::GetInstance()->AddListener(
                name, Vantle::EventManager::ListenerDelegate(this, &GameUICallbackNamesTest::OnEvent));
        }
        m_caller = Make("caller", MakeScreen("callers"));
    }

    void TearDown() override
    {
        // The listeners added in SetUp are bound to this fixture, so the manager that holds them
        // goes before the fixture does.
        Vantle::EventManager::Destroy();
        UIFixture::TearDown();
    }

    BoundUICallbacks m_bound;

    void OnEvent(Vantle::Event const& event) { m_events.push_back(event.GetName()); }

    // Goes through the manager, so the lookup by name and the check of the parameter count are
    // tested along with the callback.
    Vantle::UIMessageResponse::UIMessageResponse CallByName(char const* name, std::vector<char const*> const& texts)
    {
        return Manager().TriggerUICallback(m_caller, Vantle::AsciiString(name), UITestSupport::Params(texts));
    }

    // IGameHost.
    StateMachine* GetStateMachine() override { return &m_states; }
    bool IsMusicEnabled() const override { return m_music; }
    void SetMusicEnabled(Vantle::Component*, bool on, bool save) override
    {
        m_music = on;
        // Counts requests to save and writes nothing: a switch made with save false changes
        // m_music but leaves m_saves alone.
        m_saves += save ? 1 : 0;
    }

    StateMachine m_states;
    // The save and the scoring must stay declared above m_parts: members are constructed in
    // declaration order, and m_parts is built from these two.
    GameSave m_save;
    Scoring m_scoring;
    /// Refers to the save and the scoring above, as the game hands its own down.
    GameParts m_parts{m_save, m_scoring};
    bool m_music = true;
    int m_saves = 0;
    std::vector<std::string> m_events;
    Vantle::Component* m_caller = nullptr;
};

struct Call
{
    char const* name;
    std::vector<char const*> parameters;
    // The script test reads this too: it leaves out the rows that do not expect Continue.
    Vantle::UIMessageResponse::UIMessageResponse expected;
};

/// Each callback by its registered name, with parameters it accepts in the main menu without a
/// play session, and the answer it gives there.
std::vector<Call> const kCalls = {
    {"ChangeGameState", {"main"}, Continue},
    {"ChangeSubmenuState", {"nothing", "text"}, Abort},
    {"UpdateDisplayedLives", {}, Continue},
    {"KillBackgroundStates", {}, Continue},
    {"StopMusic", {}, Continue},
    {"ToggleMusic", {}, Continue},
    {"ToggleSFX", {}, Continue},
    {"ToggleVO", {}, Continue},
    {"SetupOptionToggleStates", {}, Continue},
    {"TriggerEvent", {"someEvent"}, Continue},
    {"SendFirstTimeAnalytic", {"FIRST_PAUSE_SCREEN"}, Continue},
    {"SetCutsceneMode", {"false"}, Continue},
    {"LaunchQuillmark", {"x"}, Continue},
    {"LaunchAchievements", {}, Continue},
    {"InvokeRandomTrigger", {"tip", "3"}, Continue},
    {"UICallback_SwipiePlayAnimByPosition", {"fade", "3"}, Abort},
    {"ApplyReward", {"1", "this", "2"}, Continue},
    {"GamePause", {"true"}, Continue},
    {"RetryPay", {}, Continue},
    {"RetryActivate", {}, Continue},
    {"RetryNo", {}, Continue},
    {"ForceKillSnake", {}, Continue},
    {"VictorySequenceEvent", {"StartCollapse"}, Continue},
    {"PremiumTallyInGameEnd", {}, Continue},
    {"SpawnParticle", {"this", "sparks", "DRAWLAYER_UI"}, Continue},
    {"StopParticlesHard", {}, Continue},
};

TEST_F(GameUICallbackNamesTest, EveryGameCallbackAnswersByItsNameWithItsParameterBounds)
{
    std::set<std::string> names;
    // These objects are made only to read their names; the calls below reach the ones registered
    // in SetUp.
    std::vector<std::vector<std::unique_ptr<Vantle::UICallback>>> families;
    families.push_back(GameFlowUICallbacks::Create(*this, m_parts));
    families.push_back(PlaySessionUICallbacks::Create(*this, m_parts, nullptr));
    families.push_back(ParticleUICallbacks::Create(*this));
    for (auto const& family : families)
    {
        for (auto const& callback : family)
        {
            names.insert(callback->GetName()._GetPtr());
        }
    }
    // "RequestQuit" would end this test process's run: only its registration is checked.
    EXPECT_EQ(1u, names.erase("RequestQuit"));
    // The set folds equal names together, so equal sizes plus a hit for each row mean that table
    // and families match, as long as no row repeats a name. A callback added to a family without a
    // row in kCalls stops the test here.
    ASSERT_EQ(kCalls.size(), names.size());
    // The rows share one fixture and run in table order, so what one leaves behind, such as the
    // value of m_music, is what the next one finds.
    for (Call const& call : kCalls)
    {
        EXPECT_EQ(1u, names.count(call.name)) << call.name;
        EXPECT_EQ(call.expected, CallByName(call.name, call.parameters)) << call.name;
        // One parameter past the maximum is refused before the callback runs.
        std::vector<char const*> tooMany(call.parameters);
        // Pads to six in total, whatever the row holds: ApplyReward keeps its three and gains
        // three, RetryNo gets six. A callback that accepts six parameters would need a larger
        // number here.
        tooMany.resize(6, "x");
        EXPECT_EQ(Abort, CallByName(call.name, tooMany)) << call.name;
    }
    EXPECT_EQ(Abort, CallByName("NoSuchCallback", {}));
}

TEST_F(GameUICallbackNamesTest, AScreenScriptRunsTheGameCallbacksByName)
{
    std::string script;
    for (Call const& call : kCalls)
    {
        if (call.expected != Continue)
        {
            continue;
        }
        script += std::string("<command name=\"") + call.name + "\">";
        for (char const* parameter : call.parameters)
        {
            // Values go into the markup unescaped, so the texts in kCalls must not contain quotes,
            // ampersands or angle brackets.
            script += std::string("<parameter value=\"") + parameter + "\"/>";
        }
        script += "</command>";
    }
    // This extra command closes the script: scriptEnd reaches m_events only if the commands before
    // it let the script run this far.
    script += R"(<command name="TriggerEvent"><parameter value="scriptEnd"/></command>)";
    std::string const screen = R"(<screen Id="callbacks"><component type="ComponentTrigger" Id="run">)"
                               R"(<event name="OnTrigger">)" +
                               script + "</event></component></screen>";
    WriteScreen("callbacks", screen.c_str());
    Vantle::Component* loaded = Manager().LoadScreen(Vantle::AsciiString("callbacks"));
    ASSERT_NE(nullptr, loaded);
    Manager().GetRootComponent()->AddChild(loaded, Vantle::GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
    // Drops saves counted before the trigger, so the count checked below comes from the script
    // alone.
    m_saves = 0;

    ASSERT_TRUE(loaded->InvokeTrigger(Vantle::AsciiString("run")));

    // The whole script ran: the analytic once, music switched off and saved, and the last command.
    std::vector<std::string> const expected = {"firstPauseScreen", "scriptEnd"};
    // The whole list is compared, so a second analytic event, a missing end or a swapped order
    // fails.
    EXPECT_EQ(expected, m_events);
    EXPECT_FALSE(m_music);
    // StopMusic and ToggleMusic both run in the script, yet only one request to save may reach the
    // host.
    EXPECT_EQ(1, m_saves);
    EXPECT_TRUE(m_save.GetPlayerSaveData().IsAnalyticSent(PlayerSaveData::FIRST_PAUSE_SCREEN));
}

} // namespace GameUICallbackNamesTestLocal
