#pragma once

#include "core/math/Vector2.h"
#include "core/math/Vector3.h"

class GameCamera;

/// Conversions between the four spaces the game mixes: screen (pixels from the screen centre, y
/// up), UI (workspace units from the top left, y down), absolute UI (screen pixels from the top
/// left, y down) and world (the ground plane through a camera). Each takes the sizes it reads:
/// S the game's screen size, K the UI workspace size, P the UI manager's screen size.
namespace GameCoordinates
{
/// Scales by the workspace size cut to whole units.
_Vector3<float> ScreenToUI(_Vector2<float> const& screen, _Vector2<float> const& screenSize,
                           _Vector2<float> const& workspaceSize);
_Vector3<float> ScreenToUIAbsolute(_Vector2<float> const& screen, _Vector2<float> const& screenSize);
/// Divides by the workspace size as it is, fractions included.
_Vector2<float> UIToScreen(_Vector3<float> const& ui, _Vector2<float> const& screenSize,
                           _Vector2<float> const& workspaceSize);
_Vector2<float> UIAbsoluteToScreen(_Vector3<float> const& ui, _Vector2<float> const& screenSize,
                                   _Vector2<float> const& uiScreenSize);
_Vector3<float> WorldToUI(GameCamera const& camera, _Vector3<float> const& world, _Vector2<float> const& screenSize,
                          _Vector2<float> const& workspaceSize);
_Vector3<float> UIToWorld(GameCamera const& camera, _Vector3<float> const& ui, _Vector2<float> const& screenSize,
                          _Vector2<float> const& workspaceSize);
_Vector3<float> UIAbsoluteToWorld(GameCamera const& camera, _Vector3<float> const& ui,
                                  _Vector2<float> const& screenSize, _Vector2<float> const& uiScreenSize);
} // namespace GameCoordinates
