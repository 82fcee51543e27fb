/*
 * Supplies the table that pairs each gadget enumerator with its text name and registers the enum
 * with the property system, which lets properties such as a gadget item's "gadget" be stored by
 * name.
 */
#include "GadgetType.h"

#include "game/base/GamePropertyDeclare.h"
#include "properties/GamePropertyEnum.h"

namespace GadgetType
{
// The pointer parameter is unnamed and never read; its type alone selects this overload, and
// argument-dependent lookup finds it in this namespace.
EnumDefinition VantlePropertyEnumBuild(GadgetType*)
{
    // A new enumerator needs a pair here as well as its line in the header. The text is what files
    // hold, so renaming it orphans stored values, while changing a number does not. GADGET_TOTAL
    // is listed too, giving 30 pairs for the values 0 to 29.
    return MakeEnumDefinition({{GADGET_NONE, "GADGET_NONE"},
                               {GADGET_REARRANGE, "GADGET_REARRANGE"},
                               {GADGET_HEALING_HEAD, "GADGET_HEALING_HEAD"},
                               {GADGET_RAPIDFIRE_HEAD, "GADGET_RAPIDFIRE_HEAD"},
                               {GADGET_FLAME_HEAD, "GADGET_FLAME_HEAD"},
                               {GADGET_QUICK_TIERS_LEVEL_1, "GADGET_QUICK_TIERS_LEVEL_1"},
                               {GADGET_QUICK_TIERS_LEVEL_2, "GADGET_QUICK_TIERS_LEVEL_2"},
                               {GADGET_QUICK_TIERS_ALL_LEVELS, "GADGET_QUICK_TIERS_ALL_LEVELS"},
                               {GADGET_MAGNET_TAIL, "GADGET_MAGNET_TAIL"},
                               {GADGET_SEGMENT_NUKES, "GADGET_SEGMENT_NUKES"},
                               {GADGET_SPAWN_ALL_COLOURS, "GADGET_SPAWN_ALL_COLOURS"},
                               {GADGET_SPAWN_SECONDARY_COLOURS, "GADGET_SPAWN_SECONDARY_COLOURS"},
                               {GADGET_MINI_SHIELDS, "GADGET_MINI_SHIELDS"},
                               {GADGET_EXPLOSIVE_ENEMIES, "GADGET_EXPLOSIVE_ENEMIES"},
                               {GADGET_SNAKE_NAVIGATION, "GADGET_SNAKE_NAVIGATION"},
                               {GADGET_FOCUS_MOVE, "GADGET_FOCUS_MOVE"},
                               {GADGET_FOCUS_FIRE, "GADGET_FOCUS_FIRE"},
                               {GADGET_RAINBOW_SEGMENTS, "GADGET_RAINBOW_SEGMENTS"},
                               {GADGET_QUICK_START, "GADGET_QUICK_START"},
                               {GADGET_POWERUP_START, "GADGET_POWERUP_START"},
                               {GADGET_ION_CANNON, "GADGET_ION_CANNON"},
                               {GADGET_MORE_DAMAGE, "GADGET_MORE_DAMAGE"},
                               {GADGET_MORE_SPEED, "GADGET_MORE_SPEED"},
                               {GADGET_MORE_ARMOR, "GADGET_MORE_ARMOR"},
                               {GADGET_MORE_RATE_OF_FIRE, "GADGET_MORE_RATE_OF_FIRE"},
                               {GADGET_EXPLOSIVE_COMBOS, "GADGET_EXPLOSIVE_COMBOS"},
                               {GADGET_BONUS_MONEY_AT_END, "GADGET_BONUS_MONEY_AT_END"},
                               {GADGET_PERCUSSIVE_ROAR, "GADGET_PERCUSSIVE_ROAR"},
                               {GADGET_REFLECTIVE_ARMOUR, "GADGET_REFLECTIVE_ARMOUR"},
                               {GADGET_TOTAL, "GADGET_TOTAL"}});
}

// Stays inside the namespace, where the plain name GadgetType means the enum; outside, it would
// mean the namespace.
VANTLE_REGISTER_PROPERTY_ENUM(GadgetType)
} // namespace GadgetType
