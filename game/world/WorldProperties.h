#pragma once

#include "core/math/Vector3.h"
#include "properties/GamePropertyTemplate.h"

class ContinentProperties;
class MissionProperties;

VANTLE_PROPERTY_CLASS_INTERMEDIATE(WorldProperties, GamePropertyTemplate)
/// The campaign world of "Properties/WorldProperties.xml": the globe's input settings, the
/// continents in campaign order and every mission.
class WorldProperties : public WorldPropertiesIntermediate
{
public:
    static const char* const kId;
    /// Where the editor saves the tree.
    static const char* const kSaveFile;
    /// Where the game reads it.
    static const char* const kLoadFile;

    /// The globe's settings, mirrored from the "WorldMapInput" container.
    struct WorldMapInput
    {
        bool m_useDirectTouch = true;
        _Vector3<float> m_worldPos = _Vector3<float>(0.0f, 0.0f, 0.0f);
        float m_worldScale = 2.0f;
        float m_cityScale = 1.0f;
        float m_rotationDrag = 0.98f;
        float m_fingerDrag = 0.95f;
        float m_touchRadius = 270.0f;
        float m_touchSpeed = 1.0f;
        float m_minSpeedForAutoSelect = 0.1f;
        float m_slerpToCityTime = 1.0f;
        float m_slerpToCityTimeClicked = 1.0f;
        _Vector3<float> m_selectionDirection = _Vector3<float>(0.0f, 0.0f, 1.0f);
        float m_zCutOff = -100.0f;
        float m_infoFadeStart = 20.0f;
        float m_infoFadeEnd = -40.0f;
        float m_infoScaleFactor = 0.2f;
        float m_infoScaleMin = 0.2f;
        float m_idleRotation = 0.1f;
        float m_worldIntroDelay = 1.2f;
        _Vector3<float> m_capitalHealthBarOffsetMin = _Vector3<float>(0.0f, 30.0f, 0.0f);
        _Vector3<float> m_capitalHealthBarOffsetMax = _Vector3<float>(0.0f, 60.0f, 0.0f);

        /// Declares the keys in `container` and links them to the members; null does nothing.
        void Init(GamePropertyContainer* container);
    };

    WorldProperties();
    ~WorldProperties() override;

    void SetupProperty() override;

    /// Gives every mission one availability flag per continent, in continent order; a flag
    /// the file holds keeps its value.
    void InitialiseMissionScenarioDropdowns();

    int GetNumContinents();
    /// Null for an index out of range.
    ContinentProperties* GetContinent(int index);
    int GetNumMissions();
    MissionProperties* GetMission(int index);

    float m_prestigeDifficultyFactor;
    WorldMapInput m_worldMapInput;
    _GamePropertyPtr<GamePropertyContainer> m_continents;
    _GamePropertyPtr<GamePropertyContainer> m_missions;
};
