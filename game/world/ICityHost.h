#pragma once

#include "core/math/Vector2.h"
#include "core/text/AsciiString.h"

class Building;
class ScenarioProperties;

namespace Vantle
{
class ColCircle;
} // namespace Vantle

/// What the map, its buildings and the waves need of the play session, the robot, the HUD and
/// the running scenario, which all sit above the world: the session registers itself while it
/// runs and withdraws when it ends; tests register their own. Without a host, buildings and
/// sections still work and the requests go nowhere.
class ICityHost
{
public:
    virtual ~ICityHost() = default;

    /// The registered host; null when there is none.
    static ICityHost* Get();
    /// Not owned; null withdraws.
    static void Set(ICityHost* host);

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
};
