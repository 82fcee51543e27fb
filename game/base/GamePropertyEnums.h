#pragma once

#include "properties/EnumDefinition.h"
#include "renderer/texturedata/TextureInfo.h"

/// The game's draw layers. The table order, which the editor lists, is not the numeric order:
/// the air units draw above the floating segments and the projectiles.
VANTLE_PROPERTY_ENUM(DrawLayer, DRAWLAYER_SHADOWS = 0, DRAWLAYER_GROUND_UNITS = 1, DRAWLAYER_WYRMCRUSHER_SEGMENTS = 2,
                     DRAWLAYER_BUILDINGS = 3, DRAWLAYER_BUILDINGS_DAMAGE = 4, DRAWLAYER_AIR_UNITS = 7,
                     DRAWLAYER_FLOATING_SEGMENTS = 6, DRAWLAYER_PROJECTILES = 5, DRAWLAYER_EFFECTS = 8,
                     DRAWLAYER_UI = 9, DRAWLAYER_OVER_ALL_UI = 10, DRAWLAYER_UI_POPUPS = 11)
/// The world's draw layers, shadows to effects: every layer below the UI's.
constexpr int kWorldLayerCount = DRAWLAYER_UI;

namespace SegmentColour
{
/// The colours and special kinds of a robot segment; property files name them in lower case.
enum Colour : int
{
    red = 0,
    orange = 1,
    yellow = 2,
    green = 3,
    blue = 4,
    purple = 5,
    head = 6,
    tail = 7,
    powerupNuke = 8,
    powerupRapidFire = 9,
    powerupShield = 10,
    RESOURCE = 11,
};

/// Registered as "SegmentColour": the files name the type, not the nested enumeration.
inline char const* VantlePropertyEnumName(Colour*)
{
    return "SegmentColour";
}
EnumDefinition VantlePropertyEnumBuild(Colour*);
} // namespace SegmentColour

namespace SegmentPowerup
{
/// The powerup a robot segment carries; files name it by the enumerator.
enum SegmentPowerup : int
{
    SEGMENTPOWERUP_NONE = 0,
    SEGMENTPOWERUP_SHIELD = 1,
    SEGMENTPOWERUP_RAPIDFIRE = 2,
    SEGMENTPOWERUP_HEAL_GADGET = 3,
    SEGMENTPOWERUP_HEAL = 4,
    SEGMENTPOWERUP_SEGMENT_MAGNET = 5,
    SEGMENTPOWERUP_MINI_SHIELD = 6,
    SEGMENTPOWERUP_INVINCIBLE = 7,
    SEGMENTPOWERUP_BUTTON_NUKE = 8,
    SEGMENTPOWERUP_BUTTON_HEAL = 9,
    SEGMENTPOWERUP_HEAL_DRONE = 10,
    SEGMENTPOWERUP_MONEY_GET = 11,
    SEGMENTPOWERUP_PREMIUM_GET = 12,
};

inline char const* VantlePropertyEnumName(SegmentPowerup*)
{
    return "SegmentPowerup";
}
EnumDefinition VantlePropertyEnumBuild(SegmentPowerup*);
} // namespace SegmentPowerup

namespace SegmentInsertion
{
/// How a dropped segment goes into the robot.
enum SegmentInsertion : int
{
    INSERTION_AUTO = 0,
    INSERTION_UNCLICK = 1,
};

inline char const* VantlePropertyEnumName(SegmentInsertion*)
{
    return "SegmentInsertion";
}
EnumDefinition VantlePropertyEnumBuild(SegmentInsertion*);
} // namespace SegmentInsertion

namespace Vantle::TextureInfo
{
/// The renderer's blend modes as a property type, registered as "TextureBlend".
inline char const* VantlePropertyEnumName(TextureBlendMode*)
{
    return "TextureBlend";
}
EnumDefinition VantlePropertyEnumBuild(TextureBlendMode*);
} // namespace Vantle::TextureInfo
