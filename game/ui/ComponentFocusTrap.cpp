/*
 * Implements a visual component that can claim a touch for itself. Both touch handlers let the
 * base class act first, then ask HoldsInput whether to go further. If so, a touch down requests
 * the focus and a touch up drops it, and both mark the touch as handled.
 */
#include "ComponentFocusTrap.h"

#include "gamecore/EntityRegistry.h"
#include "ui/components/NamedProperty.h"

namespace
{
namespace ComponentFocusTrapLocal
{
const u32 kCategoryBits = 1;
const char* const kHoldsInputProperty = "holdsInput";
} // namespace ComponentFocusTrapLocal
} // namespace

Vantle::UIComponentTypeInfo& ComponentFocusTrap::GetTypeInfoStatic()
{
    static Vantle::UIComponentTypeInfo s_typeInfo(
        Vantle::AsciiString("ComponentFocusTrap"), Vantle::QuoinUI::GenerateCustomTypeId(), ComponentFocusTrapLocal::kCategoryBits,
        Vantle::UIComponentTypeInfo::TypeCapabilities{Vantle::UIComponentTypeInfo::kCapabilityYes,
                                                      Vantle::UIComponentTypeInfo::kCapabilityYes},
        &Vantle::Component::GetContracts, &Vantle::ComponentVisual::GetTypeInfoStatic(), new Builder());
    return s_typeInfo;
}

// Registers the type during static initialisation, so screen files can name it.
static Vantle::UIComponentTypeInfo& s_focusTrapTypeRegistration = ComponentFocusTrap::GetTypeInfoStatic();

Vantle::GameCore::GameCoreEntity* ComponentFocusTrap::Builder::Create()
{
    return Vantle::GameCore::Internal::CreateEntity<ComponentFocusTrap>(ComponentFocusTrap::GetTypeInfoStatic());
}

ComponentFocusTrap::ComponentFocusTrap()
{
    SetTypeInfo(&GetTypeInfoStatic());
}

bool ComponentFocusTrap::HoldsInput()
{
    // Read afresh at each touch and not cached, so a change of the property counts from the next
    // touch event.
    return Vantle::GetNamedProperty<bool>(this, ComponentFocusTrapLocal::kHoldsInputProperty);
}

void ComponentFocusTrap::OnTouchDown(_Vector2<float> const& point, bool& handled)
{
    ComponentVisual::OnTouchDown(point, handled);
    // With the property off, the value the base class left in handled stands; it is overwritten
    // only below.
    if (!HoldsInput())
    {
        return;
    }
    RequestFocus();
    handled = true;
}

void ComponentFocusTrap::OnTouchUp(_Vector2<float> const& point, bool& handled)
{
    ComponentVisual::OnTouchUp(point, handled);
    if (!HoldsInput())
    {
        return;
    }
    DropFocus();
    handled = true;
}
