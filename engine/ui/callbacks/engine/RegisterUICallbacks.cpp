#include "ui/callbacks/engine/RegisterUICallbacks.h"

#include "ui/callbacks/IUserInterfaceHost.h"
#include "ui/callbacks/engine/EngineCallbacks.h"

#include <map>
#include <string>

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

struct CallbackRow
{
    char const* m_name;
    /// Null while the callback's class is not part of the engine yet: the row keeps its place.
    CallbackFactory m_create;
};

// The engine callback table in registration order. Since the first registration of a name wins,
// this order decides which callback a later registration under the same name leaves in force.
CallbackRow const kCallbackTable[] = {
    {"SetProperty", nullptr},
    {"SetProperty_bool", nullptr},
    {"SetProperty_string", nullptr},
    {"SetProperty_vector2", nullptr},
    {"SetProperty_vector3", nullptr},
    {"SetProperty_float", nullptr},
    {"SetProperty_rotation", nullptr},
    {"SetProperty_int", nullptr},
    {"SetProperty_colour", nullptr},
    {"PlayAnimation", nullptr},
    {"PlayAnimationDelayed", nullptr},
    {"PlayAnimationLoop", nullptr},
    {"StopAnimation", nullptr},
    {"DisplayScreen", nullptr},
    {"LoadScreen", nullptr},
    {"HideScreen", nullptr},
    {"TransitionToScreen", nullptr},
    {"RemoveScreen", nullptr},
    {"IsAnimFinished", nullptr},
    {"SendMessage", nullptr},
    {"PlaySound", nullptr},
    {"PlaySoundCue", nullptr},
    {"StopSound", nullptr},
    {"PlayMusic", nullptr},
    {"PlayModifier", nullptr},
    {"StopModifier", nullptr},
    {"InvalidateLayout", nullptr},
    {"InvokeTrigger", nullptr},
    {"InvokeCodeTrigger", nullptr},
    {"ResetComponent", nullptr},
    {"ActivateConsole", nullptr},
    {"ProfilerStart", &Make<UICallback_ProfilerStart>},
    {"DisableComponent", nullptr},
    {"EnableComponent", &Make<UICallback_EnableComponent>},
    {"SwapEnableComponents", nullptr},
    {"StopAllAnimations", nullptr},
    {"SetCurrentState", &Make<UICallback_SetCurrentState>},
    {"SetDisplayLanguageIETF", nullptr},
    {"SetDisplayLanguageViaDatasource", nullptr},
    {"RefreshFontCache", nullptr},
    {"BeginLoadScreen", nullptr},
    {"BeginDisplayScreen", nullptr},
    {"LoadComponentStyleSet", nullptr},
    {"SetCurrentTouchHeatMap", nullptr},
    {"SaveHeatMaps", nullptr},
    {"SetMusicVolume", nullptr},
    {"ClearTextInput", nullptr},
    {"ScrollPages", nullptr},
    {"SetLazyLoaderContent", nullptr},
};

/// The factories areas above the table registered, by row name.
std::map<std::string, CallbackFactory>& RegisteredFactories()
{
    static std::map<std::string, CallbackFactory> s_factories;
    return s_factories;
}

} // namespace

void RegisterEngineCallbackFactory(char const* name, UICallbackFactory factory)
{
    if (name != nullptr && factory != nullptr)
        RegisteredFactories()[name] = factory;
}

void RegisterUICallbacks()
{
    QuoinUI::IUserInterfaceHost* host = QuoinUI::GetUserInterfaceHost();
    if (host == nullptr)
        return;
    for (CallbackRow const& row : kCallbackTable)
    {
        CallbackFactory create = row.m_create;
        if (create == nullptr)
        {
            auto found = RegisteredFactories().find(row.m_name);
            create = found != RegisteredFactories().end() ? found->second : nullptr;
        }
        if (create != nullptr)
            host->AddUICallback(create());
    }
}

} // namespace Vantle
