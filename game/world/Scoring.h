#pragma once

#include "core/base/Types.h"

/// The score record of one attack: points, collected prisms, the result and the attack's targets.
class Scoring
{
public:
    enum ResultType : i32
    {
        RESULT_NONE = 0,
        RESULT_WON = 1,
        RESULT_LOST = 2,
    };

    Scoring();

    /// Starts a new attack: targets, prisms, score and result cleared and scoring enabled; the
    /// survival best score stays.
    void Init();
    /// Counts only while scoring is enabled; wraps modulo 2^32.
    void AddToScore(i32 points);
    void AddCollectedPremiums(i32 premiums);
    u32 GetCollectedPremiums() const { return m_collectedPremiums; }
    /// Raises the capital's target so that it stays at least 3 % of itself above the score;
    /// it never falls.
    void ExtendCapitalTargetScore();
    /// Score over target; 0 without a target, so a missing target never counts as destroyed.
    float GetCapitalScoreProgress() const;

    u32 m_collectedPremiums;
    u32 m_score;
    bool m_scoringEnabled;
    ResultType m_result;
    u32 m_survivalBestScore;
    u32 m_capitalTargetScore;
};
