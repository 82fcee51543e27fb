// The property, component, animation, sound and language callbacks on a small screen: a screen
// holding a panel with two children, each able to play "fade".
#include "ui/UITestSupport.h"

#include "audio/sound/VantleSound.h"
#include "core/device/DeviceProperties.h"
#include "definitions/properties/UIPropertyMapEntry.h"
#include "gamecore/EntityRegistry.h"
#include "gamecore/GameCoreEntityWeakPtr.h"
#include "ui/animation/UIAnimation.h"
#include "uimath/UIMessage.h"
#include "uimath/UIMessageData.h"
#include "ui/callbacks/IUISoundPlayer.h"
#include "ui/callbacks/engine/AnimationCallbacks.h"
#include "ui/callbacks/engine/ComponentCallbacks.h"
#include "ui/callbacks/engine/MessageCallbacks.h"
#include "ui/callbacks/engine/SoundCallbacks.h"
#include "ui/components/ComponentTrigger.h"

#include <memory>
#include <string>
#include <vector>

using namespace Vantle;
using UITestSupport::Params;
using UITestSupport::AddFade;
using UITestSupport::UIFixture;

namespace
{

/// Records what the UI manager and the music callbacks ask of the sound manager; voices are
/// numbered in creation order and play until they are stopped.
class RecordingSoundPlayer : public QuoinUI::IUISoundPlayer
{
public:
    ~RecordingSoundPlayer() override
    {
        // A test that stops early leaves no voice or player of this one behind.
        if (QuoinUI::GetUISoundPlayer() == this)
        {
            // Sounds are released while this player is still installed, so that the manager can
            // hand its voices back to it. The voice list still exists at this point, since members
            // are destroyed after the destructor body. Tests that have uninstalled the player
            // themselves skip this.
            UserInterfaceManager::GetInstance()->ReleaseSounds();
            QuoinUI::SetUISoundPlayer(nullptr);
        }
    }

    VantleSound* CreateNewSound() override
    {
        // The two vectors grow together, and one index names the same voice in both. Holding the
        // sounds by pointer keeps handed-out addresses valid when the vector reallocates.
        m_voices.push_back(std::make_unique<VantleSound>());
        m_playing.push_back(false);
        return m_voices.back().get();
    }
    VantleSound* SFXPlay(AsciiString const& name, u32, VantleSound* sound, u8, float) override
    {
        // Nothing here ends a sound by itself: a voice counts as playing until `Stop` clears it,
        // which makes reuse of voices predictable.
        m_playing[Index(sound)] = true;
        m_calls.push_back(std::string("play ") + name._GetPtr() + " on " + std::to_string(Index(sound)));
        return sound;
    }
    bool IsPlaying(VantleSound* sound) override { return m_playing[Index(sound)]; }
    void Stop(VantleSound* sound, float) override
    {
        m_playing[Index(sound)] = false;
        m_calls.push_back("stop " + std::to_string(Index(sound)));
    }
    void Release(VantleSound*& sound) override
    {
        m_calls.push_back("release " + std::to_string(Index(sound)));
        // The caller's pointer is cleared, but the voice stays in `m_voices`, so the numbers of
        // the other voices do not shift.
        sound = nullptr;
    }
    void SongPlay(AsciiString const& name) override { m_calls.push_back(std::string("song ") + name._GetPtr()); }
    void SongSwitchCrossFade(AsciiString const& name, float fadeSeconds) override
    {
        // std::to_string writes six decimals, so a fade of 0.5 is logged as "0.500000".
        m_calls.push_back(std::string("crossfade ") + name._GetPtr() + " " + std::to_string(fadeSeconds));
    }
    void SetMusicVolume(float volume) override { m_calls.push_back("volume " + std::to_string(volume)); }

    std::size_t Index(VantleSound* sound) const
    {
        for (std::size_t i = 0; i < m_voices.size(); ++i)
        {
            if (m_voices[i].get() == sound)
                return i;
        }
        // Marks the test as failed without stopping it.
        ADD_FAILURE() << "a voice this player did not make";
        return 0;
    }

    std::vector<std::unique_ptr<VantleSound>> m_voices;
    std::vector<bool> m_playing;
    std::vector<std::string> m_calls;
};

/// A device table of the test's own: it saves nothing.
class LocalDeviceProperties : public DeviceProperties
{
};

class ComponentAnimationSoundCallbacksTest : public UIFixture
{
protected:
    void SetUp() override
    {
        UIFixture::SetUp();
        m_screen = MakeScreen("callbacks");
        m_panel = Make("panel", m_screen);
        m_left = Make("left", m_panel);
        m_right = Make("right", m_panel);
        // The screen itself gets no "fade", so plays are started on the panel or below it.
        for (Component* component : {m_panel, m_left, m_right})
            AddFade(component);
    }


    // The false leaves descendants out: a stopped panel reads as not playing while "left" still
    // plays. The tests of the children flags depend on that.
    static bool Playing(Component* component) { return component->IsAnimationPlaying(AsciiString("fade"), false); }

    Component* m_screen = nullptr;
    Component* m_panel = nullptr;
    Component* m_left = nullptr;
    Component* m_right = nullptr;
};

TEST_F(ComponentAnimationSoundCallbacksTest, SetPropertyParsesByThePropertyWhateverTheSuffix)
{
    // The suffix names a colour but the property set below is a float, and the value still arrives
    // as 0.75. The type comes from the property found, not from the callback's name.
    UICallback_SetProperty setColour("SetProperty_colour");
    EXPECT_EQ(UIMessageResponse::Continue, setColour.Call(m_panel, Params({"this", "alpha", "0.75"})));
    EXPECT_FLOAT_EQ(0.75f, static_cast<UIPropertyMapEntry<float>*>(m_panel->GetPropertyPtr(AsciiString("alpha")))->GetValue());
    // An unknown property is not created, and neither it nor a missing component stops the script.
    EXPECT_EQ(UIMessageResponse::Continue, setColour.Call(m_panel, Params({"this", "nonesuch", "1"})));
    EXPECT_EQ(nullptr, m_panel->GetPropertyPtr(AsciiString("nonesuch")));
    EXPECT_EQ(UIMessageResponse::Continue, setColour.Call(m_panel, Params({"missing", "alpha", "1"})));
}

TEST_F(ComponentAnimationSoundCallbacksTest, DisableComponentStopsAnimationsOnlyWhenAsked)
{
    UICallback_DisableComponent disable;
    m_panel->PlayAnimation(AsciiString("fade"), true);
    EXPECT_EQ(UIMessageResponse::Continue, disable.Call(m_panel, Params({"this"})));
    EXPECT_FALSE(m_panel->IsEnabled());
    // Disabling the panel alone leaves the fade of "left" running. It also serves the second half
    // of the test, where "TRUE" must stop it, so no new play is needed.
    EXPECT_TRUE(m_left->GetAnimation(AsciiString("fade"))->IsRunning());
    m_panel->SetEnabled(true);
    EXPECT_EQ(UIMessageResponse::Continue, disable.Call(m_panel, Params({"this", "TRUE"})));
    EXPECT_FALSE(m_panel->GetAnimation(AsciiString("fade"))->IsRunning());
    EXPECT_FALSE(m_left->GetAnimation(AsciiString("fade"))->IsRunning());
    // A component that cannot be found aborts here, unlike in the property callback.
    EXPECT_EQ(UIMessageResponse::Abort, disable.Call(m_panel, Params({"missing"})));
}

TEST_F(ComponentAnimationSoundCallbacksTest, SwapEnableShowsAtOnceAndHidesWhenTheQueueRuns)
{
    UICallback_SwapEnableComponents swap;
    m_right->SetEnabled(false);
    // With the first component missing, the second must stay as it was: the swap is refused before
    // it changes anything.
    EXPECT_EQ(UIMessageResponse::Abort, swap.Call(m_panel, Params({"missing", "right"})));
    EXPECT_FALSE(m_right->IsEnabled());

    // The first name is the component to hide, the second the one to show. Until the manager's
    // update runs, both are enabled, so there is no moment with neither visible.
    EXPECT_EQ(UIMessageResponse::Continue, swap.Call(m_panel, Params({"left", "right"})));
    EXPECT_TRUE(m_left->IsEnabled());
    EXPECT_TRUE(m_right->IsEnabled());
    NextFrame();
    Manager().Update(1.0f / 60.0f);
    EXPECT_FALSE(m_left->IsEnabled());
    EXPECT_TRUE(m_right->IsEnabled());
}

TEST_F(ComponentAnimationSoundCallbacksTest, AQueuedHideOfADeletedComponentDoesNothing)
{
    UICallback_SwapEnableComponents swap;
    EXPECT_EQ(UIMessageResponse::Continue, swap.Call(m_panel, Params({"left", "right"})));
    // The hide for "left" is still queued when the component goes away. The update below must get
    // past that entry without touching the deleted object.
    Manager().DeleteComponent(m_left);
    // The pointer would dangle from here on.
    m_left = nullptr;
    NextFrame();
    Manager().Update(1.0f / 60.0f);
    EXPECT_EQ(nullptr, m_panel->GetComponent(AsciiString("left")));
    EXPECT_TRUE(m_right->IsEnabled());
}

TEST_F(ComponentAnimationSoundCallbacksTest, InvalidateLayoutFallsBackToTheCaller)
{
    // Pins down that none of the four forms aborts: no parameter, an empty path, a path that
    // matches nothing, and no caller at all to fall back to.
    UICallback_InvalidateLayout invalidate;
    EXPECT_EQ(UIMessageResponse::Continue, invalidate.Call(m_panel, Params({})));
    EXPECT_EQ(UIMessageResponse::Continue, invalidate.Call(m_panel, Params({""})));
    EXPECT_EQ(UIMessageResponse::Continue, invalidate.Call(m_panel, Params({"nothing"})));
    EXPECT_EQ(UIMessageResponse::Continue, invalidate.Call(nullptr, Params({})));
}

TEST_F(ComponentAnimationSoundCallbacksTest, PlayAnimationReachesDescendantsUnlessToldOtherwise)
{
    UICallback_PlayAnimation play;
    // Leaving the third parameter out includes the children. Giving it as an empty string does
    // not, because a parameter that is present but is not a true word reads as false.
    struct Case
    {
        std::vector<char const*> parameters;
        bool children;
    } const cases[] = {{{"this", "fade"}, true}, {{"this", "fade", "false"}, false}, {{"this", "fade", ""}, false}};
    for (Case const& c : cases)
    {
        // Clears the plays of the case before; otherwise children started by the first case would
        // still be playing in the second.
        m_panel->StopAllAnimations(true);
        EXPECT_EQ(UIMessageResponse::Continue, play.Call(m_panel, Params(c.parameters)));
        EXPECT_TRUE(Playing(m_panel));
        EXPECT_EQ(c.children, Playing(m_left));
        EXPECT_EQ(c.children, Playing(m_right));
    }
    m_panel->StopAllAnimations(true);
    EXPECT_EQ(UIMessageResponse::Continue, play.Call(m_panel, Params({"missing", "fade"})));
    // An onFinished that names no trigger refuses the play.
    EXPECT_EQ(UIMessageResponse::Abort, play.Call(m_panel, Params({"this", "fade", "true", "left"})));
    // The refusal comes before the start, so not even the panel plays.
    EXPECT_FALSE(Playing(m_panel));
    // A disabled target is no error: the callback answers Continue and starts nothing.
    m_panel->SetEnabled(false);
    EXPECT_EQ(UIMessageResponse::Continue, play.Call(m_panel, Params({"this", "fade"})));
    EXPECT_FALSE(Playing(m_left));
}

/// A trigger "done" on the screen that counts its firings.
class AnimationTriggerCallbacksTest : public ComponentAnimationSoundCallbacksTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because the trigger is attached to the screen it makes.
        ComponentAnimationSoundCallbacksTest::SetUp();
        m_trigger = GameCore::Internal::CreateEntity<ComponentTrigger>(ComponentTrigger::GetTypeInfoStatic());
        m_trigger->SetId(AsciiString("done"));
        // As a child of the screen, the trigger can be found by the path "done" when the screen is
        // the caller.
        m_screen->AddChild(m_trigger, GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
        m_trigger->GetListeners().Add(ComponentTrigger::Listeners::DelegateType([this](ComponentTrigger*, Component*) { ++m_fired; }));
    }

    /// Steps one component's animations past the end of "fade".
    static void Finish(Component* component) { component->UpdateAnimations(1.5f); }

    ComponentTrigger* m_trigger = nullptr;
    int m_fired = 0;
};

// One request with children starts three plays, and the trigger must fire once for the request,
// not once per play. Ending the panel and "left" leaves the count at 0, and ending "right" brings
// it to 1. The delayed and looping variants take an extra number before the children flag, given
// as 0 here, and must behave the same.
TEST_F(AnimationTriggerCallbacksTest, TheTriggerFiresWhenTheLastStartedPlayFinishes)
{
    UICallback_PlayAnimation play;
    UICallback_PlayAnimationDelayed delayed;
    UICallback_PlayAnimationLoop loop;
    struct Case
    {
        UICallback* callback;
        std::vector<char const*> parameters;
    } const cases[] = {{&play, {"panel", "fade", "true", "done"}},
                       {&delayed, {"panel", "fade", "0", "true", "done"}},
                       {&loop, {"panel", "fade", "0", "true", "done"}}};
    for (Case const& c : cases)
    {
        // The fixture's counter is shared by the three cases, so it starts again from 0.
        m_fired = 0;
        ASSERT_EQ(UIMessageResponse::Continue, c.callback->Call(m_screen, Params(c.parameters))) << c.parameters[0];
        ASSERT_TRUE(Playing(m_left));
        Finish(m_panel);
        Finish(m_left);
        EXPECT_EQ(0, m_fired) << "\"right\" still plays";
        Finish(m_right);
        EXPECT_EQ(1, m_fired);
        // Every registration has gone with its call: a later end fires nothing.
        m_panel->PlayAnimation(AsciiString("fade"), true);
        for (Component* component : {m_panel, m_left, m_right})
            Finish(component);
        EXPECT_EQ(1, m_fired);
    }
}

TEST_F(AnimationTriggerCallbacksTest, OnlyTheTargetsOwnPlayCountsWithoutChildren)
{
    UICallback_PlayAnimation play;
    // The dot steps from the panel to its child. With children left out, one play is pending, and
    // its end alone fires the trigger.
    ASSERT_EQ(UIMessageResponse::Continue, play.Call(m_screen, Params({"panel.left", "fade", "false", "done"})));
    ASSERT_TRUE(Playing(m_left));
    EXPECT_FALSE(Playing(m_right));
    Finish(m_left);
    EXPECT_EQ(1, m_fired);
}

TEST_F(AnimationTriggerCallbacksTest, ADisabledTargetOrADestroyedTriggerFiresNothing)
{
    UICallback_PlayAnimation play;
    m_panel->SetEnabled(false);
    // The target is disabled, so nothing starts and no registration may be left behind. Enabling
    // the panel and stepping the animations afterwards would fire one that was.
    EXPECT_EQ(UIMessageResponse::Continue, play.Call(m_screen, Params({"panel", "fade", "true", "done"})));
    m_panel->SetEnabled(true);
    for (Component* component : {m_panel, m_left, m_right})
        Finish(component);
    EXPECT_EQ(0, m_fired);

    EXPECT_EQ(UIMessageResponse::Continue, play.Call(m_screen, Params({"panel.left", "fade", "false", "done"})));
    // Proves that the trigger is really gone before the fade ends; without that check the zero
    // below could come from a trigger that was merely idle.
    GameCore::GameCoreEntityWeakPtr<ComponentTrigger> watched(m_trigger);
    Manager().DeleteComponent(m_trigger);
    ASSERT_EQ(nullptr, watched.Get());
    // The play was registered while the trigger lived and ends after its death, so the
    // registration must not reach for the old pointer.
    Finish(m_left);
    EXPECT_EQ(0, m_fired);
    EXPECT_EQ(UIMessageResponse::Abort, play.Call(m_screen, Params({"panel.left", "fade", "false", "done"})));
    // An empty trigger name that is given is refused like an unknown one. Leaving the parameter
    // out is the way to ask for no trigger.
    EXPECT_EQ(UIMessageResponse::Abort, play.Call(m_screen, Params({"panel.left", "fade", "false", ""})));
}

TEST_F(ComponentAnimationSoundCallbacksTest, PlayAnimationLoopOverridesTheLoopCountForOnePlay)
{
    UICallback_PlayAnimationLoop loop;
    EXPECT_EQ(UIMessageResponse::Continue, loop.Call(m_panel, Params({"left", "fade", "2", "false"})));
    UIAnimation* fade = m_left->GetAnimation(AsciiString("fade"));
    // The "2" from the parameters is what the running animation has left. The plain play further
    // down reads 0 again, so the override lasted for one play and did not change the animation
    // itself.
    EXPECT_EQ(2, fade->GetLoopsLeft());
    // Stopping first lets the next callback begin a fresh play instead of meeting one under way.
    m_left->StopAllAnimations(false);
    UICallback_PlayAnimation play;
    play.Call(m_panel, Params({"left", "fade"}));
    EXPECT_EQ(0, fade->GetLoopsLeft());

    UICallback_PlayAnimationDelayed delayed;
    m_left->StopAllAnimations(false);
    EXPECT_EQ(UIMessageResponse::Continue, delayed.Call(m_panel, Params({"left", "fade", "250", "false"})));
    // The third parameter is a delay in milliseconds, and the full 250 remain because no time has
    // been stepped.
    EXPECT_EQ(250u, fade->GetDelayLeft().Millis());
}

TEST_F(ComponentAnimationSoundCallbacksTest, StopCallbacksFollowTheirChildrenFlags)
{
    UICallback_StopAnimation stop;
    UICallback_StopAllAnimations stopAll;
    // The flag says whether children stop too, and leaving it out means they do. "0", "no" and
    // "FALSE" turn it off, while "yes" turns it on, unlike the typed bool parameters, where "yes"
    // reads as false.
    struct Case
    {
        bool all;
        std::vector<char const*> parameters;
        bool childrenStopped;
    } const cases[] = {{false, {"this", "fade", "0"}, false}, {false, {"this", "fade", "no"}, false},
                       {false, {"this", "fade", "yes"}, true}, {false, {"this", "fade"}, true},
                       {true, {"this", "FALSE"}, false},       {true, {"this"}, true}};
    for (Case const& c : cases)
    {
        // Starts the fade on the panel and its children again, since a case may have stopped any
        // of them.
        m_panel->PlayAnimation(AsciiString("fade"), true);
        EXPECT_EQ(UIMessageResponse::Continue, c.all ? stopAll.Call(m_panel, Params(c.parameters)) : stop.Call(m_panel, Params(c.parameters)));
        EXPECT_FALSE(Playing(m_panel));
        EXPECT_EQ(!c.childrenStopped, Playing(m_left));
    }
    // The two callbacks differ on a missing component: stopping one animation goes on, stopping
    // them all aborts.
    EXPECT_EQ(UIMessageResponse::Continue, stop.Call(m_panel, Params({"missing", "fade"})));
    EXPECT_EQ(UIMessageResponse::Abort, stopAll.Call(m_panel, Params({"missing"})));
}

TEST_F(ComponentAnimationSoundCallbacksTest, IsAnimFinishedGoesOnOnlyInsideTheFinishedEvent)
{
    UICallback_IsAnimFinished finished;
    // Outside the event "left" has no local variables naming an animation, so there is nothing to
    // match and the script stops.
    EXPECT_EQ(UIMessageResponse::Abort, finished.Call(m_panel, Params({"left", "fade"})));
    // While "OnAnimationFinishedEvent" runs, the component's local variables name the animation.
    m_left->SetLocalVariables(AsciiString("fade"));
    EXPECT_EQ(UIMessageResponse::Continue, finished.Call(m_panel, Params({"left", "fade"})));
    // Inside the event the name must match as well: "spin" is not the animation that ended.
    EXPECT_EQ(UIMessageResponse::Abort, finished.Call(m_panel, Params({"left", "spin"})));
    EXPECT_EQ(UIMessageResponse::Abort, finished.Call(m_panel, Params({"missing", "fade"})));
    EXPECT_EQ(UIMessageResponse::Abort, finished.Call(nullptr, Params({"left", "fade"})));
}

// The first stop ends "click" on voice 0, so the second one, for every voice of that name, finds
// nothing and logs nothing. Music with one parameter starts a song, and a second parameter makes
// it a crossfade of that many seconds. The unreadable volume "abc" arrives as 0. The sound cue
// answers Continue and asks nothing of the player, which the comparison of the whole log confirms.
TEST_F(ComponentAnimationSoundCallbacksTest, SoundCallbacksPlayOnTheManagersVoicesAndMusicOnTheSoundManager)
{
    RecordingSoundPlayer player;
    QuoinUI::SetUISoundPlayer(&player);
    UICallback_PlaySound().Call(m_panel, Params({"click"}));
    UICallback_StopSound().Call(m_panel, Params({"click"}));
    UICallback_StopSound().Call(m_panel, Params({"click", "yes"}));
    UICallback_PlayMusic().Call(m_panel, Params({"theme"}));
    UICallback_PlayMusic().Call(m_panel, Params({"battle", "0.5"}));
    UICallback_SetMusicVolume().Call(m_panel, Params({"abc"}));
    EXPECT_EQ(UIMessageResponse::Continue, UICallback_PlaySoundCue().Call(m_panel, Params({"cue"})));
    EXPECT_EQ((std::vector<std::string>{"play click on 0", "stop 0", "song theme", "crossfade battle 0.500000",
                                        "volume 0.000000"}),
              player.m_calls);
    // The voices go back while the player is still installed, which logs "release 0".
    Manager().ReleaseSounds();
    QuoinUI::SetUISoundPlayer(nullptr);
    // With no player installed the callback still answers Continue. Nothing new is logged, so the
    // release stays the last entry.
    EXPECT_EQ(UIMessageResponse::Continue, UICallback_PlaySound().Call(m_panel, Params({"click"})));
    EXPECT_EQ("release 0", player.m_calls.back());
}

TEST_F(ComponentAnimationSoundCallbacksTest, UISoundsReuseIdleVoicesAndStopTheFirstOrEveryOneOfAName)
{
    RecordingSoundPlayer player;
    QuoinUI::SetUISoundPlayer(&player);
    Manager().PlaySound(AsciiString("tick"));
    Manager().PlaySound(AsciiString("tick"));
    Manager().PlaySound(AsciiString("Tick"));
    // None of the three sounds has ended, so each needed a voice of its own, numbered 0 to 2.
    EXPECT_EQ(3u, Manager().GetSoundVoiceCount());
    // Names compare with case: "Tick" is not stopped.
    Manager().StopSound(AsciiString("tick"), false);
    EXPECT_EQ("stop 0", player.m_calls.back());
    // The stopped voice is idle and takes the next sound.
    EXPECT_EQ(player.m_voices[0].get(), Manager().PlaySound(AsciiString("boom")));
    EXPECT_EQ(3u, Manager().GetSoundVoiceCount());
    // Voice 0 began as "tick" but now plays "boom", so this stops voice 1 alone. A voice answers
    // to the name it played last.
    Manager().StopSound(AsciiString("tick"), true);
    Manager().StopSound(AsciiString("boom"), true);
    EXPECT_EQ((std::vector<std::string>{"play tick on 0", "play tick on 1", "play Tick on 2", "stop 0", "play boom on 0", "stop 1",
                                        "stop 0"}),
              player.m_calls);
    Manager().ReleaseSounds();
    EXPECT_EQ(0u, Manager().GetSoundVoiceCount());
    QuoinUI::SetUISoundPlayer(nullptr);
}

TEST_F(ComponentAnimationSoundCallbacksTest, DisplayLanguageTakesOnlyLanguageTags)
{
    // Stays empty when a device table already exists. The test then works on that shared table,
    // which is why the old language is put back at the end.
    std::unique_ptr<LocalDeviceProperties> local;
    if (DeviceProperties::m_instance == nullptr)
    {
        local.reset(new LocalDeviceProperties());
        DeviceProperties::m_instance = local.get();
    }
    DeviceProperties* properties = DeviceProperties::m_instance;
    char const* current = properties->GetProperty(DeviceProperties::LANGUAGE);
    // Copied into a string before the property is changed, because the returned pointer may not
    // survive the change.
    std::string const before = current != nullptr ? current : "";
    UICallback_SetDisplayLanguageIETF setLanguage;
    EXPECT_EQ(UIMessageResponse::Continue, setLanguage.Call(m_panel, Params({"en-AU"})));
    EXPECT_STREQ("en-AU", properties->GetProperty(DeviceProperties::LANGUAGE));
    // A path, a space, an empty tag and a percent sign are refused, and the language set before
    // must survive each refusal.
    for (char const* bad : {"../../etc", "en AU", "", "x%sy"})
    {
        EXPECT_FALSE(UICallback_SetDisplayLanguageIETF::SetDisplayLanguage(AsciiString(bad))) << bad;
        EXPECT_STREQ("en-AU", properties->GetProperty(DeviceProperties::LANGUAGE)) << bad;
    }
    properties->SetProperty(DeviceProperties::LANGUAGE, before);
}


TEST_F(ComponentAnimationSoundCallbacksTest, SendMessagePostsKnownTypesFromTheCaller)
{
    std::vector<std::string> posted;
    // The handler reads this variable by reference, so changing it later changes the answer to the
    // next message.
    UIMessageResponse::UIMessageResponse answer = UIMessageResponse::Continue;
    UserInterfaceManager::MessageHandler handler([&](UIMessage const& message) {
        posted.push_back(std::to_string(message.m_type) + ":" + message.m_data->ToString()._GetPtr() +
                         (message.m_sender == m_panel && message.m_senderId == m_panel->GetHash() ? ":panel" : ":?"));
        return answer;
    });
    Manager().AddMessageHandler(handler);
    UICallback_SendMessage send;
    EXPECT_EQ(UIMessageResponse::Continue, send.Call(m_panel, Params({"Command", "go"})));
    // Type names match with case, so "command" posts nothing. "Draw" below is not posted either,
    // and both still answer Continue.
    EXPECT_EQ(UIMessageResponse::Continue, send.Call(m_panel, Params({"command", "go"})));
    // The text is optional: "None" is posted with empty data, which gives the two colons in
    // "1::panel".
    EXPECT_EQ(UIMessageResponse::Continue, send.Call(m_panel, Params({"None"})));
    EXPECT_EQ(UIMessageResponse::Continue, send.Call(m_panel, Params({"Draw"})));
    answer = UIMessageResponse::Abort;
    // The handler's Abort comes back as the result of the callback, so a message handler can stop
    // a script.
    EXPECT_EQ(UIMessageResponse::Abort, send.Call(m_panel, Params({"TouchUp", "x"})));
    // The handler refers to locals of this test, so it must be removed before they go out of
    // scope.
    Manager().RemoveMessageHandler(handler);
    // Five messages were sent and three posted, in the order of the calls.
    EXPECT_EQ((std::vector<std::string>{"9:go:panel", "1::panel", "6:x:panel"}), posted);
}

} // namespace
