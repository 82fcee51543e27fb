// The engine callbacks: registration order, and the callbacks built so far.
#include "ui/UITestSupport.h"
#include "ui/callbacks/QueueingHost.h"

#include "ui/callbacks/engine/EngineCallbacks.h"
#include "ui/callbacks/engine/RegisterUICallbacks.h"

#include <string>
#include <vector>

using namespace Vantle;
using UITestSupport::QueueingHost;
using UITestSupport::Params;
using UITestSupport::UIFixture;

namespace
{

// RegisterUICallbacks() is given no host, yet the tests read its callbacks back from m_host, so
// the host must exist before that call. As a fixture member it does.
class EngineCallbacksTest : public UIFixture
{
protected:
    QueueingHost m_host;
};

TEST_F(EngineCallbacksTest, RegistrationFollowsTheTableOrder)
{
    // The whole list is compared below, so a callback that is added, dropped, renamed or moved
    // fails the test. The expected list has to change together with the table.
    RegisterUICallbacks();
    // Names are copied into std::string so that the comparison is by text and not by pointer.
    std::vector<std::string> names;
    for (auto const& callback : m_host.Registered())
        names.push_back(callback->GetName()._GetPtr());
    // The screen, modifier, text-input and lazy-loader callbacks live above the table and fill
    // their rows through their factories.
    EXPECT_EQ(names, (std::vector<std::string>{
                         "SetProperty", "SetProperty_bool", "SetProperty_string", "SetProperty_vector2",
                         "SetProperty_vector3", "SetProperty_float", "SetProperty_rotation", "SetProperty_int",
                         "SetProperty_colour", "PlayAnimation", "PlayAnimationDelayed", "PlayAnimationLoop",
                         "StopAnimation", "DisplayScreen", "LoadScreen", "HideScreen", "TransitionToScreen",
                         "RemoveScreen", "IsAnimFinished",
                         "SendMessage", "PlaySound", "PlaySoundCue", "StopSound", "PlayMusic", "PlayModifier",
                         "StopModifier", "InvalidateLayout", "InvokeTrigger", "InvokeCodeTrigger", "ResetComponent",
                         "ActivateConsole", "ProfilerStart", "DisableComponent", "EnableComponent", "SwapEnableComponents",
                         "StopAllAnimations", "SetCurrentState", "SetDisplayLanguageIETF",
                         "SetDisplayLanguageViaDatasource", "RefreshFontCache", "BeginLoadScreen",
                         "BeginDisplayScreen", "LoadComponentStyleSet", "SetCurrentTouchHeatMap", "SaveHeatMaps",
                         "SetMusicVolume", "ClearTextInput", "ScrollPages", "SetLazyLoaderContent"}));
}

TEST_F(EngineCallbacksTest, BoundsAreEncodedMaximumHighMinimumLow)
{
    // The upper 16 bits hold the maximum and the lower 16 the minimum: 0x20002 means exactly two
    // parameters, 0x10001 exactly one, and 0 none.
    EXPECT_EQ(UICallback_SetCurrentState().NumParams(), 0x20002u);
    EXPECT_EQ(UICallback_EnableComponent().NumParams(), 0x10001u);
    EXPECT_EQ(UICallback_ProfilerStart().NumParams(), 0u);
}

TEST_F(EngineCallbacksTest, EnableComponentEnablesOrFailsWhenMissing)
{
    Component* screen = MakeScreen("enable");
    Component* target = Make("target", screen);
    // Disabled first, so that the enabled state checked after the call can only come from the
    // callback.
    target->SetEnabled(false);
    UICallback_EnableComponent enable;
    EXPECT_EQ(enable.Call(screen, Params({"target"})), UIMessageResponse::Continue);
    EXPECT_TRUE(target->IsEnabled());
    EXPECT_EQ(enable.Call(screen, Params({"nothing"})), UIMessageResponse::Abort);
}

TEST_F(EngineCallbacksTest, SetCurrentStateFailsForAMissingComponent)
{
    Component* screen = MakeScreen("states");
    UICallback_SetCurrentState setState;
    EXPECT_EQ(setState.Call(screen, Params({"missing", "pressed"})), UIMessageResponse::Abort);
    // "this" resolves to the caller, so the screen itself takes the state "pressed".
    EXPECT_EQ(setState.Call(screen, Params({"this", "pressed"})), UIMessageResponse::Continue);
    EXPECT_STREQ(screen->GetCurrentStateName()._GetPtr(), "pressed");
    // One aborted and one successful call came before, so the depth must return to zero on the
    // failure path too.
    EXPECT_EQ(QuoinUI::CRUDScript::s_stackDepth, 0);
}

} // namespace
