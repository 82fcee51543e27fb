#pragma once

#include "core/math/Vector2.h"
#include "core/text/AsciiString.h"
#include "properties/GamePropertyTemplate.h"

class WaveEnemyGroup;

VANTLE_PROPERTY_CLASS_INTERMEDIATE(WeaponDemoProperties, GamePropertyTemplate)
/// The settings of the armoury's live weapon demo, read from "Properties/WeaponDemoProperties.xml"
/// and tunable in the property editor: where the demo segment and the demo enemies stand, the
/// enemies that walk in, how often they come and how the demo camera frames the scene.
class WeaponDemoProperties : public WeaponDemoPropertiesIntermediate
{
public:
    static const char* const kFilePath;
    static const char* const kId;

    WeaponDemoProperties();
    void SetupProperty() override;

    _Vector2<float> m_segmentPos;
    /// Degrees.
    float m_segmentRotation;
    _Vector2<float> m_enemyStartPos;
    /// Its x is moved out to the gun's least range when it is closer (see the demo's spawn).
    _Vector2<float> m_enemyTargetPos;
    /// Degrees, given to each spawned enemy and its weapons.
    float m_enemyRotation;
    /// The health a healing or vampiric weapon's segment is put back to.
    int m_healingResetHealth;
    /// Seconds without enemies before the next group walks in.
    float m_timeBetweenSpawns;
    float m_cameraZoom;
    /// The zoom for guns that ask for the zoomed-out view.
    float m_cameraZoomForDrones;
    /// Kept in the file only.
    Vantle::AsciiString m_enemyType;
    /// The enemies of one demo spawn.
    _GamePropertyPtr<WaveEnemyGroup> m_enemyGroup;
    /// The upgrade level of the gun shown: the gun is the weapon's id followed by this number.
    int m_segmentUpgradeLevel;
};
