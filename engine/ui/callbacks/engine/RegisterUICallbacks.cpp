/*
 * Creates the engine's UI callbacks from a fixed table of names and factory functions and hands
 * them to the user interface host in table order. A row either carries its own factory or holds
 * null, and then a factory registered at run time under the row's name is looked up. Those
 * registrations collect in one shared list, so they have to be made before RegisterUICallbacks
 * walks the table. A row for which neither source yields a factory is skipped without a message.
 */
#include "ui/callbacks/engine/RegisterUICallbacks.h"

#include "ui/callbacks/IUserInterfaceHost.h"
#include "ui/callbacks/engine/AnimationCallbacks.h"
#include "ui/callbacks/engine/ComponentCallbacks.h"
#include "ui/callbacks/engine/EngineCallbacks.h"
#include "ui/callbacks/engine/ManagerCallbacks.h"
#include "ui/callbacks/engine/MessageCallbacks.h"
#include "ui/callbacks/engine/SoundCallbacks.h"

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace Vantle
{

namespace
{

typedef UICallbackFactory CallbackFactory;

/// The nine names of "SetProperty" share one class.
template <char const* Name>
UICallback* MakeSetProperty()
{
    // UICallbackFactory takes no arguments, so the name is baked in as a template argument:
    // MakeSetProperty<kSetPropertyInt> is a function of its own that passes "SetProperty_int" to
    // the constructor.
    return new UICallback_SetProperty(Name);
}

// A string literal cannot be a template argument, but an array with static storage can. The
// callback gets its name from these arrays and not from the m_name of its table row, so the two
// spellings have to be changed together.
char const kSetProperty[] = "SetProperty";
char const kSetPropertyBool[] = "SetProperty_bool";
char const kSetPropertyString[] = "SetProperty_string";
char const kSetPropertyVector2[] = "SetProperty_vector2";
char const kSetPropertyVector3[] = "SetProperty_vector3";
char const kSetPropertyFloat[] = "SetProperty_float";
char const kSetPropertyRotation[] = "SetProperty_rotation";
char const kSetPropertyInt[] = "SetProperty_int";
char const kSetPropertyColour[] = "SetProperty_colour";

struct CallbackRow
{
    // Read only when m_create is null, to match a registered factory. In a filled row the text has
    // no effect on the callback that is made.
    char const* m_name;
    /// Null while the callback's class is not part of the engine yet: the row keeps its place.
    CallbackFactory m_create;
};

// The engine callback table in registration order. Since the first registration of a name wins,
// this order decides which callback a later registration under the same name leaves in force.
CallbackRow const kCallbackTable[] = {
    {"SetProperty", &MakeSetProperty<kSetProperty>},
    {"SetProperty_bool", &MakeSetProperty<kSetPropertyBool>},
    {"SetProperty_string", &MakeSetProperty<kSetPropertyString>},
    {"SetProperty_vector2", &MakeSetProperty<kSetPropertyVector2>},
    {"SetProperty_vector3", &MakeSetProperty<kSetPropertyVector3>},
    {"SetProperty_float", &MakeSetProperty<kSetPropertyFloat>},
    {"SetProperty_rotation", &MakeSetProperty<kSetPropertyRotation>},
    {"SetProperty_int", &MakeSetProperty<kSetPropertyInt>},
    {"SetProperty_colour", &MakeSetProperty<kSetPropertyColour>},
    {"PlayAnimation", &MakeUICallback<UICallback_PlayAnimation>},
    {"PlayAnimationDelayed", &MakeUICallback<UICallback_PlayAnimationDelayed>},
    {"PlayAnimationLoop", &MakeUICallback<UICallback_PlayAnimationLoop>},
    {"StopAnimation", &MakeUICallback<UICallback_StopAnimation>},
    {"DisplayScreen", nullptr},
    {"LoadScreen", &MakeUICallback<UICallback_LoadScreen>},
    {"HideScreen", nullptr},
    {"TransitionToScreen", nullptr},
    {"RemoveScreen", &MakeUICallback<UICallback_RemoveScreen>},
    {"IsAnimFinished", &MakeUICallback<UICallback_IsAnimFinished>},
    {"SendMessage", &MakeUICallback<UICallback_SendMessage>},
    {"PlaySound", &MakeUICallback<UICallback_PlaySound>},
    {"PlaySoundCue", &MakeUICallback<UICallback_PlaySoundCue>},
    {"StopSound", &MakeUICallback<UICallback_StopSound>},
    {"PlayMusic", &MakeUICallback<UICallback_PlayMusic>},
    {"PlayModifier", nullptr},
    {"StopModifier", nullptr},
    {"InvalidateLayout", &MakeUICallback<UICallback_InvalidateLayout>},
    {"InvokeTrigger", nullptr},
    {"InvokeCodeTrigger", nullptr},
    {"ResetComponent", &MakeUICallback<UICallback_ResetComponent>},
    {"ActivateConsole", &MakeUICallback<UICallback_ActivateConsole>},
    {"ProfilerStart", &MakeUICallback<UICallback_ProfilerStart>},
    {"DisableComponent", &MakeUICallback<UICallback_DisableComponent>},
    {"EnableComponent", &MakeUICallback<UICallback_EnableComponent>},
    {"SwapEnableComponents", &MakeUICallback<UICallback_SwapEnableComponents>},
    {"StopAllAnimations", &MakeUICallback<UICallback_StopAllAnimations>},
    {"SetCurrentState", &MakeUICallback<UICallback_SetCurrentState>},
    {"SetDisplayLanguageIETF", &MakeUICallback<UICallback_SetDisplayLanguageIETF>},
    {"SetDisplayLanguageViaDatasource", &MakeUICallback<UICallback_SetDisplayLanguageViaDatasource>},
    {"RefreshFontCache", &MakeUICallback<UICallback_RefreshFontCache>},
    {"BeginLoadScreen", nullptr},
    {"BeginDisplayScreen", nullptr},
    {"LoadComponentStyleSet", &MakeUICallback<UICallback_LoadComponentStyleSet>},
    {"SetCurrentTouchHeatMap", &MakeUICallback<UICallback_SetCurrentTouchHeatMap>},
    {"SaveHeatMaps", &MakeUICallback<UICallback_SaveHeatMaps>},
    {"SetMusicVolume", &MakeUICallback<UICallback_SetMusicVolume>},
    {"ClearTextInput", nullptr},
    {"ScrollPages", nullptr},
    {"SetLazyLoaderContent", nullptr},
};

/// Factories that areas above this one registered for rows of the table, by row name.
std::vector<std::pair<char const*, CallbackFactory>>& RegisteredFactories()
{
    // Built on first use, so registration objects in other source files can append during static
    // initialisation in whatever order those files come. The names are kept as bare pointers, so
    // the text must still exist when the table is walked; string literals do.
    static std::vector<std::pair<char const*, CallbackFactory>> s_factories;
    return s_factories;
}

CallbackFactory FactoryFor(CallbackRow const& row)
{
    // The table's own factory wins. Registering one for "PlaySound" changes nothing, while
    // "DisplayScreen", a null row, takes the registered one.
    if (row.m_create != nullptr)
        return row.m_create;
    // Searched in registration order with an exact comparison, so of two factories under one name
    // the first is used.
    for (auto const& registered : RegisteredFactories())
    {
        if (std::strcmp(registered.first, row.m_name) == 0)
            return registered.second;
    }
    return nullptr;
}

} // namespace

UICallbackFactoryRegistration::UICallbackFactoryRegistration(char const* name, UICallbackFactory factory)
{
    RegisterEngineCallbackFactory(name, factory);
}

void RegisterEngineCallbackFactory(char const* name, UICallbackFactory factory)
{
    // A null name would later reach strcmp in FactoryFor, and a null factory would be found there
    // and hide a usable one registered after it under the same name. A name that no row carries is
    // stored but not asked for.
    if (name != nullptr && factory != nullptr)
        RegisteredFactories().emplace_back(name, factory);
}

void RegisterUICallbacks()
{
    QuoinUI::IUserInterfaceHost* host = QuoinUI::GetUserInterfaceHost();
    // No factory has run at this point, so without a host no callback object is left behind.
    if (host == nullptr)
        return;
    for (CallbackRow const& row : kCallbackTable)
    {
        // The new object goes straight into a unique_ptr, so it has an owner from the moment it
        // exists.
        if (CallbackFactory create = FactoryFor(row))
            QuoinUI::AddUICallbackOrDelete(host, std::unique_ptr<UICallback>(create()));
    }
}

} // namespace Vantle
