#pragma once

#include "ui/callbacks/UICallbackDelegate.h"

namespace Vantle
{

/// Loads a screen and leaves it hidden: LoadScreen(screenName).
class UICallback_LoadScreen
    : public UICallbackDelegate<UIMessageResponse::UIMessageResponse(Component*, AsciiString const&)>
{
public:
    UICallback_LoadScreen();
    static UIMessageResponse::UIMessageResponse Run(Component* caller, AsciiString const& screenName);
};

/// Removes a screen at the end of the update, without a transition: RemoveScreen(screenName);
/// "this" names the caller's own screen.
class UICallback_RemoveScreen
    : public UICallbackDelegate<UIMessageResponse::UIMessageResponse(Component*, AsciiString const&)>
{
public:
    /// The name that stands for the calling component's screen (compared with case).
    static char const* const kThisScreenName;

    UICallback_RemoveScreen();
    static UIMessageResponse::UIMessageResponse Run(Component* caller, AsciiString const& screenName);
};

/// Renders every glyph again: RefreshFontCache().
class UICallback_RefreshFontCache : public UICallbackDelegate<UIMessageResponse::UIMessageResponse(Component*)>
{
public:
    UICallback_RefreshFontCache();
    static UIMessageResponse::UIMessageResponse Run(Component* caller);
};

/// Saves the touch heat maps to the configured file: SaveHeatMaps().
class UICallback_SaveHeatMaps : public UICallbackDelegate<UIMessageResponse::UIMessageResponse(Component*)>
{
public:
    UICallback_SaveHeatMaps();
    static UIMessageResponse::UIMessageResponse Run(Component* caller);
};

/// Loads a style set over the root styles at the UI manager's next update:
/// LoadComponentStyleSet(qssFilePath).
class UICallback_LoadComponentStyleSet
    : public UICallbackDelegate<UIMessageResponse::UIMessageResponse(Component*, AsciiString const&)>
{
public:
    UICallback_LoadComponentStyleSet();
    static UIMessageResponse::UIMessageResponse Run(Component* caller, AsciiString const& qssFilePath);
};

/// Picks the heat map that records touches: SetCurrentTouchHeatMap(heatMapName); a name that
/// matches no loaded map, the empty one included, stops recording.
class UICallback_SetCurrentTouchHeatMap
    : public UICallbackDelegate<UIMessageResponse::UIMessageResponse(Component*, AsciiString const&)>
{
public:
    UICallback_SetCurrentTouchHeatMap();
    static UIMessageResponse::UIMessageResponse Run(Component* caller, AsciiString const& heatMapName);
};

/// Shows the UI debugger console screen: ActivateConsole().
class UICallback_ActivateConsole : public UICallbackDelegate<UIMessageResponse::UIMessageResponse(Component*)>
{
public:
    UICallback_ActivateConsole();
    static UIMessageResponse::UIMessageResponse Run(Component* caller);
};

} // namespace Vantle
