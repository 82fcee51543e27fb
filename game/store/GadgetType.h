#pragma once

#include "properties/EnumDefinition.h"

namespace GadgetType
{
/// The gadgets a player can equip; files and the editor name them by the enumerator, so a
/// renumbering never changes stored values. GADGET_TOTAL counts them and is no gadget.
enum GadgetType : int
{
    GADGET_NONE = 0,
    GADGET_REARRANGE = 1,
    GADGET_HEALING_HEAD = 2,
    GADGET_RAPIDFIRE_HEAD = 3,
    GADGET_FLAME_HEAD = 4,
    GADGET_QUICK_TIERS_LEVEL_1 = 5,
    GADGET_QUICK_TIERS_LEVEL_2 = 6,
    GADGET_QUICK_TIERS_ALL_LEVELS = 7,
    GADGET_MAGNET_TAIL = 8,
    GADGET_SEGMENT_NUKES = 9,
    GADGET_SPAWN_ALL_COLOURS = 10,
    GADGET_SPAWN_SECONDARY_COLOURS = 11,
    GADGET_MINI_SHIELDS = 12,
    GADGET_EXPLOSIVE_ENEMIES = 13,
    GADGET_SNAKE_NAVIGATION = 14,
    GADGET_FOCUS_MOVE = 15,
    GADGET_FOCUS_FIRE = 16,
    GADGET_RAINBOW_SEGMENTS = 17,
    GADGET_QUICK_START = 18,
    GADGET_POWERUP_START = 19,
    GADGET_ION_CANNON = 20,
    GADGET_MORE_DAMAGE = 21,
    GADGET_MORE_SPEED = 22,
    GADGET_MORE_ARMOR = 23,
    GADGET_MORE_RATE_OF_FIRE = 24,
    GADGET_EXPLOSIVE_COMBOS = 25,
    GADGET_BONUS_MONEY_AT_END = 26,
    GADGET_PERCUSSIVE_ROAR = 27,
    GADGET_REFLECTIVE_ARMOUR = 28,
    GADGET_TOTAL = 29,
};

inline char const* VantlePropertyEnumName(GadgetType*)
{
    return "GadgetType";
}
EnumDefinition VantlePropertyEnumBuild(GadgetType*);
} // namespace GadgetType

/// A loadout slot, 0 to kGadgetSlotCount - 1; a gadget item names the one it fits.
typedef int GadgetSlotType;
constexpr GadgetSlotType kGadgetSlotCount = 7;
