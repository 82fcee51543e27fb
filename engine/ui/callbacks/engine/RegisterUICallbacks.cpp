#include "ui/callbacks/engine/RegisterUICallbacks.h"

#include "ui/callbacks/IUserInterfaceHost.h"
#include "ui/callbacks/engine/EngineCallbacks.h"
#include "ui/callbacks/engine/ManagerCallbacks.h"

namespace Vantle
{

namespace
{

typedef UICallback* (*CallbackFactory)();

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
    {"LoadScreen", &Make<UICallback_LoadScreen>},
    {"HideScreen", nullptr},
    {"TransitionToScreen", nullptr},
    {"RemoveScreen", &Make<UICallback_RemoveScreen>},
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
    {"RefreshFontCache", &Make<UICallback_RefreshFontCache>},
    {"BeginLoadScreen", nullptr},
    {"BeginDisplayScreen", nullptr},
    {"LoadComponentStyleSet", nullptr},
    {"SetCurrentTouchHeatMap", nullptr},
    {"SaveHeatMaps", &Make<UICallback_SaveHeatMaps>},
    {"SetMusicVolume", nullptr},
    {"ClearTextInput", nullptr},
    {"ScrollPages", nullptr},
    {"SetLazyLoaderContent", nullptr},
};

} // namespace

void RegisterUICallbacks()
{
    QuoinUI::IUserInterfaceHost* host = QuoinUI::GetUserInterfaceHost();
    if (host == nullptr)
        return;
    for (CallbackRow const& row : kCallbackTable)
    {
        if (row.m_create != nullptr)
            host->AddUICallback(row.m_create());
    }
}

} // namespace Vantle
