/*
 * Holds the city's shared scale, the unit vectors of the four directions and the table that ties
 * direction sets to their names. Two numberings meet here: the vectors take a direction index, the
 * enumerators are bit masks, so east is index 1 but mask 2.
 */
#include "MapDirection.h"

#include "game/base/GamePropertyDeclare.h"
#include "properties/GamePropertyEnum.h"

// The `extern` declaration in the header gives this constant external linkage; without that
// include a namespace-scope const would stay private to this source file.
float const MAP_SCALE = 1.8f;

// The order must follow the mask bits. Opposite directions lie two apart: index 1 is (1, 0), index
// 3 is (-1, 0).
_Vector2<float> MAP_DIRECTION_VECTORS[kMapDirectionCount] = {
    _Vector2<float>(0.0f, 1.0f), _Vector2<float>(1.0f, 0.0f), _Vector2<float>(0.0f, -1.0f), _Vector2<float>(-1.0f, 0.0f)};

namespace MapDirection
{
EnumDefinition VantlePropertyEnumBuild(MapDirection*)
{
    // The editor offers the names in this order, and the property's zero value is the first.
    return MakeEnumDefinition({{MAP_DIRECTION_NORTH, "MAP_DIRECTION_NORTH"},
                               {MAP_DIRECTION_EAST, "MAP_DIRECTION_EAST"},
                               {MAP_DIRECTION_SOUTH, "MAP_DIRECTION_SOUTH"},
                               {MAP_DIRECTION_WEST, "MAP_DIRECTION_WEST"},
                               {MAP_DIRECTION_NORTH_EAST, "MAP_DIRECTION_NORTH_EAST"},
                               {MAP_DIRECTION_NORTH_SOUTH, "MAP_DIRECTION_NORTH_SOUTH"},
                               {MAP_DIRECTION_NORTH_WEST, "MAP_DIRECTION_NORTH_WEST"},
                               {MAP_DIRECTION_EAST_SOUTH, "MAP_DIRECTION_EAST_SOUTH"},
                               {MAP_DIRECTION_EAST_WEST, "MAP_DIRECTION_EAST_WEST"},
                               {MAP_DIRECTION_SOUTH_WEST, "MAP_DIRECTION_SOUTH_WEST"},
                               {MAP_DIRECTION_NORTH_EAST_SOUTH, "MAP_DIRECTION_NORTH_EAST_SOUTH"},
                               {MAP_DIRECTION_EAST_SOUTH_WEST, "MAP_DIRECTION_EAST_SOUTH_WEST"},
                               {MAP_DIRECTION_SOUTH_WEST_NORTH, "MAP_DIRECTION_SOUTH_WEST_NORTH"},
                               {MAP_DIRECTION_WEST_NORTH_EAST, "MAP_DIRECTION_WEST_NORTH_EAST"},
                               {MAP_DIRECTION_ALL, "MAP_DIRECTION_ALL"}});
}

VANTLE_REGISTER_PROPERTY_ENUM(MapDirection)
} // namespace MapDirection
