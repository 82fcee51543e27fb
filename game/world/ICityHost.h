#pragma once

#include "core/base/Types.h"
#include "core/math/Vector2.h"
#include "core/text/AsciiString.h"

class Building;
class ScenarioProperties;
class WorldManager;

namespace Vantle
{
class ColCircle;
} // namespace Vantle

/// What the map, its buildings, the waves and the scenario need of the play session, the robot,
/// the HUD, the score and the campaign, which all sit above them or beside them. The session
/// hands itself to what it owns (its map and scenario) and, while it runs, to the buildings'
/// builder; tests hand their own. Without a host, buildings and sections still work and the
/// requests go nowhere.
class ICityHost
{
public:
    virtual ~ICityHost() = default;

    /// The running scenario's powerups (0 or 1).
    virtual int GetNumPowerups() const = 0;
    /// The running scenario's schema; null without a scenario.
    virtual ScenarioProperties* GetScenarioProperties() const = 0;
    /// A building is being destroyed, whatever the cause.
    virtual void OnBuildingKill(Building* building) = 0;
    virtual bool IsRobotFlying() const = 0;
    /// Whether the robot's head touches the circle.
    virtual bool TestRobotHeadCollision(Vantle::ColCircle const& circle) const = 0;
    /// The robot picks a new target (a mission building fell).
    virtual void ForceRobotRetarget() = 0;
    /// The robot's heading in degrees.
    virtual float GetRobotHeading() const = 0;
    /// A loose segment of that type at the position.
    virtual void SpawnSegmentOnScreen(Vantle::AsciiString const& type, _Vector2<float> const& position) = 0;
    virtual void ShowScorePopup(int score, _Vector2<float> const& position) = 0;
    /// Points earned in the fight, added to the session's score.
    virtual void AddScore(int points) = 0;
    /// The session's score so far.
    virtual u32 GetScore() const = 0;
    /// The campaign the fight belongs to, owned by the game; null when there is none.
    virtual WorldManager* GetWorldManager() const = 0;
};
