#pragma once

#include "ui/callbacks/OptionalParam.h"
#include "ui/callbacks/UICallbackDelegate.h"

namespace Vantle
{

/// Loads a screen and displays it: DisplayScreen(screenName, onTransitionInComplete).
class UICallback_DisplayScreen
    : public UICallbackDelegate<UIMessageResponse::UIMessageResponse(Component*, AsciiString, OptionalParam<AsciiString>)>
{
public:
    UICallback_DisplayScreen();
    static UIMessageResponse::UIMessageResponse Run(Component* caller, AsciiString screenName,
                                                     OptionalParam<AsciiString> onTransitionInComplete);
    /// The routine the three screen callbacks share: Abort for an empty name or a second
    /// parameter that names no trigger, else Continue once the load has begun.
    static UIMessageResponse::UIMessageResponse PerformCall(Component* caller, AsciiString const& screenName,
                                                             OptionalParam<AsciiString> const& triggerPath, bool display,
                                                             bool async, bool triggerOnLoad);
};

/// Loads a screen on a worker and displays it: BeginDisplayScreen(screenName, onTransitionInComplete).
class UICallback_BeginDisplayScreen
    : public UICallbackDelegate<UIMessageResponse::UIMessageResponse(Component*, AsciiString, OptionalParam<AsciiString>)>
{
public:
    UICallback_BeginDisplayScreen();
    static UIMessageResponse::UIMessageResponse Run(Component* caller, AsciiString screenName,
                                                     OptionalParam<AsciiString> onTransitionInComplete);
};

/// Loads a screen on a worker without showing it: BeginLoadScreen(screenName, onLoad).
class UICallback_BeginLoadScreen
    : public UICallbackDelegate<UIMessageResponse::UIMessageResponse(Component*, AsciiString, OptionalParam<AsciiString>)>
{
public:
    UICallback_BeginLoadScreen();
    static UIMessageResponse::UIMessageResponse Run(Component* caller, AsciiString screenName, OptionalParam<AsciiString> onLoad);
};

/// Fires a trigger: InvokeTrigger(target).
class UICallback_InvokeTrigger : public UICallbackDelegate<UIMessageResponse::UIMessageResponse(Component*, Component*)>
{
public:
    UICallback_InvokeTrigger();
    static UIMessageResponse::UIMessageResponse Run(Component* caller, Component* target);
};

/// Fires the trigger "triggers.code.<triggerId>" of the caller's screen: InvokeCodeTrigger(triggerId).
class UICallback_InvokeCodeTrigger : public UICallbackDelegate<UIMessageResponse::UIMessageResponse(Component*, AsciiString)>
{
public:
    UICallback_InvokeCodeTrigger();
    static UIMessageResponse::UIMessageResponse Run(Component* caller, AsciiString triggerId);
};

} // namespace Vantle
