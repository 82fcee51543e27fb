#pragma once

#include "ui/callbacks/UICallbackDelegate.h"

namespace Vantle
{

/// Sets a component's state, and its children's: SetCurrentState(componentPath, stateName).
class UICallback_SetCurrentState
    : public UICallbackDelegate<UIMessageResponse::UIMessageResponse(Component*, AsciiString const&, AsciiString const&)>
{
public:
    UICallback_SetCurrentState();
    static UIMessageResponse::UIMessageResponse Run(Component* caller, AsciiString const& componentPath,
                                                     AsciiString const& stateName);
};

/// Enables a component: EnableComponent(target); Abort when it is not found.
class UICallback_EnableComponent
    : public UICallbackDelegate<UIMessageResponse::UIMessageResponse(Component*, Component*)>
{
public:
    UICallback_EnableComponent();
    static UIMessageResponse::UIMessageResponse Run(Component* caller, Component* target);
};

/// Kept for old screens: does nothing.
class UICallback_ProfilerStart : public UICallbackDelegate<UIMessageResponse::UIMessageResponse(Component*)>
{
public:
    UICallback_ProfilerStart();
    static UIMessageResponse::UIMessageResponse Run(Component* caller);
};

} // namespace Vantle
