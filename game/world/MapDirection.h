#pragma once

#include "core/math/Vector2.h"
#include "properties/EnumDefinition.h"

/// How much larger than their art the city's sections, buildings and default waypoints are.
extern float const MAP_SCALE;

namespace MapDirection
{
/// A set of section edges: bit i is the edge of direction index i (0 north, 1 east, 2 south,
/// 3 west). Files name it by the enumerator; there is no name for the empty set.
enum MapDirection : int
{
    MAP_DIRECTION_NORTH = 1,
    MAP_DIRECTION_EAST = 2,
    MAP_DIRECTION_SOUTH = 4,
    MAP_DIRECTION_WEST = 8,
    MAP_DIRECTION_NORTH_EAST = 3,
    MAP_DIRECTION_NORTH_SOUTH = 5,
    MAP_DIRECTION_NORTH_WEST = 9,
    MAP_DIRECTION_EAST_SOUTH = 6,
    MAP_DIRECTION_EAST_WEST = 10,
    MAP_DIRECTION_SOUTH_WEST = 12,
    MAP_DIRECTION_NORTH_EAST_SOUTH = 7,
    MAP_DIRECTION_EAST_SOUTH_WEST = 14,
    MAP_DIRECTION_SOUTH_WEST_NORTH = 13,
    MAP_DIRECTION_WEST_NORTH_EAST = 11,
    MAP_DIRECTION_ALL = 15,
};

inline char const* VantlePropertyEnumName(MapDirection*)
{
    return "MapDirection";
}
EnumDefinition VantlePropertyEnumBuild(MapDirection*);
} // namespace MapDirection

/// The number of direction indices, and the index a section holds while its entry edge is unset.
static constexpr int kMapDirectionCount = 4;

/// The unit vector of each direction index: north (0, 1), east (1, 0), south (0, -1), west (-1, 0).
extern _Vector2<float> MAP_DIRECTION_VECTORS[kMapDirectionCount];
