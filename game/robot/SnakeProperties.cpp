/*
 * Binds the robot's tunable numbers to named entries that data files can set. Each declaration
 * ties one member to a text key and a default value. The constructor gives the plain members a
 * neutral zero, and `SetupProperty` then declares them on the object itself before creating the
 * three nested blocks, each of which declares its own fields on the container it is handed. The
 * code that reads these values relies on some of them in combination, so a default should not be
 * changed without looking at its partners.
 */
#include "SnakeProperties.h"

#include "game/base/GamePropertyDeclare.h"

VANTLE_PROPERTY_CLASS_REGISTER(SnakeProperties, GamePropertyTemplate)

void SnakeProperties::ZoomProps::SetupProperties(GamePropertyContainer* container)
{
    // The key text is the name under which the value is found, and its spelling varies: some keys
    // have spaces, others repeat the member name. Changing one cuts off data written with the old
    // key. The default maximum, 0.5, is below the default minimum, 0.7, so code using the pair
    // must not assume an ascending range.
    DeclareLinkedProperty(container, m_maxZoom, "Max Zoom", 0.5f);
    DeclareLinkedProperty(container, m_minZoom, "Min Zoom", 0.7f);
    DeclareLinkedProperty(container, m_minSegments, "Min Segments", 2);
    DeclareLinkedProperty(container, m_maxSegments, "Max Segments", 10);
    DeclareLinkedProperty(container, m_cameraZoomMinTravelling, "cameraZoomMinTravelling", 0.7f);
}

// The defaults here repeat the in-class initialisers of the struct; keep the two in step, or an
// undeclared block and a declared one will differ.
void SnakeProperties::VisualProps::SetupProperties(GamePropertyContainer* container)
{
    DeclareLinkedProperty(container, m_size, "Size", _Vector3<float>(1.0f, 1.0f, 1.0f));
    DeclareLinkedProperty(container, m_angle, "Angle", 0.0f);
    DeclareLinkedProperty(container, m_colour, "Colour", Colour::Black);
    DeclareLinkedProperty(container, m_defaultBody, "defaultBody", Vantle::AsciiString());
    DeclareLinkedProperty(container, m_spriteBodyScale, "spriteBodyScale", 8.0f);
}

// Zeros only keep the members from being indeterminate until `SetupProperty` runs; the working
// defaults are there. The nested blocks are missing from the list because their fields have
// in-class initialisers. Keep the list in declaration order, the order in which C++ initialises
// members.
SnakeProperties::SnakeProperties()
    : m_startingSegments(0), m_flyInTime(0.0f), m_landingTime(0.0f), m_speed(0.0f), m_speedBoostTransition(0.0f),
      m_landingSpeed(0.0f), m_headRadius(0.0f), m_health(0.0f), m_collisionDamage(0.0f), m_snakeynessRange(0.0f),
      m_snakeynessPeriod(0.0f), m_maxTurnAngle(0.0f), m_maxTargetTrackTime(0.0f), m_targetSuccessDistance(0.0f),
      m_cameraFollowSpeed(0.0f), m_cameraEdgePadding(0.0f), m_cameraWeightingToAveragePos(0.0f),
      m_pointsForMixingSegments(0), m_pointsForCombiningSegments(0), m_transformDelay(0.0f),
      m_transformFlashAmount(0.0f), m_insertionRadius(0.0f), m_ejectionSpeed(0.0f), m_deathTime(0.0f),
      m_dyingExplosionInterval(0.0f), m_respawnTimePerSeg(0.0f), m_respawnSegmentTimeOverlap(0.0f),
      m_respawnTimeExponent(0.0f), m_respawnChargeTime(0.0f), m_respawnDischargeTime(0.0f),
      m_selfDestructTimePerSegMax(0.0f), m_selfDestructTimePerSegMin(0.0f), m_selfDestructTimePerSegExponent(0.0f),
      m_selfDestructNumSegsBeforeAccel(0.0f), m_selfDestructMaxPrisms(0), m_selfDestructSegmentsPerPrism(0),
      m_selfDestructSegmentsMinSegments(0), m_selfDestructParticleOffset(0.0f), m_selfDestructParticleScaleMin(0.0f),
      m_selfDestructParticleScaleMax(0.0f), m_roarChanceSegmentLoss1(0.0f), m_roarChanceSegmentLoss2(0.0f),
      m_roarChanceSegmentLoss3(0.0f), m_roarChanceSegmentCombine1(0.0f), m_roarChanceSegmentCombine2(0.0f),
      m_roarChanceSegmentCombine3(0.0f), m_roarMinInterval(0.0f), m_buildingTargetRest(0.0f)
{
}

SnakeProperties::~SnakeProperties() = default;

void SnakeProperties::SetupProperty()
{
    DeclareLinkedProperty(this, m_startingSegments, "startingSegments", 3);
    DeclareLinkedProperty(this, m_flyInTime, "flyInTime", 0.5f);
    DeclareLinkedProperty(this, m_landingTime, "landingTime", 0.5f);
    DeclareLinkedProperty(this, m_speed, "speed", 100.0f);
    DeclareLinkedProperty(this, m_speedBoostTransition, "speedBoostTransition", 2.0f);
    DeclareLinkedProperty(this, m_landingSpeed, "landingSpeed", 1000.0f);
    DeclareLinkedProperty(this, m_headRadius, "headRadius", 60.0f);
    DeclareLinkedProperty(this, m_health, "health", 100.0f);
    DeclareLinkedProperty(this, m_collisionDamage, "collisionDamage", 10.0f);
    DeclareLinkedProperty(this, m_snakeynessRange, "snakeynessRange", 750.0f);
    DeclareLinkedProperty(this, m_snakeynessPeriod, "snakeynessPeriod", 0.6666667f);
    // 360 allows one full turn per second.
    DeclareLinkedProperty(this, m_maxTurnAngle, "Max turn angle", 360.0f);
    DeclareLinkedProperty(this, m_maxTargetTrackTime, "maxTargetTrackTime", 10.0f);
    DeclareLinkedProperty(this, m_targetSuccessDistance, "Target success distance", 100.0f);
    DeclareLinkedProperty(this, m_cameraFollowSpeed, "cameraFollowSpeed", 2.0f);
    DeclareLinkedProperty(this, m_cameraEdgePadding, "cameraEdgePadding", 240.0f);
    DeclareLinkedProperty(this, m_cameraWeightingToAveragePos, "cameraWeightingToAveragePos", 0.0f);
    DeclareLinkedProperty(this, m_pointsForMixingSegments, "pointsForMixingSegments", 10);
    DeclareLinkedProperty(this, m_pointsForCombiningSegments, "pointsForCombiningSegments", 10);
    DeclareLinkedProperty(this, m_transformDelay, "transformDelay", 0.6f);
    DeclareLinkedProperty(this, m_transformFlashAmount, "transformFlashAmount", 2.0f);
    DeclareLinkedProperty(this, m_insertionRadius, "insertionRadius", 70.0f);
    DeclareLinkedProperty(this, m_ejectionSpeed, "ejectionSpeed", 150.0f);
    DeclareLinkedProperty(this, m_deathTime, "deathTime", 2.0f);
    DeclareLinkedProperty(this, m_dyingExplosionInterval, "dyingExplosionInterval", 0.2f);
    // Works with the next two values: 1.0 - 0.8 leaves 0.2 seconds per record, so ten records are
    // spread over 2 seconds. If the overlap reaches the time per segment, no spread is left and
    // all records fall due at once.
    DeclareLinkedProperty(this, m_respawnTimePerSeg, "respawnTimePerSeg", 1.0f);
    DeclareLinkedProperty(this, m_respawnSegmentTimeOverlap, "respawnSegmentTimeOverlap", 0.8f);
    // Above 1 the segments arrive slowly at first and faster towards the end; exactly 1 would
    // space them evenly.
    DeclareLinkedProperty(this, m_respawnTimeExponent, "respawnTimeExponent", 1.6f);
    DeclareLinkedProperty(this, m_respawnChargeTime, "respawnChargeTime", 2.0f);
    DeclareLinkedProperty(this, m_respawnDischargeTime, "respawnDischargeTime", 1.6f);
    DeclareLinkedProperty(this, m_selfDestructTimePerSegMax, "selfDestructTimePerSegMax", 1.2f);
    DeclareLinkedProperty(this, m_selfDestructTimePerSegMin, "selfDestructTimePerSegMin", 0.6f);
    DeclareLinkedProperty(this, m_selfDestructTimePerSegExponent, "selfDestructTimePerSegExponent", 1.4f);
    // Counted from the starting length: with 20 segments the pause between reclaims stays at its
    // maximum until fewer than 17 are left.
    DeclareLinkedProperty(this, m_selfDestructNumSegsBeforeAccel, "selfDestructNumSegsBeforeAccel", 3.0f);
    // Caps the whole payout, not one segment's. With 20 cost units per prism, nothing more is
    // earned beyond a total cost of 60.
    DeclareLinkedProperty(this, m_selfDestructMaxPrisms, "selfDestructMaxPrisms", 3);
    DeclareLinkedProperty(this, m_selfDestructSegmentsPerPrism, "selfDestructSegmentsPerPrism", 20);
    DeclareLinkedProperty(this, m_selfDestructSegmentsMinSegments, "selfDestructSegmentsMinSegments", 8);
    DeclareLinkedProperty(this, m_selfDestructParticleOffset, "selfDestructParticleOffset", 100.0f);
    DeclareLinkedProperty(this, m_selfDestructParticleScaleMin, "selfDestructParticleScaleMin", 1.0f);
    DeclareLinkedProperty(this, m_selfDestructParticleScaleMax, "selfDestructParticleScaleMax", 3.0f);
    // The three loss chances are picked by upgrade level 0, 1 and 2. The third also serves as the
    // second chance when a powerup segment is lost.
    DeclareLinkedProperty(this, m_roarChanceSegmentLoss1, "roarChanceSegmentLoss1", 0.2f);
    DeclareLinkedProperty(this, m_roarChanceSegmentLoss2, "roarChanceSegmentLoss2", 0.2f);
    DeclareLinkedProperty(this, m_roarChanceSegmentLoss3, "roarChanceSegmentLoss3", 0.8f);
    // The first combine chance applies to mixed segments of level 1, the other two to unmixed ones
    // of levels 2 and 3.
    DeclareLinkedProperty(this, m_roarChanceSegmentCombine1, "roarChanceSegmentCombine1", 0.3f);
    DeclareLinkedProperty(this, m_roarChanceSegmentCombine2, "roarChanceSegmentCombine2", 0.3f);
    DeclareLinkedProperty(this, m_roarChanceSegmentCombine3, "roarChanceSegmentCombine3", 0.8f);
    DeclareLinkedProperty(this, m_roarMinInterval, "roarMinInterval", 5.0f);
    DeclareLinkedProperty(this, m_buildingTargetRest, "Building target rest", 10.0f);
    m_visual.Create(this, Vantle::AsciiString("Visual"));
    // Both zoom blocks declare identical keys; only the block name keeps phone and tablet values
    // apart.
    m_phoneZoom.Create(this, Vantle::AsciiString("PhoneZoom"));
    m_tabletZoom.Create(this, Vantle::AsciiString("TabletZoom"));
}
