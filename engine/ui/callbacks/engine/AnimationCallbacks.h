/*
 * Declares the script callbacks that start, stop and query component animations. Those built on
 * UICallbackDelegate repeat the parameter list of Run in the template argument, so a change to one
 * has to be made in the other. Stopping a single animation and testing for a finished one use
 * UICallbackGeneric instead and read the parameter list themselves in Call. The play callbacks
 * take their target as text, while stopping everything takes a component pointer.
 */
#pragma once

#include "ui/callbacks/OptionalParam.h"
#include "ui/callbacks/UICallbackDelegate.h"
#include "ui/callbacks/UICallbackGeneric.h"

namespace Vantle
{

/// PlayAnimation(target, animName, subChildren=true, onFinished): "root" plays on every screen.
class UICallback_PlayAnimation
    : public UICallbackDelegate<UIMessageResponse::UIMessageResponse(Component*, AsciiString const&, AsciiString const&,
                                                                     OptionalParam<bool>, OptionalParam<AsciiString>)>
{
public:
    UICallback_PlayAnimation();
    // The target stays text because "root" stands for more than one component and could not arrive
    // as a single pointer.
    UIMessageResponse::UIMessageResponse Run(Component* caller, AsciiString const& target, AsciiString const& animName,
                                             OptionalParam<bool> subChildren, OptionalParam<AsciiString> onFinished);
};

/// PlayAnimationDelayed(target, animationName, delayMillis, subChildren=true, onFinishedTrigger).
class UICallback_PlayAnimationDelayed
    : public UICallbackDelegate<UIMessageResponse::UIMessageResponse(Component*, AsciiString const&, AsciiString const&, int,
                                                                     OptionalParam<bool>, OptionalParam<AsciiString>)>
{
public:
    UICallback_PlayAnimationDelayed();
    // Virtual, unlike the Run of the other delegate callbacks here, so a subclass can replace it.
    // The delay is required and precedes the optional parameters.
    virtual UIMessageResponse::UIMessageResponse Run(Component* caller, AsciiString const& target, AsciiString const& animationName,
                                                     int delayMillis, OptionalParam<bool> subChildren,
                                                     OptionalParam<AsciiString> onFinishedTrigger);
};

/// PlayAnimationLoop(target, animName, loopCount, subChildren=true, onFinished): the loop count
/// replaces the animation's own for this play only.
class UICallback_PlayAnimationLoop
    : public UICallbackDelegate<UIMessageResponse::UIMessageResponse(Component*, AsciiString const&, AsciiString const&, int,
                                                                     OptionalParam<bool>, OptionalParam<AsciiString>)>
{
public:
    UICallback_PlayAnimationLoop();
    // An int and not an OptionalParam: a caller that wants the animation's own count uses
    // PlayAnimation.
    UIMessageResponse::UIMessageResponse Run(Component* caller, AsciiString const& target, AsciiString const& animName,
                                             int loopCount, OptionalParam<bool> subChildren, OptionalParam<AsciiString> onFinished);
};

/// StopAllAnimations(target, includeChildren=true); Abort when the target is not found.
class UICallback_StopAllAnimations
    : public UICallbackDelegate<UIMessageResponse::UIMessageResponse(Component*, Component*, OptionalParam<bool>)>
{
public:
    UICallback_StopAllAnimations();
    // Static, as it needs nothing from the callback object; the target may be null.
    static UIMessageResponse::UIMessageResponse Run(Component* caller, Component* target, OptionalParam<bool> includeChildren);
};

/// StopAnimation(target, animName, includeChildren=true).
class UICallback_StopAnimation : public UICallbackGeneric
{
public:
    UICallback_StopAnimation();
    // The arguments arrive as a list, so the body itself has to supply the default for
    // includeChildren when it is left out.
    UIMessageResponse::UIMessageResponse Call(Component* caller, std::vector<Parameter> const& parameters) override;
};

/// IsAnimFinished(target, animName): Continue only inside the target's "OnAnimationFinishedEvent"
/// for that animation, Abort everywhere else.
class UICallback_IsAnimFinished : public UICallbackGeneric
{
public:
    UICallback_IsAnimFinished();
    // The answer is the response itself, which lets a script use this call as a gate.
    UIMessageResponse::UIMessageResponse Call(Component* caller, std::vector<Parameter> const& parameters) override;
};

} // namespace Vantle
