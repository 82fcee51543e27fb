#include "ui/focus/DpadFocusManager.h"

#include "core/text/AsciiString.h"
#include "ui/callbacks/IUserInterfaceHost.h"
#include "ui/callbacks/UICallback.h"
#include "ui/callbacks/UICallbackGeneric.h"
#include "ui/callbacks/UICallbackParamTypes.h"
#include "ui/components/Component.h"
#include "ui/visual/ComponentVisual.h"

#include <memory>
#include <vector>

// The three UI callbacks through which screens and scripts steer directional focus. Each only
// records a pending request; the focus manager's next update takes it up.

namespace Vantle
{

namespace
{

typedef UIMessageResponse::UIMessageResponse Response;

/// Whether the component can be steered to: enabled, visible, input-enabled and updated.
bool IsUsable(Component* component)
{
    return component != nullptr && !component->IsMarkedForDeletion() && component->IsEnabled() &&
           component->IsVisible() && component->GetIsInputEnabled();
}

/// The first usable visual descendant, depth first, skipping the subtrees of unusable ones; with
/// needsFocusSupport, only one that allows directional focus.
ComponentVisual* FindFirstDescendant(Component* target, bool needsFocusSupport)
{
    for (Component* component = target->GetIterateNext(target); component != nullptr;)
    {
        if (!IsUsable(component))
        {
            component = component->GetIterateNextSkipChildren(target);
            continue;
        }
        ComponentVisual* visual = dynamic_cast<ComponentVisual*>(component);
        if (visual != nullptr && (!needsFocusSupport || visual->GetAllowDpadFocus()))
            return visual;
        component = component->GetIterateNext(target);
    }
    return nullptr;
}

/// The optional "Component" parameter, resolved against the caller.
OptionalParam<Component*> ReadComponentParameter(Component* caller, std::vector<UICallback::Parameter> const& parameters)
{
    if (parameters.empty())
        return OptionalParam<Component*>();
    return OptionalParam<Component*>(UICallback::GetComponent(caller, parameters[0].GetValue()));
}

/// What the three callbacks share: registration details and the focus manager they forward to.
class DpadCallback : public UICallbackGeneric
{
protected:
    DpadCallback(DpadFocusManager* manager, char const* name, UICallbackParamTypes const& paramTypes,
                 char const* description)
        : UICallbackGeneric(AsciiString(name), paramTypes, AsciiString(description)), m_manager(manager)
    {
    }

    /// Not owned: the UI manager destroys its callbacks and its focus manager together.
    DpadFocusManager* m_manager;
};

/// The callbacks whose one optional parameter is a component; each hands it to its own manager call.
class DpadComponentCallback : public DpadCallback
{
public:
    typedef Response (DpadFocusManager::*Handler)(Component* caller, OptionalParam<Component*> const& target);

    DpadComponentCallback(DpadFocusManager* manager, char const* name, char const* description, Handler handler)
        : DpadCallback(manager, name, UICallbackParamTypes(1, AsciiString(UICallback::PARAM_TYPE_COMPONENT)),
                       description),
          m_handler(handler)
    {
    }

    Response Call(Component* caller, std::vector<Parameter> const& parameters) override
    {
        if (!CheckParameters(parameters))
            return UIMessageResponse::Continue;
        return (m_manager->*m_handler)(caller, ReadComponentParameter(caller, parameters));
    }

private:
    Handler m_handler;
};

class DpadSpoofTouchInFirstCallback : public DpadCallback
{
public:
    explicit DpadSpoofTouchInFirstCallback(DpadFocusManager* manager)
        : DpadCallback(manager, "DpadSpoofTouchInFirst",
                       UICallbackParamTypes(0, AsciiString(UICallback::PARAM_TYPE_STRING)),
                       "Navigate to target, then first descendant that has Dpad support, and Spoof "
                       "a touch event on it.")
    {
    }

    Response Call(Component* caller, std::vector<Parameter> const& parameters) override
    {
        if (!CheckParameters(parameters) || parameters.empty())
            return UIMessageResponse::Continue;
        return m_manager->OnCallbackSpoofTouchInFirst(caller, parameters[0].GetValue());
    }
};

} // namespace

void DpadFocusManager::RegisterUICallbacks()
{
    QuoinUI::IUserInterfaceHost* host = QuoinUI::GetUserInterfaceHost();
    if (host == nullptr)
        return;
    QuoinUI::AddUICallbackOrDelete(
        host, std::make_unique<DpadComponentCallback>(
                  this, "DpadNavigateToFirstDescendant",
                  "Navigate to first descendant that has Dpad support, and focus it. If none found, ignore.",
                  &DpadFocusManager::OnCallbackNavigateToFirstDescendant));
    QuoinUI::AddUICallbackOrDelete(
        host, std::make_unique<DpadComponentCallback>(this, "DpadRequestFocus",
                                                      "Navigate to this component. If this component does not support "
                                                      "Dpad, or it is disabled or occluded, the request is ignored.",
                                                      &DpadFocusManager::OnCallbackRequestFocus));
    QuoinUI::AddUICallbackOrDelete(host, std::make_unique<DpadSpoofTouchInFirstCallback>(this));
}

void DpadFocusManager::SetPendingRequest(Component* component, bool spoof)
{
    // A later request in the same frame replaces an earlier one.
    m_pendingRequest = component;
    m_pendingRequestSpoofs = spoof;
}

Response DpadFocusManager::OnCallbackNavigateToFirstDescendant(Component* caller, OptionalParam<Component*> const& target)
{
    if (target.IsPresent() && target.GetValue() == nullptr)
        return UIMessageResponse::Abort;
    Component* start = target.ValueOr(caller);
    if (!IsUsable(start))
        return UIMessageResponse::Continue;
    if (ComponentVisual* found = FindFirstDescendant(start, true))
        SetPendingRequest(found, false);
    return UIMessageResponse::Continue;
}

Response DpadFocusManager::OnCallbackRequestFocus(Component* caller, OptionalParam<Component*> const& target)
{
    if (target.IsPresent() && target.GetValue() == nullptr)
        return UIMessageResponse::Abort;
    Component* component = target.ValueOr(caller);
    if (IsUsable(component) && dynamic_cast<ComponentVisual*>(component) != nullptr)
        SetPendingRequest(component, false);
    return UIMessageResponse::Continue;
}

Response DpadFocusManager::OnCallbackSpoofTouchInFirst(Component* caller, AsciiString const& path)
{
    Component* target = UICallback::GetComponent(caller, path);
    if (!IsUsable(target))
        return UIMessageResponse::Continue;
    if (ComponentVisual* found = FindFirstDescendant(target, false))
        SetPendingRequest(found, true);
    return UIMessageResponse::Continue;
}

} // namespace Vantle
