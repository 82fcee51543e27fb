#pragma once

#include "game/world/WayPointInstance.h"

/// A waypoint of the armoury's demo and the credits scene: no map section, only a position.
class WayPointInstanceDemo : public WayPointInstance
{
public:
    void Init(_Vector2<float> const& position) { SetPosition(position); }
};
