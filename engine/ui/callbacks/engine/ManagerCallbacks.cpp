/*
 * Forwards script requests about screens, style sets, heat maps and the debugger console to the
 * installed IEngineCallbackHost, so this layer does not depend on the manager behind it. The host
 * is fetched anew for each request and may be null before it is installed or after it is removed;
 * the request is then dropped. Refreshing the font cache goes straight to the font interface
 * instead. Every Run returns Continue, so a script cannot tell from the response whether its
 * request was carried out.
 */
#include "ui/callbacks/engine/ManagerCallbacks.h"

#include "text/fonts/FontInterface.h"
#include "ui/callbacks/engine/IEngineCallbackHost.h"
#include "ui/components/Component.h"

namespace Vantle
{

// Initialised from a literal, so it is ready before any static object's constructor could read it.
char const* const UICallback_RemoveScreen::kThisScreenName = "this";

namespace
{

char const* const kLoadScreenHelp = "@Function: LoadScreen(string screenName)@Description:  Load the specified screen and "
                                    "hide it.\n\n@Param 1: screenName: The screen name. No path, no extension.";
char const* const kRemoveScreenHelp = "@Function: RemoveScreen(string screenName)@Description:  Unload the specified "
                                      "screen. No transition.\n\n@Param 1: screenName: The screen name.";
char const* const kRefreshFontCacheHelp =
    "@Function: RefreshFontCache()@Description:  Clears out all glyphs in the Font Cache.\n\n";
char const* const kSaveHeatMapsHelp = "@Function: SaveHeatMaps()@Description:  Saves currently loaded Touch Heat Maps\n\n";
char const* const kLoadComponentStyleSetHelp =
    "@Function: LoadComponentStyleSet(string qssFilePath)@Description:  Load the specified QuoinUI Style Set (qss) "
    "file\n  Overrides any root styles.\n\n@Param 1: qssFilePath: The path to the .qss file.";
char const* const kSetCurrentTouchHeatMapHelp =
    "@Function: SetCurrentTouchHeatMap(string heatMapName)@Description:  Set the current Touch HeatMap.\n@Param 1: "
    "heatMapName: The name of the desired heat map. Use  to set to none.";
char const* const kActivateConsoleHelp = "@Function: ActivateConsole()@Description:  Activate the UIDebugger screen";
/// A refresh keeps the glyph atlas's size and the font scale.
const float kKeepFontScale = -1.0f;

} // namespace

UICallback_LoadScreen::UICallback_LoadScreen()
    : UICallbackDelegate(AsciiString("LoadScreen"), Target(&UICallback_LoadScreen::Run), AsciiString(kLoadScreenHelp))
{
}

UIMessageResponse::UIMessageResponse UICallback_LoadScreen::Run(Component*, AsciiString const& screenName)
{
    QuoinUI::IEngineCallbackHost* host = QuoinUI::GetEngineCallbackHost();
    // The host loads synchronously, so when this returns a later step of the same script can
    // already refer to the screen.
    if (host != nullptr)
        host->LoadScreen(screenName);
    return UIMessageResponse::Continue;
}

UICallback_RemoveScreen::UICallback_RemoveScreen()
    : UICallbackDelegate(AsciiString("RemoveScreen"), Target(&UICallback_RemoveScreen::Run), AsciiString(kRemoveScreenHelp))
{
}

UIMessageResponse::UIMessageResponse UICallback_RemoveScreen::Run(Component* caller, AsciiString const& screenName)
{
    // A copy, since the name may be replaced below by the id of the caller's screen.
    AsciiString name = screenName;
    // The exact spelling matters: "This" is passed to the host as an ordinary screen name. A
    // screen whose own id is "this" cannot be named from another screen, as the word is taken for
    // the caller's.
    if (name.Equals(AsciiString(kThisScreenName)))
    {
        // A caller outside every screen has no screen to remove.
        Component* screen = caller != nullptr ? caller->GetParentScreen() : nullptr;
        // Returning here keeps the placeholder word from reaching the host as if it were a
        // screen's name.
        if (screen == nullptr)
            return UIMessageResponse::Continue;
        // From here on both forms are alike: a button in a screen with the id "shop" that asks for
        // "this" has the same effect as asking for "shop".
        name = screen->GetId();
    }
    QuoinUI::IEngineCallbackHost* host = QuoinUI::GetEngineCallbackHost();
    // The removal has to be the delayed one: the caller may belong to the screen being removed,
    // and must still exist while its script runs on.
    if (host != nullptr)
        host->RemoveScreenDelayed(name);
    return UIMessageResponse::Continue;
}

UICallback_RefreshFontCache::UICallback_RefreshFontCache()
    : UICallbackDelegate(AsciiString("RefreshFontCache"), Target(&UICallback_RefreshFontCache::Run),
                         AsciiString(kRefreshFontCacheHelp))
{
}

UIMessageResponse::UIMessageResponse UICallback_RefreshFontCache::Run(Component*)
{
    // Both arguments are "keep" markers, so the refresh changes neither atlas size nor scale. The
    // instance is used directly, which means the font interface must exist before a script can
    // make this call.
    FontInterface::GetInstance()->Refresh(FontInterface::kKeepAtlasSize, kKeepFontScale);
    return UIMessageResponse::Continue;
}

UICallback_SaveHeatMaps::UICallback_SaveHeatMaps()
    : UICallbackDelegate(AsciiString("SaveHeatMaps"), Target(&UICallback_SaveHeatMaps::Run), AsciiString(kSaveHeatMapsHelp))
{
}

UIMessageResponse::UIMessageResponse UICallback_SaveHeatMaps::Run(Component*)
{
    QuoinUI::IEngineCallbackHost* host = QuoinUI::GetEngineCallbackHost();
    // The host's result is not passed on: the script continues whether or not the maps were saved.
    if (host != nullptr)
        host->SaveAllHeatMaps();
    return UIMessageResponse::Continue;
}

UICallback_LoadComponentStyleSet::UICallback_LoadComponentStyleSet()
    : UICallbackDelegate(AsciiString("LoadComponentStyleSet"), Target(&UICallback_LoadComponentStyleSet::Run),
                         AsciiString(kLoadComponentStyleSetHelp))
{
}

UIMessageResponse::UIMessageResponse UICallback_LoadComponentStyleSet::Run(Component*, AsciiString const& qssFilePath)
{
    QuoinUI::IEngineCallbackHost* host = QuoinUI::GetEngineCallbackHost();
    // The load happens in a later update, but this pointer is sure to be valid only during the
    // call, so a host has to keep its own copy of the path.
    if (host != nullptr)
        host->RequestLoadComponentStyleSet(qssFilePath._GetPtr());
    return UIMessageResponse::Continue;
}

UICallback_SetCurrentTouchHeatMap::UICallback_SetCurrentTouchHeatMap()
    : UICallbackDelegate(AsciiString("SetCurrentTouchHeatMap"), Target(&UICallback_SetCurrentTouchHeatMap::Run),
                         AsciiString(kSetCurrentTouchHeatMapHelp))
{
}

UIMessageResponse::UIMessageResponse UICallback_SetCurrentTouchHeatMap::Run(Component*, AsciiString const& heatMapName)
{
    // An unknown name only stops recording: the script goes on whatever the manager reports.
    QuoinUI::IEngineCallbackHost* host = QuoinUI::GetEngineCallbackHost();
    if (host != nullptr)
        host->SetCurrentHeatMap(heatMapName);
    return UIMessageResponse::Continue;
}

UICallback_ActivateConsole::UICallback_ActivateConsole()
    : UICallbackDelegate(AsciiString("ActivateConsole"), Target(&UICallback_ActivateConsole::Run),
                         AsciiString(kActivateConsoleHelp))
{
}

UIMessageResponse::UIMessageResponse UICallback_ActivateConsole::Run(Component*)
{
    QuoinUI::IEngineCallbackHost* host = QuoinUI::GetEngineCallbackHost();
    // Without a host no console appears, and the script still goes on.
    if (host != nullptr)
        host->DisplayUIDebuggerScreen();
    return UIMessageResponse::Continue;
}

} // namespace Vantle
