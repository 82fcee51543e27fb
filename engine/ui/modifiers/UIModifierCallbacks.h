/*
 * Declares the two callback delegates that play and stop a modifier by path, each built around a
 * static Run.
 */
#pragma once

#include "ui/callbacks/UICallbackDelegate.h"

namespace Vantle
{

/// PlayModifier(modifierPath): triggers the modifier, restarting it when it runs.
class UICallback_PlayModifier : public UICallbackDelegate<UIMessageResponse::UIMessageResponse(Component*, AsciiString const&)>
{
public:
    UICallback_PlayModifier();
    // Static because it is bound as the delegate's target; what it needs arrives as arguments.
    static UIMessageResponse::UIMessageResponse Run(Component* caller, AsciiString const& modifierPath);
};

/// StopModifier(modifierPath).
class UICallback_StopModifier : public UICallbackDelegate<UIMessageResponse::UIMessageResponse(Component*, AsciiString const&)>
{
public:
    UICallback_StopModifier();
    static UIMessageResponse::UIMessageResponse Run(Component* caller, AsciiString const& modifierPath);
};

} // namespace Vantle
