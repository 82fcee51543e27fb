#pragma once

#include "core/text/AsciiString.h"

namespace Vantle
{
namespace QuoinUI
{

/// What the engine's screen and heat-map callbacks ask of the UI manager above them. The manager
/// installs its answer when it initialises and removes it when it goes.
class IEngineCallbackHost
{
public:
    virtual ~IEngineCallbackHost() = default;

    /// Loads the screen synchronously and leaves it disabled.
    virtual void LoadScreen(AsciiString const& name) = 0;
    /// Removes the screen at the end of the update, without its out-transition.
    virtual void RemoveScreenDelayed(AsciiString const& name) = 0;
    /// Saves every heat map to the configured save path.
    virtual bool SaveAllHeatMaps() = 0;
    /// Makes the loaded heat map of that name the recording one; no map for an unknown or empty
    /// name. False when the name is neither blank nor a loaded map's.
    virtual bool SetCurrentHeatMap(AsciiString const& name) = 0;
    /// Loads the style set at the path during the manager's next update, over the root styles.
    virtual void RequestLoadComponentStyleSet(char const* path) = 0;
    /// Shows the UI debugger console screen.
    virtual void DisplayUIDebuggerScreen() = 0;
};

/// The installed host, or null.
IEngineCallbackHost* GetEngineCallbackHost();
void SetEngineCallbackHost(IEngineCallbackHost* host);

} // namespace QuoinUI
} // namespace Vantle
