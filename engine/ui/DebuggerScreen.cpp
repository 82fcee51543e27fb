/*
 * Hosts the debugger console on a screen of its own. Binding the screen turns UI debugging on and
 * finds or creates the console component, which m_debugger then points to until the screen is
 * unbound. Each Update picks the draw layer again from the debug settings or, without them, from
 * the UI statistics. The console's type is looked up by name in the builder registry, and both the
 * search for an existing console and the check of a new one rely on it.
 */
#include "ui/DebuggerScreen.h"

#include "definitions/ComponentBuilderManager.h"
#include "definitions/UIComponentTypeInfo.h"
#include "definitions/properties/LoadedProperty.h"
#include "definitions/properties/LoadedPropertyMap.h"
#include "ui/UserInterfaceManager.h"
#include "ui/components/Component.h"
#include "ui/debug/QuoinUIStatistics.h"
#include "ui/definitions/ComponentInstantiationDefinition.h"
#include "ui/widgets/ComponentScreen.h"

namespace Vantle
{
namespace QuoinUI
{

namespace
{
namespace DebuggerScreenLocal
{
const float kDebuggerWidth = 300.0f;
const float kDebuggerHeight = 300.0f;
/// The same sizes and switches in their text forms, for the loaded values.
const char* const kDebuggerSizeText = "300";
const char* const kFalseText = "false";

template <typename T>
void SetLive(Component* component, char const* name, T const& value)
{
    // The static_cast is valid only because the type ids were compared first. T comes from the
    // argument, so 300.0f reaches a float property only; a missing property or one of another type
    // is left as it is.
    UIPropertyMapEntryGeneric* entry = component->GetPropertyPtr(AsciiString(name));
    if (entry != nullptr && entry->GetType() == UIPropertyType::GetPropertyTypeId<T>())
        static_cast<UIPropertyMapEntry<T>*>(entry)->SetValue(value);
}

/// Sets the SKU's value of a loaded property, making the property when it is missing.
template <typename T>
void SetLoaded(LoadedPropertyMap& properties, SkuDefinition* sku, char const* name, char const* text)
{
    // A property made here is looked up again below, so new and existing ones take the same path.
    if (properties.GetProperty(AsciiString(name)) == nullptr)
        properties.SetProperty(new LoadedProperty<T>(typename LoadedProperty<T>::Name(AsciiString(name))));
    properties.GetProperty(AsciiString(name))->SetSkuValueFromString(sku, text);
}

/// The console's type record, from the registry: the console's class sits above the UI manager.
UIComponentTypeInfo* DebuggerType()
{
    GameCore::Entities::IEntityBuilder* builder =
        ComponentBuilderManager::GetInstance().GetBuilder(AsciiString(DebuggerScreen::kDebuggerTypeName));
    return builder != nullptr ? builder->GetTypeInfo() : nullptr;
}

bool IsDebugger(Component const* component)
{
    // False for a null component and also while no builder is registered for the type, so callers
    // need no checks of their own.
    UIComponentTypeInfo* type = DebuggerType();
    return component != nullptr && type != nullptr && component->IsInstanceOf(*type);
}
} // namespace DebuggerScreenLocal
} // namespace

char const* const DebuggerScreen::kScreenName = "uidebugger";
char const* const DebuggerScreen::kDebuggerComponentId = "uidebuggerComponent";
char const* const DebuggerScreen::kDebuggerTypeName = "ComponentDebugger";

DebuggerScreen::DebuggerScreen() : UIScreen(AsciiString(kScreenName), nullptr), m_debugger(nullptr)
{
}

void DebuggerScreen::OnScreenPtrBound()
{
    UserInterfaceManager::UIDebug::s_enabled = true;
    CreateInternals();
}

void DebuggerScreen::OnScreenPtrUnbound()
{
    m_debugger = nullptr;
}

void DebuggerScreen::CreateInternals()
{
    using namespace DebuggerScreenLocal;
    ComponentScreen* screen = GetScreenPtr();
    if (screen == nullptr || !UserInterfaceManager::IsInstanceValid())
        return;
    // Binding again reuses the console already on the screen, with its size and switches
    // untouched.
    Component* existing = screen->GetComponent(AsciiString(kDebuggerComponentId));
    if (IsDebugger(existing))
    {
        m_debugger = existing;
        return;
    }
    // A child of that id but of another type stays; the console goes beside it.
    Component* created = UserInterfaceManager::GetInstance()->CreateComponent(screen, AsciiString(kDebuggerTypeName),
                                                                             AsciiString(kDebuggerComponentId));
    // Also catches a failed creation that returned null; m_debugger is then not changed.
    if (!IsDebugger(created))
        return;
    SetLive(created, "width", kDebuggerWidth);
    SetLive(created, "height", kDebuggerHeight);
    SetLive(created, "allowStretchX", false);
    SetLive(created, "allowStretchY", false);
    // The live values set above are repeated in the loaded data, here as text and for the primary
    // SKU, so that both agree.
    if (ComponentInstantiationDefinition* loaded = created->GetLoadedData())
    {
        SkuDefinition* sku = UserInterfaceManager::GetInstance()->GetPrimarySkuDefinition();
        LoadedPropertyMap& properties = loaded->GetLoadedProperties();
        SetLoaded<float>(properties, sku, "width", kDebuggerSizeText);
        SetLoaded<float>(properties, sku, "height", kDebuggerSizeText);
        SetLoaded<bool>(properties, sku, "allowStretchX", kFalseText);
        SetLoaded<bool>(properties, sku, "allowStretchY", kFalseText);
    }
    m_debugger = created;
}

void DebuggerScreen::Update(float)
{
    ComponentScreen* screen = GetScreenPtr();
    if (screen == nullptr || !UserInterfaceManager::IsInstanceValid())
        return;
    // A layer number wins over a layer name, and 0 counts as a number: with 0 and a name both set,
    // the screen goes to layer 0. Only a negative number lets the name be considered.
    if (UserInterfaceManager::UIDebug::s_layerNumber >= 0)
    {
        screen->SetDrawLayer(UserInterfaceManager::UIDebug::s_layerNumber);
        return;
    }
    if (!UserInterfaceManager::UIDebug::s_layerName.IsEmpty())
    {
        DebuggerScreenLocal::SetLive(screen, "layerName", UserInterfaceManager::UIDebug::s_layerName);
        return;
    }
    // With neither setting given, the screen follows the highest draw layer in the statistics,
    // read anew on each update.
    screen->SetDrawLayer(UserInterfaceManager::GetInstance()->GetStatistics().GetHighestDrawLayer());
}

} // namespace QuoinUI
} // namespace Vantle
