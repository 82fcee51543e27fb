#include "CombatLinks.h"

CombatLinks& CombatLinks::Get()
{
    static CombatLinks s_links;
    return s_links;
}

void CombatLinks::Reset()
{
    Get() = CombatLinks();
}

Entity* CombatLinks::ClosestAttackable(_Vector2<float> const& point)
{
    return Get().m_closestAttackable != nullptr ? Get().m_closestAttackable(point) : nullptr;
}

Entity* CombatLinks::Head()
{
    return Get().m_head != nullptr ? Get().m_head() : nullptr;
}

bool CombatLinks::RobotPosition(_Vector2<float>& position)
{
    return Get().m_robotPosition != nullptr && Get().m_robotPosition(position);
}

float CombatLinks::MoreDamageFactor()
{
    return Get().m_moreDamageFactor != nullptr ? Get().m_moreDamageFactor() : 1.0f;
}

bool CombatLinks::EnemyWeaponsDisabled()
{
    return Get().m_enemyWeaponsDisabled != nullptr && Get().m_enemyWeaponsDisabled();
}

bool CombatLinks::GameOver()
{
    return Get().m_gameOver != nullptr && Get().m_gameOver();
}
