#pragma once

#include "core/text/AsciiString.h"

namespace Vantle
{
class Component;
} // namespace Vantle

/// What the main menu's screen callbacks ask of the main menu state: the main state implements
/// it, and the callbacks reach it while "main" runs; tests give their own.
class IMainStateCallbacks
{
public:
    virtual ~IMainStateCallbacks() = default;

    /// The main state's own screen; null before it is loaded.
    virtual Vantle::Component* GetMainScreen() = 0;
    /// Builds the mini map of a capital at a threat level; `animate` plays the step to it.
    virtual void SetUpMiniMap(int capital, int threatLevel, bool animate) = 0;
    /// Chooses (or clears) the capital the globe points at.
    virtual void WorldMapSetCapital(bool select) = 0;
    virtual void WorldMapReturnToPrevCapital() = 0;
    virtual void WorldMapSequence(Vantle::AsciiString const& name) = 0;
    /// The draw layer the globe is rendered at.
    virtual void SetWorldLayer(int layer) = 0;
    virtual void SetUpLeaderboardInfo() = 0;
    virtual void SetUpPrestigeUI() = 0;
    virtual void QNUIUpdateTokens() = 0;
};
