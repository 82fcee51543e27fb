#include "ui/callbacks/engine/RegisterUICallbacks.h"

#include "ui/callbacks/IUserInterfaceHost.h"
#include "ui/callbacks/engine/AnimationCallbacks.h"
#include "ui/callbacks/engine/ComponentCallbacks.h"
#include "ui/callbacks/engine/EngineCallbacks.h"
#include "ui/callbacks/engine/ManagerCallbacks.h"
#include "ui/callbacks/engine/MessageCallbacks.h"
#include "ui/callbacks/engine/SoundCallbacks.h"

#include <cstring>
#include <utility>
#include <vector>

namespace Vantle
{

namespace
{

typedef UICallbackFactory CallbackFactory;

template <typename T>
UICallback* Make()
{
    return new T();
}

/// The nine names of "SetProperty" share one class.
template <char const* Name>
UICallback* MakeSetProperty()
{
    return new UICallback_SetProperty(Name);
}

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
    {"PlayAnimation", &Make<UICallback_PlayAnimation>},
    {"PlayAnimationDelayed", &Make<UICallback_PlayAnimationDelayed>},
    {"PlayAnimationLoop", &Make<UICallback_PlayAnimationLoop>},
    {"StopAnimation", &Make<UICallback_StopAnimation>},
    {"DisplayScreen", nullptr},
    {"LoadScreen", &Make<UICallback_LoadScreen>},
    {"HideScreen", nullptr},
    {"TransitionToScreen", nullptr},
    {"RemoveScreen", &Make<UICallback_RemoveScreen>},
    {"IsAnimFinished", &Make<UICallback_IsAnimFinished>},
    {"SendMessage", &Make<UICallback_SendMessage>},
    {"PlaySound", &Make<UICallback_PlaySound>},
    {"PlaySoundCue", &Make<UICallback_PlaySoundCue>},
    {"StopSound", &Make<UICallback_StopSound>},
    {"PlayMusic", &Make<UICallback_PlayMusic>},
    {"PlayModifier", nullptr},
    {"StopModifier", nullptr},
    {"InvalidateLayout", &Make<UICallback_InvalidateLayout>},
    {"InvokeTrigger", nullptr},
    {"InvokeCodeTrigger", nullptr},
    {"ResetComponent", &Make<UICallback_ResetComponent>},
    {"ActivateConsole", &Make<UICallback_ActivateConsole>},
    {"ProfilerStart", &Make<UICallback_ProfilerStart>},
    {"DisableComponent", &Make<UICallback_DisableComponent>},
    {"EnableComponent", &Make<UICallback_EnableComponent>},
    {"SwapEnableComponents", &Make<UICallback_SwapEnableComponents>},
    {"StopAllAnimations", &Make<UICallback_StopAllAnimations>},
    {"SetCurrentState", &Make<UICallback_SetCurrentState>},
    {"SetDisplayLanguageIETF", &Make<UICallback_SetDisplayLanguageIETF>},
    {"SetDisplayLanguageViaDatasource", &Make<UICallback_SetDisplayLanguageViaDatasource>},
    {"RefreshFontCache", &Make<UICallback_RefreshFontCache>},
    {"BeginLoadScreen", nullptr},
    {"BeginDisplayScreen", nullptr},
    {"LoadComponentStyleSet", &Make<UICallback_LoadComponentStyleSet>},
    {"SetCurrentTouchHeatMap", &Make<UICallback_SetCurrentTouchHeatMap>},
    {"SaveHeatMaps", &Make<UICallback_SaveHeatMaps>},
    {"SetMusicVolume", &Make<UICallback_SetMusicVolume>},
    {"ClearTextInput", nullptr},
    {"ScrollPages", nullptr},
    {"SetLazyLoaderContent", nullptr},
};

/// Factories that areas above this one registered for rows of the table, by row name.
std::vector<std::pair<char const*, CallbackFactory>>& RegisteredFactories()
{
    static std::vector<std::pair<char const*, CallbackFactory>> s_factories;
    return s_factories;
}

CallbackFactory FactoryFor(CallbackRow const& row)
{
    if (row.m_create != nullptr)
        return row.m_create;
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
    if (name != nullptr && factory != nullptr)
        RegisteredFactories().emplace_back(name, factory);
}

void RegisterUICallbacks()
{
    QuoinUI::IUserInterfaceHost* host = QuoinUI::GetUserInterfaceHost();
    if (host == nullptr)
        return;
    for (CallbackRow const& row : kCallbackTable)
    {
        if (CallbackFactory create = FactoryFor(row))
            host->AddUICallback(create());
    }
}

} // namespace Vantle
