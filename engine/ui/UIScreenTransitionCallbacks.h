#pragma once

#include "ui/callbacks/OptionalParam.h"
#include "ui/callbacks/UICallback.h"
#include "ui/callbacks/UICallbackDelegate.h"
#include "ui/widgets/ComponentScreen.h"

#include <vector>

namespace Vantle
{

/// Transitions one screen out and, once it is out, shows another:
/// TransitionToScreen(sourceScreen, targetScreen). The source stays loaded.
class UICallback_TransitionToScreen : public UICallback
{
public:
    AsciiString GetName() const override;
    /// Exactly two.
    u32 NumParams() const override;
    AsciiString const* ParamTypes(int& count) const override;
    /// Always Continue: a source that is no screen changes nothing.
    UIMessageResponse::UIMessageResponse Call(Component* caller, std::vector<Parameter> const& parameters) override;
    AsciiString GetDescription() const override;

    /// Run when the source's out-transition has finished: enables the target screen when it is
    /// under the root, else loads and displays it.
    static void TransitionOutCallback(ComponentScreen* screen, ComponentScreenTransitionDelegate::Params const& parameters);
};

/// Transitions a screen out, optionally removing it and firing a trigger afterwards:
/// HideScreen(screenName=this, removeWhenFinished=false, onFinished).
class UICallback_HideScreen
    : public UICallbackDelegate<UIMessageResponse::UIMessageResponse(Component*, OptionalParam<AsciiString>, OptionalParam<bool>,
                                                                     OptionalParam<AsciiString>)>
{
public:
    UICallback_HideScreen();
    /// Abort when the screen has no load record or onFinished names no trigger (the screen then
    /// stays); Continue otherwise, also when there is no such screen.
    static UIMessageResponse::UIMessageResponse Run(Component* caller, OptionalParam<AsciiString> screenName,
                                                     OptionalParam<bool> removeWhenFinished,
                                                     OptionalParam<AsciiString> onFinished);
};

} // namespace Vantle
