/*
 * Supplies the tables that pair enumeration values with the names used for them in property files,
 * and registers the types through static objects and macros, before the game asks for them by
 * name. The build functions share one name and differ only in their pointer parameter, whose type
 * picks the overload and whose value is not read. Each stands in the namespace of its enumeration,
 * where a lookup by argument type finds it.
 */
#include "GamePropertyEnums.h"

#include "GamePropertyDeclare.h"
#include "properties/GamePropertyEnum.h"

VANTLE_REGISTER_PROPERTY_ENUM(DrawLayer)

namespace SegmentColour
{
EnumDefinition VantlePropertyEnumBuild(Colour*)
{
    // The table holds just the rows listed here, so a new enumerator needs a row as well. Its text
    // is the spelling a property file has to use.
    return MakeEnumDefinition({{red, "red"},
                               {orange, "orange"},
                               {yellow, "yellow"},
                               {green, "green"},
                               {blue, "blue"},
                               {purple, "purple"},
                               {head, "head"},
                               {tail, "tail"},
                               {powerupNuke, "powerupNuke"},
                               {powerupRapidFire, "powerupRapidFire"},
                               {powerupShield, "powerupShield"},
                               {RESOURCE, "RESOURCE"}});
}

// Placed inside the namespace because it names Colour without a qualifier.
VANTLE_REGISTER_PROPERTY_ENUM(Colour)
} // namespace SegmentColour

namespace SegmentPowerup
{
EnumDefinition VantlePropertyEnumBuild(SegmentPowerup*)
{
    // The rows use the enumerators themselves, so renumbering the enumeration keeps the table
    // right, while renaming one leaves its old text in place until the string is changed too.
    return MakeEnumDefinition({{SEGMENTPOWERUP_NONE, "SEGMENTPOWERUP_NONE"},
                               {SEGMENTPOWERUP_SHIELD, "SEGMENTPOWERUP_SHIELD"},
                               {SEGMENTPOWERUP_RAPIDFIRE, "SEGMENTPOWERUP_RAPIDFIRE"},
                               {SEGMENTPOWERUP_HEAL_GADGET, "SEGMENTPOWERUP_HEAL_GADGET"},
                               {SEGMENTPOWERUP_HEAL, "SEGMENTPOWERUP_HEAL"},
                               {SEGMENTPOWERUP_SEGMENT_MAGNET, "SEGMENTPOWERUP_SEGMENT_MAGNET"},
                               {SEGMENTPOWERUP_MINI_SHIELD, "SEGMENTPOWERUP_MINI_SHIELD"},
                               {SEGMENTPOWERUP_INVINCIBLE, "SEGMENTPOWERUP_INVINCIBLE"},
                               {SEGMENTPOWERUP_BUTTON_NUKE, "SEGMENTPOWERUP_BUTTON_NUKE"},
                               {SEGMENTPOWERUP_BUTTON_HEAL, "SEGMENTPOWERUP_BUTTON_HEAL"},
                               {SEGMENTPOWERUP_HEAL_DRONE, "SEGMENTPOWERUP_HEAL_DRONE"},
                               {SEGMENTPOWERUP_MONEY_GET, "SEGMENTPOWERUP_MONEY_GET"},
                               {SEGMENTPOWERUP_PREMIUM_GET, "SEGMENTPOWERUP_PREMIUM_GET"}});
}

VANTLE_REGISTER_PROPERTY_ENUM(SegmentPowerup)
} // namespace SegmentPowerup

namespace SegmentInsertion
{
EnumDefinition VantlePropertyEnumBuild(SegmentInsertion*)
{
    return MakeEnumDefinition({{INSERTION_AUTO, "INSERTION_AUTO"},
                               {INSERTION_UNCLICK, "INSERTION_UNCLICK"}});
}

VANTLE_REGISTER_PROPERTY_ENUM(SegmentInsertion)
} // namespace SegmentInsertion

namespace Vantle::TextureInfo
{
EnumDefinition VantlePropertyEnumBuild(TextureBlendMode*)
{
    // TextureChanged and its siblings later hand these values to the texture containers as plain
    // integers.
    return MakeEnumDefinition({{TB_None, "TB_None"},
                               {TB_Blended, "TB_Blended"},
                               {TB_Additive, "TB_Additive"},
                               {TB_Premultiplied, "TB_Premultiplied"}});
}
} // namespace Vantle::TextureInfo

namespace
{
namespace GamePropertyEnumsLocal
{
// The blend mode is the renderer's own enumeration, so its property builder and its table are
// registered here by two separate static objects.
typedef Vantle::TextureInfo::TextureBlendMode BlendMode;
::GamePropertyBuilderRegisterT<::GamePropertyEnum<BlendMode>> s_registerBlendProperty(
    &::GamePropertyBaseType<BlendMode>::TypeInfo);
::EnumDefinitionRegisterT<BlendMode> s_registerBlendDefinition;
} // namespace GamePropertyEnumsLocal
} // namespace
