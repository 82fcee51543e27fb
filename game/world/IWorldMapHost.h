#pragma once

#include "core/math/Vector2.h"
#include "core/math/Vector3.h"

/// A touch of the game's touch model as the world map reads it.
struct WorldMapTouch
{
    /// The touch's identity: a finger keeps following the touch of the same id.
    int m_id = -1;
    /// Pixels from the screen centre, y up.
    _Vector2<float> m_position;
    /// The touch has moved from where it went down.
    bool m_moved = false;
    /// Its position on the menu camera's ground plane.
    _Vector3<float> m_worldPosMenu;
};

/// What the world map needs of the state that shows it: the game's touches, the conversions
/// between the UI and the cameras, and whether the internet can be reached. The main menu state
/// implements it; tests give their own.
class IWorldMapHost
{
public:
    virtual ~IWorldMapHost() = default;

    /// The game's touch that is down, if any.
    virtual bool GetDownTouch(WorldMapTouch& touch) const = 0;
    /// Screen pixels (from the centre, y up) to the plane z = 0 of the world the globe is seen in.
    virtual _Vector3<float> ScreenToWorld3D(_Vector2<float> const& screen) const = 0;
    /// Screen pixels to absolute UI coordinates.
    virtual _Vector3<float> ScreenToUIAbsolute(_Vector2<float> const& screen) const = 0;
    /// Absolute UI coordinates through the game camera.
    virtual _Vector3<float> UIAbsoluteToWorld(_Vector3<float> const& ui) const = 0;
    /// Absolute UI coordinates through the menu camera.
    virtual _Vector3<float> UIAbsoluteToWorldMenu(_Vector3<float> const& ui) const = 0;
    /// A point of the menu camera's world to UI coordinates.
    virtual _Vector3<float> WorldMenuToUI(_Vector3<float> const& world) const = 0;
    /// Whether the internet can be reached.
    virtual bool IsInternetReachable() const = 0;
};
