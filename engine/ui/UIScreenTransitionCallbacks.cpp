/*
 * Implements the two script callbacks that take a screen off the display, one of them bringing in
 * another screen afterwards. Both find the screen from a word or a path and start its transition
 * out; what follows runs when the transition finishes, not within the call. TransitionToScreen
 * carries its parameters inside the transition delegate, while HideScreen adds a trigger listener
 * to the screen's load record. A static object registers both factories at start-up.
 */
#include "ui/UIScreenTransitionCallbacks.h"

#include "core/base/CriticalSection.h"
#include "ui/LoadScreenTriggerEventListener.h"
#include "ui/ScreenXmlData.h"
#include "ui/UserInterfaceManager.h"
#include "ui/callbacks/engine/RegisterUICallbacks.h"
#include "ui/components/Component.h"
#include "ui/components/ComponentTrigger.h"

namespace Vantle
{

static char const* const kTransitionToScreenName = "TransitionToScreen";
static char const* const kTransitionToScreenHelp =
    "@Function: TransitionToScreen(string sourceScreen, string targetScreen)@Description:  Transition to the specified "
    "screen.\n\n@Param 1: sourceScreen : The source screen will transition Out.@Param 2: targetScreen : The target "
    "screen will load and transition In.";
static char const* const kHideScreenHelp =
    "@Function: HideScreen(ComponentScreen targetScreen=this, bool removeWhenFinished=false)@Description:  Hides the "
    "specified screen. Transitions it out.\n  If removeWhenFinished==true, Unloads the screen as well.\n\n@Param 1: "
    "screenName: The screen to hide.  use this, or parentscreen, or empty, to hide the current screen.@Param 2: "
    "removeWhenFinished : When TRUE, the screen is Unloaded upon TransitionOut finished.@Param 3: onFinished : Call "
    "this Trigger when TransitionOut finishes.";
static char const* const kOwnScreenWordThis = "this";
// HideScreen accepts this word as well as "this"; TransitionToScreen compares its source with
// "this" alone and treats other values as paths.
static char const* const kOwnScreenWordParentScreen = "parentscreen";
// Serves as both halves of NumParams, as the size of the type array and as the count both steps of
// the transition check.
static const u32 kTransitionToScreenParams = 2;

namespace
{

template <typename T>
UICallback* MakeTransitionCallback()
{
    return new T();
}

/// Fills the engine table's rows for the screen transition callbacks, whose classes live above
/// the table.
struct ScreenTransitionCallbackRegistration
{
    ScreenTransitionCallbackRegistration()
    {
        RegisterEngineCallbackFactory("HideScreen", &MakeTransitionCallback<UICallback_HideScreen>);
        RegisterEngineCallbackFactory("TransitionToScreen", &MakeTransitionCallback<UICallback_TransitionToScreen>);
    }
};

ScreenTransitionCallbackRegistration const s_screenTransitionCallbackRegistration;

// The type is tested before the cast, so a component that is no screen is treated like a missing
// one.
ComponentScreen* AsScreen(Component* component)
{
    if (component == nullptr || !component->IsInstanceOf(ComponentScreen::GetTypeInfoStatic()))
        return nullptr;
    return static_cast<ComponentScreen*>(component);
}

// Null when there is no caller or the caller is under no screen.
ComponentScreen* CallersScreen(Component* caller)
{
    return caller != nullptr ? AsScreen(caller->GetParentScreen()) : nullptr;
}

// Searches the manager's component tree and does not load anything; a screen that is not there
// gives null.
ComponentScreen* ScreenBelowRoot(AsciiString const& path)
{
    return AsScreen(UserInterfaceManager::GetInstance()->FindComponent(path));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TransitionToScreen.

AsciiString UICallback_TransitionToScreen::GetName() const
{
    return AsciiString(kTransitionToScreenName);
}

u32 UICallback_TransitionToScreen::NumParams() const
{
    // Packs the count into the upper and lower 16 bits: (2 << 16) | 2 is 131074. The halves are
    // equal, which makes the number of parameters fixed.
    return (kTransitionToScreenParams << 16) | kTransitionToScreenParams;
}

AsciiString const* UICallback_TransitionToScreen::ParamTypes(int& count) const
{
    // Static, because the caller receives a pointer to the array that has to stay valid after the
    // return.
    static AsciiString const s_types[kTransitionToScreenParams] = {AsciiString(UICallback::PARAM_TYPE_SCREEN),
                                                                   AsciiString(UICallback::PARAM_TYPE_SCREEN)};
    count = static_cast<int>(kTransitionToScreenParams);
    return s_types;
}

AsciiString UICallback_TransitionToScreen::GetDescription() const
{
    return AsciiString(kTransitionToScreenHelp);
}

UIMessageResponse::UIMessageResponse UICallback_TransitionToScreen::Call(Component* caller,
                                                                         std::vector<Parameter> const& parameters)
{
    // A wrong count is passed over with Continue, and it must be tested before the entries are
    // indexed.
    if (parameters.size() != kTransitionToScreenParams)
        return UIMessageResponse::Continue;
    AsciiString const& source = parameters[0].GetValue();
    ComponentScreen* screen = source.EqualsI(AsciiString(kOwnScreenWordThis)) ? CallersScreen(caller) : ScreenBelowRoot(source);
    if (screen == nullptr)
        return UIMessageResponse::Continue;
    // The names travel inside the delegate: nothing of this call is kept.
    ComponentScreenTransitionDelegate::Params names;
    for (Parameter const& parameter : parameters)
        names.push_back(parameter);
    // The target is not touched yet; its loading waits for TransitionOutCallback, which gets
    // copies of both parameters.
    screen->TransitionOut(ComponentScreenTransitionDelegate(
        ComponentScreenTransitionDelegate::Callable(&UICallback_TransitionToScreen::TransitionOutCallback), names));
    return UIMessageResponse::Continue;
}

void UICallback_TransitionToScreen::TransitionOutCallback(ComponentScreen*, ComponentScreenTransitionDelegate::Params const& parameters)
{
    if (parameters.size() != kTransitionToScreenParams)
        return;
    // The target is looked up now rather than in Call, because it may have been loaded or removed
    // while the source was leaving.
    AsciiString const& target = parameters[1].GetValue();
    ComponentScreen* screen = ScreenBelowRoot(target);
    // A target already in the tree is reused; DisplayScreen is the route for one that still has to
    // be loaded.
    if (screen == nullptr)
        screen = UserInterfaceManager::GetInstance()->DisplayScreen(target);
    // Applies to both routes, since a screen found in the tree may be disabled. Null here means
    // the load gave no screen.
    if (screen != nullptr)
        screen->SetEnabled(true);
}

// ---------------------------------------------------------------------------------------------
// HideScreen.

UICallback_HideScreen::UICallback_HideScreen()
    : UICallbackDelegate(AsciiString("HideScreen"), Target(&UICallback_HideScreen::Run), AsciiString(kHideScreenHelp))
{
}

// Finds the screen, then its load record, then the trigger, and starts the transition last. An
// Abort at any of these checks therefore leaves the screen as it was.
UIMessageResponse::UIMessageResponse UICallback_HideScreen::Run(Component* caller, OptionalParam<AsciiString> screenName,
                                                                OptionalParam<bool> removeWhenFinished,
                                                                OptionalParam<AsciiString> onFinished)
{
    AsciiString const& name = screenName.GetValue();
    // Three spellings mean the caller's own screen: an empty name, "this" and "parentscreen", the
    // words in any case.
    bool const own = name.IsEmpty() || name.EqualsI(AsciiString(kOwnScreenWordThis)) || name.EqualsI(AsciiString(kOwnScreenWordParentScreen));
    ComponentScreen* screen = own ? CallersScreen(caller) : ScreenBelowRoot(name);
    if (screen == nullptr)
        return UIMessageResponse::Continue;
    UserInterfaceManager* manager = UserInterfaceManager::GetInstance();
    QuoinUI::ScreenXmlData* record = manager->GetLoadedScreenData(screen->GetId());
    if (record == nullptr)
        return UIMessageResponse::Abort;
    // An empty trigger name counts as none given, not as a wrong one.
    if (onFinished.IsPresent() && !onFinished.GetValue().IsEmpty())
    {
        Component* found = UICallback::GetComponent(caller, onFinished.GetValue());
        if (found == nullptr || !found->IsInstanceOf(ComponentTrigger::GetTypeInfoStatic()))
            return UIMessageResponse::Abort;
        // The listener holds the trigger weakly: one destroyed before the screen is out is not fired.
        ScopedCriticalSection lock(manager->GetUpdateSceneCriticalSection());
        // Added before TransitionOut is called, so that a transition which ends quickly still
        // finds the listener.
        record->m_transitionOutListeners.Add(
            QuoinUI::LoadScreenTriggerEventListener::MakeDelegate(screen->GetId(), static_cast<ComponentTrigger*>(found)));
    }
    // Without the flag the screen stays loaded after it is out.
    screen->TransitionOut(removeWhenFinished.ValueOr(false));
    return UIMessageResponse::Continue;
}

} // namespace Vantle
