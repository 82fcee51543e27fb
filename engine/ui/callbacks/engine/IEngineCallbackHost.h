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
};

/// The installed host, or null.
IEngineCallbackHost* GetEngineCallbackHost();
void SetEngineCallbackHost(IEngineCallbackHost* host);

} // namespace QuoinUI
} // namespace Vantle
