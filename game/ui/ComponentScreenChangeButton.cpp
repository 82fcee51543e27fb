/*
 * Supplies a button type that asks the game host for a state change when it is pressed.
 * GetTypeInfoStatic describes the type and owns the Builder whose Create makes instances from that
 * description. The constructor registers the "screen" property and listens to the button's own
 * press event; ButtonPressed later reads the property and passes its value to the host.
 */
#include "ComponentScreenChangeButton.h"

#include "GameFlowUICallbacks.h"

#include "gamecore/EntityRegistry.h"
#include "ui/components/NamedProperty.h"

namespace
{
namespace ComponentScreenChangeButtonLocal
{
const u32 kCategoryBits = 1;
const char* const kScreenProperty = "screen";
} // namespace ComponentScreenChangeButtonLocal
} // namespace

Vantle::UIComponentTypeInfo& ComponentScreenChangeButton::GetTypeInfoStatic()
{
    // A function-local static is built on the first call, so the registration below works whatever
    // order static initialisation takes.
    static Vantle::UIComponentTypeInfo s_typeInfo(
        Vantle::AsciiString("ComponentScreenChangeButton"), Vantle::QuoinUI::GenerateCustomTypeId(),
        ComponentScreenChangeButtonLocal::kCategoryBits,
        Vantle::UIComponentTypeInfo::TypeCapabilities{Vantle::UIComponentTypeInfo::kCapabilityYes,
                                                      Vantle::UIComponentTypeInfo::kCapabilityYes},
        &Vantle::Component::GetContracts, &Vantle::ComponentWindow::GetTypeInfoStatic(), new Builder());
    return s_typeInfo;
}

// Registers the type during static initialisation, so screen files can name it.
static Vantle::UIComponentTypeInfo& s_screenChangeButtonTypeRegistration = ComponentScreenChangeButton::GetTypeInfoStatic();

Vantle::GameCore::GameCoreEntity* ComponentScreenChangeButton::Builder::Create()
{
    return Vantle::GameCore::Internal::CreateEntity<ComponentScreenChangeButton>(
        ComponentScreenChangeButton::GetTypeInfoStatic());
}

ComponentScreenChangeButton::ComponentScreenChangeButton()
{
    SetTypeInfo(&GetTypeInfoStatic());
    RegisterProperty(m_screen, ComponentScreenChangeButtonLocal::kScreenProperty, Vantle::AsciiString());
    // The lambda captures this, which holds because the event belongs to the same button.
    GetOnButtonPressedEvent().AddListener(
        [this](Vantle::Component* component, bool& handled) { ButtonPressed(component, handled); });
}

void ComponentScreenChangeButton::ButtonPressed(Vantle::Component* component, bool&)
{
    // Without a reported component, the button's own property is read.
    Vantle::Component* pressed = component != nullptr ? component : this;
    // The UI makes the button from a screen file and hands it nothing: it finds the game's state
    // machine through the game's registration.
    if (IGameHost* host = IGameHost::Get())
    {
        host->ChangeState(Vantle::GetNamedProperty<Vantle::AsciiString>(pressed, ComponentScreenChangeButtonLocal::kScreenProperty));
    }
}
