#pragma once

#include "core/math/Colour.h"
#include "core/math/Vector3.h"
#include "core/text/AsciiString.h"
#include "properties/GamePropertyStruct.h"
#include "properties/GamePropertyTemplate.h"

VANTLE_PROPERTY_CLASS_INTERMEDIATE(SnakeProperties, GamePropertyTemplate)
/// Every tunable number of the robot: movement, camera, combining, dying, respawning,
/// self-destruct and roaring. Read once by the robot at `SetProperty`; editor ranges are not
/// enforced, so values from files are used as read.
class SnakeProperties : public SnakePropertiesIntermediate
{
public:
    /// The camera zoom rules of one device class ("PhoneZoom", "TabletZoom").
    struct ZoomProps : public GamePropertyStruct
    {
        float m_maxZoom = 0.5f;
        float m_minZoom = 0.7f;
        int m_minSegments = 2;
        int m_maxSegments = 10;
        /// Lower limit of the zoom while flying in, landing and walking to a map target.
        float m_cameraZoomMinTravelling = 0.7f;

    protected:
        void SetupProperties(GamePropertyContainer* container) override;
    };

    /// The "Visual" block: declared for data files; the robot reads none of it.
    struct VisualProps : public GamePropertyStruct
    {
        _Vector3<float> m_size = _Vector3<float>(1.0f, 1.0f, 1.0f);
        float m_angle = 0.0f;
        Colour m_colour = Colour::Black;
        Vantle::AsciiString m_defaultBody;
        float m_spriteBodyScale = 8.0f;

    protected:
        void SetupProperties(GamePropertyContainer* container) override;
    };

    SnakeProperties();
    ~SnakeProperties() override;

    void SetupProperty() override;

    /// Declared for data files; no operation of the robot reads it.
    int m_startingSegments;
    float m_flyInTime;
    float m_landingTime;
    float m_speed;
    float m_speedBoostTransition;
    float m_landingSpeed;
    float m_headRadius;
    float m_health;
    float m_collisionDamage;
    float m_snakeynessRange;
    float m_snakeynessPeriod;
    /// Degrees per second.
    float m_maxTurnAngle;
    float m_maxTargetTrackTime;
    float m_targetSuccessDistance;
    float m_cameraFollowSpeed;
    float m_cameraEdgePadding;
    float m_cameraWeightingToAveragePos;
    int m_pointsForMixingSegments;
    int m_pointsForCombiningSegments;
    float m_transformDelay;
    float m_transformFlashAmount;
    float m_insertionRadius;
    float m_ejectionSpeed;
    float m_deathTime;
    float m_dyingExplosionInterval;
    float m_respawnTimePerSeg;
    float m_respawnSegmentTimeOverlap;
    float m_respawnTimeExponent;
    float m_respawnChargeTime;
    float m_respawnDischargeTime;
    float m_selfDestructTimePerSegMax;
    float m_selfDestructTimePerSegMin;
    float m_selfDestructTimePerSegExponent;
    float m_selfDestructNumSegsBeforeAccel;
    int m_selfDestructMaxPrisms;
    int m_selfDestructSegmentsPerPrism;
    /// Declared for data files; no operation of the robot reads it.
    int m_selfDestructSegmentsMinSegments;
    float m_selfDestructParticleOffset;
    float m_selfDestructParticleScaleMin;
    float m_selfDestructParticleScaleMax;
    float m_roarChanceSegmentLoss1;
    float m_roarChanceSegmentLoss2;
    float m_roarChanceSegmentLoss3;
    float m_roarChanceSegmentCombine1;
    float m_roarChanceSegmentCombine2;
    float m_roarChanceSegmentCombine3;
    float m_roarMinInterval;
    float m_buildingTargetRest;
    VisualProps m_visual;
    ZoomProps m_phoneZoom;
    ZoomProps m_tabletZoom;
};
