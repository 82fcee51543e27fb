#pragma once

#include "core/base/Delegate.h"
#include "core/base/Types.h"
#include "core/math/Vector2.h"
#include "core/text/AsciiString.h"

class Building;
class Scenario;
class ScenarioProperties;
class Scoring;
class Snake;
class WorldManager;

namespace Vantle
{
class ColCircle;
} // namespace Vantle

/// What the city asks of the fight that only the fight decides.
struct CityRequest
{
    enum Kind : int
    {
        /// A loose segment drops at m_position; m_type names what fell ("powerup"), the fight
        /// chooses the template it becomes.
        REQUEST_SPAWN_SEGMENT = 0,
        /// The points m_score rise over m_position on the HUD.
        REQUEST_SCORE_POPUP = 1,
    };

    Kind m_kind = REQUEST_SPAWN_SEGMENT;
    Vantle::AsciiString m_type;
    _Vector2<float> m_position;
    int m_score = 0;
};

/// What the play session lends the city it fights in (the map and its sections, the buildings'
/// builder, the scenario and the scenario manager): the score keeper, the robot, the campaign and
/// the running scenario themselves, the fight's clock and the robot's size, which the session
/// refreshes before the scenario manager's update, and the performer of the city's requests. The
/// session owns one and fills it while it runs; tests fill their own. A part left null reads as
/// no score, no robot, no campaign, no scenario. Main thread only.
class CityLinks
{
public:
    typedef Vantle::Delegate<void(CityRequest const&)> RequestEvent;

    /// Points earned in the fight go to the score keeper; nothing without one.
    void AddScore(int points);
    /// The fight's score so far; 0 without a score keeper.
    u32 GetScore() const;

    bool IsRobotFlying() const;
    /// Whether the robot's head touches the circle.
    bool TestRobotHeadCollision(Vantle::ColCircle const& circle) const;
    /// The robot picks a new target (a mission building fell).
    void ForceRobotRetarget();
    /// The robot's heading in degrees; 0 without a robot.
    float GetRobotHeading() const;

    /// The running scenario's powerups (0 or 1).
    int GetNumPowerups() const;
    /// The running scenario's schema; null without a scenario.
    ScenarioProperties* GetScenarioProperties() const;
    /// A building is being destroyed, whatever the cause: the scenario counts it.
    void OnBuildingKill(Building* building);

    /// A loose segment of that type at the position.
    void SpawnSegmentOnScreen(Vantle::AsciiString const& type, _Vector2<float> const& position);
    void ShowScorePopup(int score, _Vector2<float> const& position);
    /// Hands the request to the fight; where none lends a performer the request is skipped and
    /// the empty link reported (LinkCheck).
    void Request(CityRequest const& request);

    /// Owned by the game, which outlives the fight.
    Scoring* m_scoring = nullptr;
    /// The fight's robot; owned by the entity manager.
    Snake* m_robot = nullptr;
    /// The campaign the fight belongs to; owned by the game.
    WorldManager* m_worldManager = nullptr;
    /// The running scenario; owned by the session.
    Scenario* m_scenario = nullptr;
    /// Real seconds played in this fight.
    float m_playTime = 0.0f;
    /// The robot's size in base segments.
    u32 m_robotSize = 0;
    RequestEvent m_onRequest;
};
