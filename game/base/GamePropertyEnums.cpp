#include "GamePropertyEnums.h"

#include "properties/GamePropertyEnum.h"

VANTLE_REGISTER_PROPERTY_ENUM(DrawLayer)

namespace SegmentColour
{
EnumDefinition VantlePropertyEnumBuild(Colour*)
{
    EnumDefinition definition;
    definition.AddValue(red, "red");
    definition.AddValue(orange, "orange");
    definition.AddValue(yellow, "yellow");
    definition.AddValue(green, "green");
    definition.AddValue(blue, "blue");
    definition.AddValue(purple, "purple");
    definition.AddValue(head, "head");
    definition.AddValue(tail, "tail");
    definition.AddValue(powerupNuke, "powerupNuke");
    definition.AddValue(powerupRapidFire, "powerupRapidFire");
    definition.AddValue(powerupShield, "powerupShield");
    definition.AddValue(RESOURCE, "RESOURCE");
    return definition;
}

VANTLE_REGISTER_PROPERTY_ENUM(Colour)
} // namespace SegmentColour

namespace SegmentInsertion
{
EnumDefinition VantlePropertyEnumBuild(SegmentInsertion*)
{
    EnumDefinition definition;
    definition.AddValue(INSERTION_AUTO, "INSERTION_AUTO");
    definition.AddValue(INSERTION_UNCLICK, "INSERTION_UNCLICK");
    return definition;
}

VANTLE_REGISTER_PROPERTY_ENUM(SegmentInsertion)
} // namespace SegmentInsertion

namespace Vantle::TextureInfo
{
EnumDefinition VantlePropertyEnumBuild(TextureBlendMode*)
{
    EnumDefinition definition;
    definition.AddValue(TB_None, "TB_None");
    definition.AddValue(TB_Blended, "TB_Blended");
    definition.AddValue(TB_Additive, "TB_Additive");
    definition.AddValue(TB_Premultiplied, "TB_Premultiplied");
    return definition;
}
} // namespace Vantle::TextureInfo

namespace
{
namespace GamePropertyEnumsLocal
{
typedef Vantle::TextureInfo::TextureBlendMode BlendMode;
::GamePropertyBuilderRegisterT<::GamePropertyEnum<BlendMode>> s_registerBlendProperty(
    &::GamePropertyBaseType<BlendMode>::TypeInfo);
::EnumDefinitionRegisterT<BlendMode> s_registerBlendDefinition;
} // namespace GamePropertyEnumsLocal
} // namespace
