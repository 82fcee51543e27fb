/*
 * Implements the script callbacks that load or show a screen and those that fire a trigger. A
 * static object registers a factory for each of them at start-up, so that they can be made from
 * their names. The three screen callbacks only choose the display, async and triggerOnLoad flags;
 * PerformCall resolves the trigger, wraps it in a listener and starts the load in
 * UserInterfaceManager. The two trigger callbacks fire within the call itself. An Abort from any
 * of them means that nothing was loaded or fired.
 */
#include "ui/UIScreenCallbacks.h"

#include "ui/LoadScreenTriggerEventListener.h"
#include "ui/UserInterfaceManager.h"
#include "ui/callbacks/engine/RegisterUICallbacks.h"
#include "ui/components/Component.h"
#include "ui/components/ComponentTrigger.h"


namespace Vantle
{

static char const* const kDisplayScreenHelp =
    "@Function: DisplayScreen(string screenName, string onTransitionInComplete)@Description:  Load and Display the "
    "specified screen.\n\n@Param 1: screenName: The screen name. No path, no extension.@Param 2: onTransitionInComplete: "
    "The trigger to invoke once TransitionIn has finished.";
static char const* const kBeginDisplayScreenHelp =
    "@Function: BeginDisplayScreen(string screenName, string onTransitionInComplete)@Description:  Asynchronously Load "
    "and Display the specified screen.\n\n@Param 1: screenName: The screen name. No path, no extension.@Param 2: "
    "onTransitionInComplete: The trigger to invoke once TransitionIn has finished.";
static char const* const kBeginLoadScreenHelp =
    "@Function: BeginLoadScreen(string screenName, string onLoad)@Description:  Asynchronously Load the specified "
    "screen.\n\n@Param 1: screenName: The screen name. No path, no extension.@Param 2: onLoad: The trigger to invoke "
    "once load has finished.";
static char const* const kInvokeTriggerHelp =
    "@Function: InvokeTrigger(ComponentTrigger target)@Description:  Gets the specified ComponentTrigger, and calls its' "
    "Fire() function.\n@Param 1: target: The target trigger.";
static char const* const kInvokeCodeTriggerHelp =
    "@Function: InvokeCodeTrigger(string triggerId)@Description:  Invoke a Code Trigger\n\nTypically created by the game "
    "code, but can also be designer-driven.\nThe trigger that is called is found in:\n  parentScreen.triggers.code."
    "<triggerId>\n@Param 1: triggerId: The name of the Trigger. That is the ID only. Do not include path as it is "
    "auto-included (see above).";
static char const* const kTriggersChild = "triggers";
static char const* const kCodeChild = "code";

namespace
{

/// Fills the engine table's rows for these callbacks, whose classes live above the table.
struct ScreenCallbackRegistration
{
    ScreenCallbackRegistration()
    {
        // The names here repeat those passed to the constructors below; a rename has to change
        // both, or the table and the callback disagree.
        RegisterEngineCallbackFactory("DisplayScreen", &MakeUICallback<UICallback_DisplayScreen>);
        RegisterEngineCallbackFactory("BeginDisplayScreen", &MakeUICallback<UICallback_BeginDisplayScreen>);
        RegisterEngineCallbackFactory("BeginLoadScreen", &MakeUICallback<UICallback_BeginLoadScreen>);
        RegisterEngineCallbackFactory("InvokeTrigger", &MakeUICallback<UICallback_InvokeTrigger>);
        RegisterEngineCallbackFactory("InvokeCodeTrigger", &MakeUICallback<UICallback_InvokeCodeTrigger>);
    }
};

// Constructing this object during static initialisation is what performs the registration; nothing
// reads it afterwards.
ScreenCallbackRegistration const s_screenCallbackRegistration;

// Gives null for a null component and for one of another type, so callers need a single test for
// "no trigger here".
ComponentTrigger* AsTrigger(Component* component)
{
    if (component == nullptr || !component->IsInstanceOf(ComponentTrigger::GetTypeInfoStatic()))
        return nullptr;
    return static_cast<ComponentTrigger*>(component);
}

} // namespace

// Both parameters are checked before the load starts, so an Abort leaves the screens as they were.
// An absent trigger path is allowed and passes a null trigger on, while a path that is present
// must lead to a trigger.
UIMessageResponse::UIMessageResponse UICallback_DisplayScreen::PerformCall(Component* caller, AsciiString const& screenName,
                                                                          OptionalParam<AsciiString> const& triggerPath,
                                                                          bool display, bool async, bool triggerOnLoad)
{
    ComponentTrigger* trigger = nullptr;
    if (triggerPath.IsPresent())
    {
        // The path is resolved against the caller at the time of the call, not when the screen has
        // loaded.
        trigger = AsTrigger(UICallback::GetComponent(caller, triggerPath.GetValue()));
        if (trigger == nullptr)
            return UIMessageResponse::Abort;
    }
    if (screenName.IsEmpty())
        return UIMessageResponse::Abort;
    // The single listener goes into one of two slots and the other stays empty. BeginLoadScreen
    // passes triggerOnLoad true, so the listener is the fourth argument of BeginLoadScreen and
    // fires for the load; the two display callbacks pass false, which makes it the fifth, for the
    // finished transition in.
    QuoinUI::ScreenXmlData::Listener listener = QuoinUI::LoadScreenTriggerEventListener::MakeDelegate(screenName, trigger);
    QuoinUI::ScreenXmlData::Listener none;
    UserInterfaceManager::GetInstance()->BeginLoadScreen(screenName, display, async, triggerOnLoad ? listener : none,
                                                         triggerOnLoad ? none : listener);
    return UIMessageResponse::Continue;
}

UICallback_DisplayScreen::UICallback_DisplayScreen()
    : UICallbackDelegate(AsciiString("DisplayScreen"), Target(&UICallback_DisplayScreen::Run), AsciiString(kDisplayScreenHelp))
{
}

UIMessageResponse::UIMessageResponse UICallback_DisplayScreen::Run(Component* caller, AsciiString screenName,
                                                                  OptionalParam<AsciiString> onTransitionInComplete)
{
    // The flags are display, async, triggerOnLoad: shown, loaded synchronously, trigger after the
    // transition in.
    return PerformCall(caller, screenName, onTransitionInComplete, true, false, false);
}

UICallback_BeginDisplayScreen::UICallback_BeginDisplayScreen()
    : UICallbackDelegate(AsciiString("BeginDisplayScreen"), Target(&UICallback_BeginDisplayScreen::Run),
                         AsciiString(kBeginDisplayScreenHelp))
{
}

UIMessageResponse::UIMessageResponse UICallback_BeginDisplayScreen::Run(Component* caller, AsciiString screenName,
                                                                       OptionalParam<AsciiString> onTransitionInComplete)
{
    // Differs from DisplayScreen only in the async flag.
    return UICallback_DisplayScreen::PerformCall(caller, screenName, onTransitionInComplete, true, true, false);
}

UICallback_BeginLoadScreen::UICallback_BeginLoadScreen()
    : UICallbackDelegate(AsciiString("BeginLoadScreen"), Target(&UICallback_BeginLoadScreen::Run),
                         AsciiString(kBeginLoadScreenHelp))
{
}

UIMessageResponse::UIMessageResponse UICallback_BeginLoadScreen::Run(Component* caller, AsciiString screenName,
                                                                    OptionalParam<AsciiString> onLoad)
{
    // The screen is not displayed, so there is no transition in to wait for; the trigger is tied
    // to the load instead.
    return UICallback_DisplayScreen::PerformCall(caller, screenName, onLoad, false, true, true);
}

UICallback_InvokeTrigger::UICallback_InvokeTrigger()
    : UICallbackDelegate(AsciiString("InvokeTrigger"), Target(&UICallback_InvokeTrigger::Run), AsciiString(kInvokeTriggerHelp))
{
}

// A target that is null or no trigger is passed over with Continue, whereas InvokeCodeTrigger
// answers a missing trigger with Abort.
UIMessageResponse::UIMessageResponse UICallback_InvokeTrigger::Run(Component* caller, Component* target)
{
    ComponentTrigger* trigger = AsTrigger(target);
    if (trigger != nullptr)
        trigger->Fire(caller);
    return UIMessageResponse::Continue;
}

UICallback_InvokeCodeTrigger::UICallback_InvokeCodeTrigger()
    : UICallbackDelegate(AsciiString("InvokeCodeTrigger"), Target(&UICallback_InvokeCodeTrigger::Run),
                         AsciiString(kInvokeCodeTriggerHelp))
{
}

// Looks the trigger up level by level from the caller's screen. For the id "open" the steps are
// the child "triggers", its child "code" and that one's child "open"; a missing step turns the
// rest into null and ends in Abort.
UIMessageResponse::UIMessageResponse UICallback_InvokeCodeTrigger::Run(Component* caller, AsciiString triggerId)
{
    Component* screen = caller != nullptr ? caller->GetParentScreen() : nullptr;
    if (screen == nullptr)
        return UIMessageResponse::Abort;
    Component* triggers = screen->FindChildComponent(AsciiString(kTriggersChild));
    Component* code = triggers != nullptr ? triggers->FindChildComponent(AsciiString(kCodeChild)) : nullptr;
    // An empty id is not looked up at all, and a child of that name which is no trigger counts as
    // missing.
    ComponentTrigger* trigger =
        AsTrigger(code != nullptr && !triggerId.IsEmpty() ? code->FindChildComponent(triggerId) : nullptr);
    if (trigger == nullptr)
        return UIMessageResponse::Abort;
    // The caller is handed on, so the trigger knows which component set it off.
    trigger->Fire(caller);
    return UIMessageResponse::Continue;
}

} // namespace Vantle
