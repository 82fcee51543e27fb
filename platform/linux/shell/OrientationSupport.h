#pragma once

#include "core/device/Orientation.h"

namespace Vantle
{

/// Platform interface orientations, numbered as the platform numbers them.
enum InterfaceOrientation : int
{
    INTERFACEORIENTATION_PORTRAIT = 1,
    INTERFACEORIENTATION_PORTRAIT_UPSIDE_DOWN = 2,
    INTERFACEORIENTATION_LANDSCAPE_RIGHT = 3,
    INTERFACEORIENTATION_LANDSCAPE_LEFT = 4,
};

/// The engine orientation of a platform interface orientation (anything unknown is landscape left).
Orientation EngineOrientationOf(int interfaceOrientation);
/// The platform's orientation-mask bit of an engine orientation.
unsigned int OrientationMaskBitOf(Orientation orientation);

/// Asks the orientation listeners whether the orientation is allowed (true unless one refuses).
bool IsOrientationSupported(Orientation orientation);
/// True when any of the four orientations is allowed (asked in the order 2, 3, 0, 1).
bool AreAnyOrientationsSupported();
/// The mask of allowed orientations; with no listener both landscapes (24).
unsigned int GetSupportedOrientations();
/// Raises "orientation will change" with the engine forms of both orientations.
void SendOrientationWillChange(int newInterfaceOrientation, int currentInterfaceOrientation, double duration);
/// Raises "orientation did change" with the engine forms of both orientations.
void SendOrientationDidChange(int currentInterfaceOrientation, int previousInterfaceOrientation);

} // namespace Vantle
