#include "CombatLinks.h"

#include "game/base/LinkCheck.h"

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
    return LinkCheck::IsSet(Get().m_closestAttackable, "CombatLinks.m_closestAttackable")
               ? Get().m_closestAttackable(point)
               : nullptr;
}

Entity* CombatLinks::Head()
{
    return LinkCheck::IsSet(Get().m_head, "CombatLinks.m_head") ? Get().m_head() : nullptr;
}

bool CombatLinks::RobotPosition(_Vector2<float>& position)
{
    return LinkCheck::IsSet(Get().m_robotPosition, "CombatLinks.m_robotPosition") && Get().m_robotPosition(position);
}

float CombatLinks::MoreDamageFactor()
{
    return LinkCheck::IsSet(Get().m_moreDamageFactor, "CombatLinks.m_moreDamageFactor") ? Get().m_moreDamageFactor()
                                                                                        : 1.0f;
}

bool CombatLinks::EnemyWeaponsDisabled()
{
    return LinkCheck::IsSet(Get().m_enemyWeaponsDisabled, "CombatLinks.m_enemyWeaponsDisabled") &&
           Get().m_enemyWeaponsDisabled();
}

bool CombatLinks::GameOver()
{
    return LinkCheck::IsSet(Get().m_gameOver, "CombatLinks.m_gameOver") && Get().m_gameOver();
}
