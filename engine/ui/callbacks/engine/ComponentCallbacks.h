#pragma once

#include "gamecore/GameCoreEntityWeakPtr.h"
#include "ui/callbacks/OptionalParam.h"
#include "ui/callbacks/UICallbackDelegate.h"
#include "ui/callbacks/UICallbackGeneric.h"

namespace Vantle
{

/// Writes any property of a component from text: SetProperty(target, propertyName, propertyValue).
/// Registered under nine names whose suffix selects nothing: the property parses the text.
class UICallback_SetProperty
    : public UICallbackDelegate<UIMessageResponse::UIMessageResponse(Component*, Component*, AsciiString const&, AsciiString const&)>
{
public:
    explicit UICallback_SetProperty(char const* name);
    static UIMessageResponse::UIMessageResponse Run(Component* caller, Component* target, AsciiString const& propertyName,
                                                     AsciiString const& propertyValue);
};

/// DisableComponent(target, stopAllAnimations=false); Abort when the target is not found.
class UICallback_DisableComponent
    : public UICallbackDelegate<UIMessageResponse::UIMessageResponse(Component*, Component*, OptionalParam<bool>)>
{
public:
    UICallback_DisableComponent();
    static UIMessageResponse::UIMessageResponse Run(Component* caller, Component* target, OptionalParam<bool> stopAllAnimations);
};

/// SwapEnableComponents(hideComponent, showComponent): shows one now and hides the other at the
/// end of the UI update, so that no frame shows neither.
class UICallback_SwapEnableComponents
    : public UICallbackDelegate<UIMessageResponse::UIMessageResponse(Component*, Component*, Component*)>
{
public:
    UICallback_SwapEnableComponents();
    static UIMessageResponse::UIMessageResponse Run(Component* caller, Component* hideComponent, Component* showComponent);
    /// Disables the component when it still exists: it may have been deleted while the hide waited.
    static void HideComponent(GameCore::GameCoreEntityWeakPtr<Component> const& component);
};

/// ResetComponent(target): every property back to its loaded value, animations stopped, children too.
class UICallback_ResetComponent : public UICallbackDelegate<UIMessageResponse::UIMessageResponse(Component*, Component*)>
{
public:
    UICallback_ResetComponent();
    static UIMessageResponse::UIMessageResponse Run(Component* caller, Component* target);
};

/// InvalidateLayout(target=this): the layout is refreshed at the next update.
class UICallback_InvalidateLayout : public UICallbackGeneric
{
public:
    UICallback_InvalidateLayout();
    UIMessageResponse::UIMessageResponse Call(Component* caller, std::vector<Parameter> const& parameters) override;
};

} // namespace Vantle
