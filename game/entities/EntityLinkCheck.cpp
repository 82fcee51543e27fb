// The entities' link tables, listed for the game's check that every link is set.
#include "CombatLinks.h"
#include "EnemyGroup.h"
#include "Explosion.h"
#include "Gun.h"
#include "Trail.h"

#include "game/base/LinkCheck.h"

namespace
{
namespace EntityLinkCheckLocal
{
// The fields are listed by hand, so a link added to `CombatLinks` goes unchecked until it gets its
// own line here. The table is fetched inside the function, which makes the result reflect the
// links at the moment of the check and not at start-up.
void ListCombatLinks(std::vector<std::string>& unset)
{
    CombatLinks const& links = CombatLinks::Get();
    LINKCHECK_FIELD(unset, links, "CombatLinks", m_closestAttackable);
    LINKCHECK_FIELD(unset, links, "CombatLinks", m_head);
    LINKCHECK_FIELD(unset, links, "CombatLinks", m_robotPosition);
    LINKCHECK_FIELD(unset, links, "CombatLinks", m_robotPlaying);
    LINKCHECK_FIELD(unset, links, "CombatLinks", m_robotDead);
    LINKCHECK_FIELD(unset, links, "CombatLinks", m_addDrag);
    LINKCHECK_FIELD(unset, links, "CombatLinks", m_setFireDelay);
    LINKCHECK_FIELD(unset, links, "CombatLinks", m_segmentLost);
    LINKCHECK_FIELD(unset, links, "CombatLinks", m_segmentLowestHealth);
    LINKCHECK_FIELD(unset, links, "CombatLinks", m_segmentUnderHeaviestFire);
    LINKCHECK_FIELD(unset, links, "CombatLinks", m_focusFiring);
    LINKCHECK_FIELD(unset, links, "CombatLinks", m_cameraTarget);
    LINKCHECK_FIELD(unset, links, "CombatLinks", m_setCameraTarget);
    LINKCHECK_FIELD(unset, links, "CombatLinks", m_createMiniShield);
    LINKCHECK_FIELD(unset, links, "CombatLinks", m_segmentGun);
    LINKCHECK_FIELD(unset, links, "CombatLinks", m_sectionEdge);
    LINKCHECK_FIELD(unset, links, "CombatLinks", m_turretTimeStep);
    LINKCHECK_FIELD(unset, links, "CombatLinks", m_moreDamageFactor);
    LINKCHECK_FIELD(unset, links, "CombatLinks", m_explosiveEnemies);
    LINKCHECK_FIELD(unset, links, "CombatLinks", m_enemyWeaponsDisabled);
    LINKCHECK_FIELD(unset, links, "CombatLinks", m_gameOver);
    LINKCHECK_FIELD(unset, links, "CombatLinks", m_addScore);
    LINKCHECK_FIELD(unset, links, "CombatLinks", m_showScorePopup);
    LINKCHECK_FIELD(unset, links, "CombatLinks", m_spawnSegment);
    LINKCHECK_FIELD(unset, links, "CombatLinks", m_targetEnemyDamaged);
    LINKCHECK_FIELD(unset, links, "CombatLinks", m_enemyKilled);
    LINKCHECK_FIELD(unset, links, "CombatLinks", m_nukeDetonated);
    LINKCHECK_FIELD(unset, links, "CombatLinks", m_addHudTarget);
    LINKCHECK_FIELD(unset, links, "CombatLinks", m_slowTime);
    LINKCHECK_FIELD(unset, links, "CombatLinks", m_cameraNudge);
    LINKCHECK_FIELD(unset, links, "CombatLinks", m_miniTargetSlot);
    LINKCHECK_FIELD(unset, links, "CombatLinks", m_dropshipWaypoint);
    LINKCHECK_FIELD(unset, links, "CombatLinks", m_waypointNeighbourCount);
    LINKCHECK_FIELD(unset, links, "CombatLinks", m_waypointNeighbour);
    LINKCHECK_FIELD(unset, links, "CombatLinks", m_linkedGroupsNeighbouring);
    LINKCHECK_FIELD(unset, links, "CombatLinks", m_linkedGroupCount);
    LINKCHECK_FIELD(unset, links, "CombatLinks", m_linkedGroup);
}

void ListDroneLink(std::vector<std::string>& unset)
{
    // Held by value, unlike the tables in the neighbouring functions: the lines below examine a
    // copy taken at this call, and a link set afterwards shows up only in the next check.
    Gun::DroneLink const link = Gun::GetDroneLink();
    LINKCHECK_FIELD(unset, link, "Gun::DroneLink", m_status);
    LINKCHECK_FIELD(unset, link, "Gun::DroneLink", m_aim);
    LINKCHECK_FIELD(unset, link, "Gun::DroneLink", m_servedSegment);
    LINKCHECK_FIELD(unset, link, "Gun::DroneLink", m_neighbourAtDistance);
    LINKCHECK_FIELD(unset, link, "Gun::DroneLink", m_shieldRadius);
}

void ListEnemyGroupWorldLink(std::vector<std::string>& unset)
{
    // Bound by reference, so the group's table is examined in place and no delegates are copied.
    // As with the other tables, a new field needs a line of its own below.
    EnemyGroupWorldLink const& link = EnemyGroup::GetWorldLink();
    LINKCHECK_FIELD(unset, link, "EnemyGroupWorldLink", m_linkGroup);
    LINKCHECK_FIELD(unset, link, "EnemyGroupWorldLink", m_unlinkGroup);
    LINKCHECK_FIELD(unset, link, "EnemyGroupWorldLink", m_waypointPosition);
    LINKCHECK_FIELD(unset, link, "EnemyGroupWorldLink", m_waypointSectionId);
    LINKCHECK_FIELD(unset, link, "EnemyGroupWorldLink", m_addEnemyPoints);
}

void ListRobotDelegates(std::vector<std::string>& unset)
{
    // These two delegates are asked about through static functions instead of being read as fields
    // of a link table, so the test and the reported name are written out. With the sweep set and
    // the held query missing, only "Trail.HeldQuery" is added.
    if (!Explosion::HasSegmentSweep())
    {
        unset.push_back("Explosion.SegmentSweep");
    }
    if (!Trail::HasHeldQuery())
    {
        unset.push_back("Trail.HeldQuery");
    }
}

// These objects are the only way into this source: the listers sit in an unnamed namespace and
// cannot be called by name from elsewhere. Dropping a registration would silently take its whole
// table out of the check.
LinkCheck::Registration const s_combatLinks("CombatLinks", &ListCombatLinks);
LinkCheck::Registration const s_droneLink("Gun::DroneLink", &ListDroneLink);
LinkCheck::Registration const s_enemyGroupWorldLink("EnemyGroupWorldLink", &ListEnemyGroupWorldLink);
// One registration covers both classes, so its label names the pair, while the lister's entries
// tell which of the two delegates is unset.
LinkCheck::Registration const s_robotDelegates("Explosion/Trail", &ListRobotDelegates);
} // namespace EntityLinkCheckLocal
} // namespace

