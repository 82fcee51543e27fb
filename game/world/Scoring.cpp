#include "Scoring.h"

namespace
{
namespace ScoringLocal
{
/// The share of the target a respawn on a capital keeps between the score and the target.
const float kRespawnTargetMargin = 0.03f;
} // namespace ScoringLocal
} // namespace

Scoring::Scoring()
    : m_collectedPremiums(0),
      m_score(0),
      m_scoringEnabled(true),
      m_result(RESULT_NONE),
      m_survivalBestScore(0),
      m_capitalTargetScore(0)
{
}

void Scoring::Init()
{
    m_capitalTargetScore = 0;
    m_collectedPremiums = 0;
    m_score = 0;
    m_result = RESULT_NONE;
    m_scoringEnabled = true;
}

void Scoring::AddToScore(i32 points)
{
    if (m_scoringEnabled)
    {
        m_score += static_cast<u32>(points);
    }
}

void Scoring::AddCollectedPremiums(i32 premiums)
{
    m_collectedPremiums += static_cast<u32>(premiums);
}

void Scoring::ExtendCapitalTargetScore()
{
    float const margin = ScoringLocal::kRespawnTargetMargin * static_cast<float>(m_capitalTargetScore);
    u64 const candidate = static_cast<u64>(m_score) + static_cast<u64>(margin);
    if (candidate > m_capitalTargetScore)
    {
        // A target beyond 32 bits cannot be reached by a 32-bit score; keep it at the top.
        m_capitalTargetScore = candidate > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<u32>(candidate);
    }
}

float Scoring::GetCapitalScoreProgress() const
{
    if (m_capitalTargetScore == 0)
    {
        return 0.0f;
    }
    return static_cast<float>(m_score) / static_cast<float>(m_capitalTargetScore);
}
