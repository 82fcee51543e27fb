/*
 * Forwards the city's calls to the score keeper, robot and scenario through raw pointers, checking
 * each for null at the moment of the call. Spawns and score popups take another path: they are
 * packed into a CityRequest and go through Request to a single delegate.
 */
#include "CityLinks.h"

#include "Scenario.h"
#include "Scoring.h"

#include "game/base/LinkCheck.h"
#include "game/robot/Snake.h"
#include "game/robot/SnakeSegment.h"
#include "gamecore/shapes/ColCircle.h"

#include <string>

void CityLinks::AddScore(int points)
{
    if (m_scoring != nullptr)
    {
        m_scoring->AddToScore(points);
    }
}

u32 CityLinks::GetScore() const
{
    return m_scoring != nullptr ? m_scoring->m_score : 0u;
}

bool CityLinks::IsRobotFlying() const
{
    return m_robot != nullptr && m_robot->IsFlying();
}

bool CityLinks::TestRobotHeadCollision(Vantle::ColCircle const& circle) const
{
    // The null checks chain: no robot gives no head, and no head gives no shape, so one test below
    // covers all three.
    SnakeSegment* head = m_robot != nullptr ? m_robot->GetHead() : nullptr;
    Vantle::ABCollision2D* shape = head != nullptr ? head->GetCollisionShape() : nullptr;
    // The type must be checked before the static_cast below, which would otherwise treat another
    // shape as a circle.
    if (shape == nullptr || shape->GetType() != Vantle::ABCollision2D::COLLISION2D_CIRCLE)
    {
        return false;
    }
    _Vector2<float> contact;
    return Vantle::ColCircle::ColCircleCircle(circle, *static_cast<Vantle::ColCircle*>(shape), contact);
}

void CityLinks::ForceRobotRetarget()
{
    if (m_robot != nullptr)
    {
        m_robot->ForceRetarget();
    }
}

float CityLinks::GetRobotHeading() const
{
    SnakeSegment* head = m_robot != nullptr ? m_robot->GetHead() : nullptr;
    return head != nullptr ? head->GetAngle() : 0.0f;
}

int CityLinks::GetNumPowerups() const
{
    return m_scenario != nullptr ? m_scenario->GetNumPowerups() : 0;
}

ScenarioProperties* CityLinks::GetScenarioProperties() const
{
    return m_scenario != nullptr ? m_scenario->GetProperties() : nullptr;
}

void CityLinks::OnBuildingKill(Building* building)
{
    if (m_scenario != nullptr)
    {
        m_scenario->OnBuildingKill(building);
    }
}

void CityLinks::SpawnSegmentOnScreen(Vantle::AsciiString const& type, _Vector2<float> const& position)
{
    // m_score keeps its default of 0, since this kind carries only a type and a position.
    CityRequest request;
    request.m_kind = CityRequest::REQUEST_SPAWN_SEGMENT;
    request.m_type = type;
    request.m_position = position;
    Request(request);
}

void CityLinks::ShowScorePopup(int score, _Vector2<float> const& position)
{
    CityRequest request;
    request.m_kind = CityRequest::REQUEST_SCORE_POPUP;
    request.m_score = score;
    request.m_position = position;
    Request(request);
}

void CityLinks::Request(CityRequest const& request)
{
    if (m_onRequest)
    {
        m_onRequest(request);
        return;
    }
    // The kind goes into the text as a number, so a skipped score popup reads
    // "CityLinks.m_onRequest (kind 1)".
    LinkCheck::Skipped(("CityLinks.m_onRequest (kind " + std::to_string(static_cast<int>(request.m_kind)) + ")").c_str());
}
