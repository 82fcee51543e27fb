/*
 * Lets UI scripts change a component's properties, enabled state, loaded values and layout. The
 * constructors give the base class a script name, a function and a help text; most callbacks then
 * get typed arguments in a static Run, while InvalidateLayout reads the parameter list itself. A
 * target that was not found reaches the bodies as null, and their answers differ: disabling and
 * swapping return Abort, the others Continue. Swapping is the one operation that outlasts its
 * call, since its hide half waits with the user interface host.
 */
#include "ui/callbacks/engine/ComponentCallbacks.h"

#include "core/base/Delegate.h"
#include "core/base/SmartPtr.h"
#include "definitions/properties/UIPropertyMapEntryGeneric.h"
#include "ui/callbacks/IUserInterfaceHost.h"
#include "ui/components/Component.h"
#include "ui/components/InvokeTarget1.h"

namespace Vantle
{

static char const* const kSetPropertyHelp =
    "@Function: SetProperty(Component target, string propertyName, value propertyValue)@Description:  Set the specified "
    "property value on the target component.\n\n@Param 1: target : The target component.@Param 2: propertyName : The name "
    "of the property.@Param 3: propertyValue : The property value.";
// The default named in this text is set separately by ValueOr in Run; change both together.
static char const* const kDisableComponentHelp =
    "@Function: DisableComponent(Component target, bool stopAllAnimations=false)@Description:  Disables the target "
    "component.\n  Stops all animations, if specified.\n\n@Param 1: target: The target component.@Param 2: "
    "stopAllAnimations: When TRUE, stops all animations on the component as well.";
static char const* const kSwapEnableComponentsHelp =
    "@Function: SwapEnableComponents(Component hideComponent, Component showComponent)@Description:  Disables the "
    "hideComponent, Shows the showComponent.\n  Ensures there is no visible 'gap' between hide and show.";
static char const* const kResetComponentHelp =
    "ResetComponent - Resets the component properties to their original loaded state.\n Parameters:\n  Component* - The "
    "target ComponentTrigger.\n@Function: ResetComponent(Component target)@Description:  Reset the component.\n  Restore "
    "all its property values to their backups.\n\n@Param 1: target: The Component to reset.";
static char const* const kInvalidateLayoutHelp =
    "@Function: InvalidateLayout(Component target=this)@Description:  Invalidates the layout of the specified "
    "component.\n  On next update, the component layout will be refreshed.\n\n  If the target is not a ComponentVisual, "
    "the message is sent up the tree.\n\n@Param 1: target: The target component.";

UICallback_SetProperty::UICallback_SetProperty(char const* name)
    : UICallbackDelegate(AsciiString(name), Target(&UICallback_SetProperty::Run), AsciiString(kSetPropertyHelp))
{
}

UIMessageResponse::UIMessageResponse UICallback_SetProperty::Run(Component*, Component* target, AsciiString const& propertyName,
                                                                  AsciiString const& propertyValue)
{
    // A missing target is not a failure here: the write is skipped and the response stays
    // Continue.
    if (target == nullptr)
        return UIMessageResponse::Continue;
    UIPropertyMapEntryGeneric* entry = target->GetPropertyPtr(propertyName);
    // An unknown property name gives no entry and is ignored, so a misspelt name in a script shows
    // no error.
    if (entry != nullptr)
        entry->SetValueFromString(propertyValue._GetPtr());
    return UIMessageResponse::Continue;
}

UICallback_DisableComponent::UICallback_DisableComponent()
    : UICallbackDelegate(AsciiString("DisableComponent"), Target(&UICallback_DisableComponent::Run),
                         AsciiString(kDisableComponentHelp))
{
}

UIMessageResponse::UIMessageResponse UICallback_DisableComponent::Run(Component*, Component* target,
                                                                      OptionalParam<bool> stopAllAnimations)
{
    if (target == nullptr)
        return UIMessageResponse::Abort;
    target->SetEnabled(false);
    // An omitted flag reads as false, so a plain DisableComponent(target) leaves the animations
    // alone.
    if (stopAllAnimations.ValueOr(false))
        target->StopAllAnimations(true);
    return UIMessageResponse::Continue;
}

UICallback_SwapEnableComponents::UICallback_SwapEnableComponents()
    : UICallbackDelegate(AsciiString("SwapEnableComponents"), Target(&UICallback_SwapEnableComponents::Run),
                         AsciiString(kSwapEnableComponentsHelp))
{
}

UIMessageResponse::UIMessageResponse UICallback_SwapEnableComponents::Run(Component*, Component* hideComponent,
                                                                          Component* showComponent)
{
    // Both are checked before either is touched, so an Abort leaves the two components as they
    // were.
    if (hideComponent == nullptr || showComponent == nullptr)
        return UIMessageResponse::Abort;
    // Showing comes first and takes effect at once; the hide is queued below. When both arguments
    // are the same component, it is enabled now and ends up disabled once the queued hide runs.
    showComponent->SetEnabled(true);
    QuoinUI::IUserInterfaceHost* host = QuoinUI::GetUserInterfaceHost();
    if (host == nullptr)
        return UIMessageResponse::Continue;
    typedef GameCore::GameCoreEntityWeakPtr<Component> WeakComponent;
    typedef QuoinUI::InvokeTarget1<WeakComponent const&, WeakComponent> HideTarget;
    WeakComponent weak;
    // The queued call keeps this weak pointer and not the raw one, which could dangle by the time
    // the hide runs.
    weak = hideComponent;
    // Pairs HideComponent with its argument, because the queue takes a delegate without
    // parameters. The smart pointer is captured by value below, so the pair outlives this function
    // and goes with the last copy of the delegate.
    SmartPtr<HideTarget> hide(new HideTarget(Delegate<void(WeakComponent const&)>(&UICallback_SwapEnableComponents::HideComponent), weak));
    host->InvokeLater(Delegate0<void>([hide]() { hide->Invoke(); }));
    return UIMessageResponse::Continue;
}

void UICallback_SwapEnableComponents::HideComponent(GameCore::GameCoreEntityWeakPtr<Component> const& component)
{
    if (Component* hide = component.Get())
        hide->SetEnabled(false);
}

UICallback_ResetComponent::UICallback_ResetComponent()
    : UICallbackDelegate(AsciiString("ResetComponent"), Target(&UICallback_ResetComponent::Run), AsciiString(kResetComponentHelp))
{
}

UIMessageResponse::UIMessageResponse UICallback_ResetComponent::Run(Component*, Component* target)
{
    // Without a target there is nothing to reset, and the response is Continue all the same.
    if (target != nullptr)
        target->ResetComponent();
    return UIMessageResponse::Continue;
}

UICallback_InvalidateLayout::UICallback_InvalidateLayout()
    : UICallbackGeneric(AsciiString("InvalidateLayout"), UICallbackParamTypes(1, AsciiString(UICallback::PARAM_TYPE_STRING)),
                        AsciiString(kInvalidateLayoutHelp))
{
}

UIMessageResponse::UIMessageResponse UICallback_InvalidateLayout::Call(Component* caller, std::vector<Parameter> const& parameters)
{
    // Parameters that fail the check end the call before the caller's layout is touched.
    if (!CheckParameters(parameters))
        return UIMessageResponse::Continue;
    Component* target = caller;
    // No parameter and an empty one both mean the caller. A path that resolves to nothing replaces
    // the caller with null, so no layout is invalidated, not even the caller's.
    if (!parameters.empty() && !parameters[0].GetValue().IsEmpty())
        target = UICallback::GetComponent(caller, parameters[0].GetValue());
    if (target != nullptr)
        target->InvalidateLayout();
    return UIMessageResponse::Continue;
}

} // namespace Vantle
