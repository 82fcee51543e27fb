#pragma once

#include "core/math/Colour.h"
#include "core/math/Vector3.h"
#include "core/text/AsciiString.h"
#include "properties/EnumDefinition.h"
#include "properties/GamePropertyTemplate.h"

namespace SpecialBuildings
{
/// How many pieces a building has.
enum SpecialBuildings : int
{
    BUILDING_NORMAL = 0,
    BUILDING_FOUR_SIDED = 1,
};

inline char const* VantlePropertyEnumName(SpecialBuildings*)
{
    return "SpecialBuildings";
}
EnumDefinition VantlePropertyEnumBuild(SpecialBuildings*);
} // namespace SpecialBuildings

namespace BuildingObjective
{
/// Whether a scenario that must destroy buildings counts this one.
enum BuildingObjective : int
{
    BUILDINGOBJECTIVE_NONE = 0,
    BUILDINGOBJECTIVE_DESTROY = 1,
};

inline char const* VantlePropertyEnumName(BuildingObjective*)
{
    return "BuildingObjective";
}
EnumDefinition VantlePropertyEnumBuild(BuildingObjective*);
} // namespace BuildingObjective

VANTLE_PROPERTY_CLASS_INTERMEDIATE(BuildingProperties, GamePropertyTemplate)
/// One kind of building: a template of the "Building" builder, loaded from
/// "properties/Building.xml". Declared ranges are editor information only.
class BuildingProperties : public BuildingPropertiesIntermediate
{
public:
    BuildingProperties();
    void SetupProperty() override;

    bool IsFourSided() const { return m_specialType == SpecialBuildings::BUILDING_FOUR_SIDED; }

    /// x and y scale the sprites' frames.
    _Vector3<float> m_size;
    /// The life of each piece.
    float m_life;
    /// The score of each piece killed.
    int m_scoreValue;
    Vantle::AsciiString m_sprite;
    /// Empty: no damage overlay.
    Vantle::AsciiString m_damageSprite;
    BuildingObjective::BuildingObjective m_objective;
    Vantle::AsciiString m_explosion;
    Vantle::AsciiString m_explosion2;
    float m_explosionScale;
    Vantle::AsciiString m_soundCollapse;
    Vantle::AsciiString m_soundDamage;
    Vantle::AsciiString m_soundRunOver;
    SpecialBuildings::SpecialBuildings m_specialType;
    float m_shadowOffsetX;
    float m_shadowOffsetY;
    Colour m_shadowColour;
    /// Kept for the data; nothing reads it.
    Vantle::AsciiString m_spawnsSegment;
};
