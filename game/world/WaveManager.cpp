/*
 * Spawns the enemy groups of one phase at a time, within a budget of points and heads. StartPhase
 * fills the group selector; Update then chooses a pending group in one frame and spawns it in a
 * later one, once the timer and the budget allow. A spawn finds its place in GetSpawnPositions and
 * makes its enemies in SpawnEntries. Living enemies report their cost through AddEnemyPoints
 * between two updates, and Update reads those tallies before clearing them. PreSpawnPhase takes
 * the same path but spends its points in a single call. PostUpdate keeps the list of dropships,
 * from which ground troops are dropped, free of destroyed ones.
 */
#include "WaveManager.h"

#include "FightReport.h"
#include "Map.h"
#include "MapSection.h"
#include "PhaseProperties.h"
#include "ScenarioManager.h"
#include "WayPointInstance.h"

#include "core/math/Random.h"
#include "game/base/DebugProperties.h"
#include "game/base/GameCamera.h"
#include "game/entities/AngleIndex.h"
#include "game/entities/Enemy.h"
#include "game/entities/EnemyGroup.h"
#include "game/entities/EnemyProperties.h"
#include "game/entities/EntityGameLinks.h"
#include "game/entities/EntityManager.h"
#include "game/entities/EntitySpawnInfo.h"
#include "game/entities/EntityTypes.h"
#include "game/entities/IEntityBuilder.h"
#include "game/robot/SnakeWorld.h"

#include <climits>

namespace
{
namespace WaveManagerLocal
{
const float kGroupRegrowth = 0.5f;
const u32 kCooldownCount = 1;
/// The game-profile switch floods the waves.
const float kProfileSpawnTimer = 100.0f;
const int kProfileAllowedPoints = 20000;
const u32 kProfileEnemyLimit = 100;
/// Objective groups gather this far from the section's central waypoint.
const float kObjectiveSpawnDistance = 240.0f;
/// Ground troops walk in from this far beyond an off-screen waypoint.
const float kGroundSpawnDistance = 70.0f;
/// Air units appear on a circle this many camera widths about the view's centre.
const float kAirSpawnWidths = 0.7f;
/// Objective air units scatter this many camera widths about their waypoint.
const float kObjectiveScatterWidths = 0.2f;
const float kFullTurn = 360.0f;
/// PreSpawnPhase's count budget: enough for any phase.
const u32 kPreSpawnCountBudget = 1000;

/// Answers the groups' cost questions from the game's enemy builder.
class EnemyBuilderTemplates : public IEnemyTemplateSource
{
public:
    // Each missing link, be it the manager, the builder or the template, leads to false, and `out`
    // is written only on success.
    bool FindEnemyTemplate(Vantle::AsciiString const& name, EnemyTemplateInfo& out) const override
    {
        EntityManager* manager = EntityManager::GetInstance();
        IEntityBuilder* builder = manager != nullptr ? manager->GetBuilder(ENTITY_TYPE_ENEMY) : nullptr;
        GamePropertyContainer* found = builder != nullptr ? builder->GetPropertyTemplate(name) : nullptr;
        EnemyProperties const* properties =
            static_cast<EnemyProperties const*>(GameProperty::TryCastTo(found, &EnemyProperties::TypeInfo));
        if (properties == nullptr)
        {
            return false;
        }
        out.m_pointValue = properties->m_enemyPointValue;
        out.m_behaviour = properties->m_behaviour;
        out.m_objective = properties->m_objective;
        return true;
    }
};

// A constructor given no template source keeps this object's address, so it has to live as long as
// the program does.
EnemyBuilderTemplates const s_builderTemplates;

/// Lends the groups the waypoints' and the waves' operations: the world sits above them.
struct GroupWorldLinkRegistration
{
    // The work is done by the constructor, which runs during static initialisation through
    // s_groupWorldLink below. Nothing reads that object afterwards; removing it would leave the
    // groups without these operations.
    GroupWorldLinkRegistration()
    {
        EnemyGroupWorldLink link;
        link.m_linkGroup = [](WayPointInstance* waypoint, EnemyGroup* group) { waypoint->LinkGroup(group); };
        link.m_unlinkGroup = [](WayPointInstance* waypoint, EnemyGroup* group) { waypoint->UnLinkGroup(group); };
        link.m_waypointPosition = [](WayPointInstance const* waypoint) { return waypoint->GetPosition(); };
        link.m_waypointSectionId = [](WayPointInstance const* waypoint) { return static_cast<int>(waypoint->GetSectionId()); };
        link.m_addEnemyPoints = [](WaveManager* wave, int points) { wave->AddEnemyPoints(points); };
        EnemyGroup::SetWorldLink(link);
    }
};
const GroupWorldLinkRegistration s_groupWorldLink;

/// A point on a random direction `distance` from `centre`.
_Vector2<float> RandomAround(_Vector2<float> const& centre, float distance)
{
    float degrees = Math::g_random.NextUnit() * kFullTurn;
    // Keeps the angle under a full turn: a draw that comes to exactly 360 becomes 0, which is the
    // same direction.
    if (degrees >= kFullTurn)
    {
        degrees -= kFullTurn;
    }
    _Vector2<float> const direction = AngleIndex::UnitVector(degrees);
    return _Vector2<float>(centre.x + direction.x * distance, centre.y + direction.y * distance);
}

/// The camera's position and view width; (0, 0) and 0 without a camera.
void CameraView(_Vector2<float>& position, float& width)
{
    GameCamera* camera = EntityGameLinks::GetGameCamera();
    // With a width of 0 the circles measured in camera widths shrink to a point, so RandomAround
    // returns the centre it was given.
    if (camera == nullptr)
    {
        position = _Vector2<float>();
        width = 0.0f;
        return;
    }
    // The bounds are calculated before the width is read from them.
    camera->CalcBounds();
    position = _Vector2<float>(camera->GetPosition().x, camera->GetPosition().y);
    width = camera->GetBounds().m_maxX - camera->GetBounds().m_minX;
}

// GetTunables returns a reference to this object when no tunables are set, which is why it is not
// a local there.
ScenarioManager::Tunables const s_defaultTunables;

// Returns -1 when the enemy or its properties are missing, so the caller needs no null test of its
// own.
int BehaviourOf(Enemy const* enemy)
{
    EnemyProperties const* properties = enemy != nullptr ? enemy->GetEnemyProperties() : nullptr;
    return properties != nullptr ? static_cast<int>(properties->m_behaviour) : -1;
}

} // namespace WaveManagerLocal
} // namespace

// A null `templates` selects the game's enemy builder. A source passed in has to outlive this
// manager's use of it, since FillGroupSelector dereferences the stored pointer for each phase.
WaveManager::WaveManager(IEnemyTemplateSource const* templates)
    : m_phaseProgress(0.0f),
      m_pendingGroup(nullptr),
      m_groupSelector(WaveManagerLocal::kCooldownCount),
      m_phaseTimer(0.0f),
      m_enemiesSpawned(0),
      m_reportedEnemyPoints(0),
      m_reportedEnemyCount(0),
      m_bias(0.0f),
      m_spawnTimer(0.0f),
      m_objectiveEnemiesSpawned(0),
      m_templates(templates != nullptr ? templates : &WaveManagerLocal::s_builderTemplates),
      m_map(nullptr)
{
}

// With the phase dropped, Update returns at once and IsPhaseFinished answers false until
// StartPhase or PreSpawnPhase sets another.
void WaveManager::Init()
{
    m_enemiesSpawned = 0;
    m_reportedEnemyPoints = 0;
    m_reportedEnemyCount = 0;
    m_bias = 0.0f;
    m_objectiveEnemiesSpawned = 0;
    m_currentPhase = _GamePropertyPtr<PhaseProperties>();
}

// Adds one selector item per group index, even for a null group, so that an item's position always
// equals the group's index in the phase. SelectNextGroup relies on this when it turns the selected
// item back into a group. `phase` must not be null.
void WaveManager::FillGroupSelector(PhaseProperties* phase)
{
    m_groupSelector.Init();
    for (int index = 0; index < phase->GetNumGroups(); ++index)
    {
        WaveEnemyGroup* group = phase->GetGroup(index);
        if (group != nullptr)
        {
            // Has to happen before a selection, which weighs the groups by m_points and m_count.
            group->SetUpGameVars(*m_templates);
        }
        // The chances given here are only a start: SelectNextGroup sets the maximum chance and the
        // mask anew for each choice.
        m_groupSelector.AddItem(
            RandomSelectorRegrowth::ChanceItem{1.0f, 1.0f, WaveManagerLocal::kGroupRegrowth, static_cast<u32>(index), 0, false});
    }
}

void WaveManager::StartPhase(PhaseProperties* phase)
{
    m_enemiesSpawned = 0;
    // The pending group belongs to the phase that is being left, so it must not survive into the
    // next one.
    m_pendingGroup = nullptr;
    m_bias = 0.0f;
    m_spawnTimer = 0.0f;
    // A null phase resets only the spawn counters above; the current phase, its timer and its
    // progress stay as they were.
    if (phase == nullptr)
    {
        return;
    }
    FillGroupSelector(phase);
    m_phaseTimer = 0.0f;
    m_phaseProgress = 0.0f;
    m_currentPhase = _GamePropertyPtr<PhaseProperties>(phase);
}

bool WaveManager::IsPhaseFinished() const
{
    PhaseProperties const* phase = m_currentPhase.Get();
    if (phase == nullptr)
    {
        return false;
    }
    // A pre-spawned phase counts as finished at once. A phase time of 0 means no time limit, so
    // such a phase never finishes here. With a time of 30, Update stops spawning when the timer
    // reaches 30, and the phase is finished just after it.
    return phase->m_preSpawn || (phase->m_phaseTime != 0.0f && m_phaseTimer > phase->m_phaseTime);
}

// The two fractions are this manager's share of the whole budget. An allowance of 40 points and a
// limit of 40 enemies, both at 0.5, give it 20 points and 20 enemies.
void WaveManager::Update(float frameTime, int allowedEnemyPoints, u32 enemyLimit, float pointsFraction, float numberFraction)
{
    using namespace WaveManagerLocal;
    PhaseProperties* phase = m_currentPhase.Get();
    if (phase == nullptr)
    {
        return;
    }
    DebugProperties const* debug = SnakeWorld::GetInstance().m_debugProperties;
    if (debug != nullptr && debug->m_enableGameProfile)
    {
        m_spawnTimer = kProfileSpawnTimer;
        allowedEnemyPoints = kProfileAllowedPoints;
        enemyLimit = kProfileEnemyLimit;
    }
    m_phaseTimer += frameTime;
    m_phaseProgress = phase->m_phaseTime != 0.0f ? m_phaseTimer / phase->m_phaseTime : 0.0f;
    // The timers still run for such a phase, but its groups come from PreSpawnPhase and not from
    // here.
    if (phase->m_preSpawn)
    {
        return;
    }
    int const points = static_cast<int>(static_cast<float>(allowedEnemyPoints) * pointsFraction);
    u32 const count = static_cast<u32>(static_cast<float>(enemyLimit) * numberFraction);
    // Truncation can bring a small share to 0, as with 1 point at 0.5. Leaving here also keeps the
    // divisions below from dividing by zero.
    if (points == 0 || count == 0)
    {
        m_pendingGroup = nullptr;
        return;
    }
    // Positive when the living enemies use up more of the points than of the head count. For 10 of
    // 20 points and 5 of 20 enemies it is 0.5 - 0.25 = 0.25.
    m_bias = static_cast<float>(m_reportedEnemyPoints) / static_cast<float>(points) -
             static_cast<float>(m_reportedEnemyCount) / static_cast<float>(count);
    m_spawnTimer += frameTime;
    // The limit is compared with the enemies created so far and is tested only before a group
    // spawns. With a limit of 10 and 8 enemies made, a group of 4 still spawns whole and brings
    // the count to 12.
    bool const limitReached = phase->m_numWavesLimit != 0 && m_enemiesSpawned >= phase->m_numWavesLimit;
    if (!limitReached && m_phaseProgress < 1.0f)
    {
        if (m_pendingGroup != nullptr)
        {
            WaveEnemyGroup* group = m_pendingGroup;
            // Both waits must have passed: the general interval and the group's own delay. The
            // timer restarts at each spawn attempt, not when a group is chosen.
            bool const timed = m_spawnTimer > GetTunables().m_enemySpawnInterval && m_spawnTimer > group->m_spawnDelay;
            // The group has to fit into what the living enemies leave free. The head counts are
            // widened to signed 64 bits because the unsigned difference would wrap when more
            // enemies live than the limit allows.
            bool const room = phase->m_overrideEnemyPointsLimit ||
                              (points - m_reportedEnemyPoints >= group->m_points &&
                               static_cast<i64>(count) - static_cast<i64>(m_reportedEnemyCount) >= group->m_count);
            if (timed && room)
            {
                // A group that finds no place is dropped all the same: another is chosen next frame.
                SpawnGroup(group);
                m_pendingGroup = nullptr;
                m_spawnTimer = 0.0f;
            }
        }
        else
        {
            // Choosing and spawning never share a frame, so a group waits here for at least one
            // update. The full allowance goes in beside the share because the per-spawn bounds are
            // fractions of it.
            m_pendingGroup = SelectNextGroup(points, count, allowedEnemyPoints, 0,
                                             phase->m_overrideEnemyPointsLimit ? GROUP_SELECTION_MOST_EXPENSIVE
                                                                               : GROUP_SELECTION_WEIGHTED);
        }
    }
    // The living enemies report again in the entity update that follows.
    m_reportedEnemyPoints = 0;
    m_reportedEnemyCount = 0;
}

void WaveManager::PostUpdate()
{
    for (auto entry = m_dropships.begin(); entry != m_dropships.end();)
    {
        if (entry->m_enemy == nullptr || entry->m_enemy->IsSetToDestroy())
        {
            // GetSpawnPositions dereferences m_enemy without a test, so an entry must leave the
            // list before its enemy is gone. Erasing returns the next entry, hence no step forward
            // in this branch.
            entry = m_dropships.erase(entry);
            continue;
        }
        ++entry;
    }
}

// Each call counts as one enemy, whatever its points, so an enemy should report once between two
// updates. The groups reach this through the link registered above.
void WaveManager::AddEnemyPoints(int points)
{
    m_reportedEnemyPoints += points;
    ++m_reportedEnemyCount;
}

u32 WaveManager::GetPhaseHash() const
{
    return m_currentPhase ? m_currentPhase->GetID().Hash() : 0;
}

// Masks the groups that do not fit the budget, then lets the selector draw among the rest; the
// unnamed parameter is ignored. With an allowance of 40, a budget of 20 and the default fractions,
// the bounds are 0 and 20. Groups worth 5, 12 and 30 then get the maximum chances 16 and 9 for the
// first two, while the third is masked. The most expensive mode would leave only the 12.
WaveEnemyGroup* WaveManager::SelectNextGroup(int budgetPoints, u32 budgetCount, int allowedPoints, int, GroupSelectionType type)
{
    PhaseProperties* phase = m_currentPhase.Get();
    int const groups = phase != nullptr ? phase->GetNumGroups() : 0;
    // A selector with a different number of items was not filled for this list of groups, and its
    // indices would point at the wrong ones.
    if (groups == 0 || m_groupSelector.GetNumItems() != static_cast<u32>(groups))
    {
        return nullptr;
    }
    ScenarioManager::Tunables const& tunables = GetTunables();
    int maxPoints = static_cast<int>(tunables.m_maxEnemyPointsPerSpawn * static_cast<float>(allowedPoints));
    // The bound comes from the full allowance but never exceeds the budget; a bound that is not
    // positive becomes 0.
    maxPoints = maxPoints > 0 ? std::min(maxPoints, budgetPoints) : 0;
    int minPoints = static_cast<int>(tunables.m_minEnemyPointsPerSpawn * static_cast<float>(allowedPoints));
    minPoints = minPoints > 0 ? std::min(minPoints, budgetPoints) : 0;
    int least = INT_MAX;
    int greatest = 0;
    int greatestAffordable = 0;
    for (int index = 0; index < groups; ++index)
    {
        WaveEnemyGroup const* group = phase->GetGroup(index);
        int const value = group != nullptr ? group->m_points : 0;
        int const members = group != nullptr ? group->m_count : 0;
        bool const affordable = minPoints <= value && value <= maxPoints && static_cast<i64>(members) < static_cast<i64>(budgetCount);
        RandomSelectorRegrowth::ChanceItem& item = m_groupSelector.GetItem(static_cast<u32>(index));
        // Cheaper groups weigh more.
        item.m_maximumChance = static_cast<float>(maxPoints - value + 1);
        item.m_masked = !affordable;
        least = std::min(least, value);
        greatest = std::max(greatest, value);
        if (affordable)
        {
            greatestAffordable = std::max(greatestAffordable, value);
        }
    }
    auto valueAt = [phase](int index) {
        WaveEnemyGroup const* group = phase->GetGroup(index);
        return group != nullptr ? group->m_points : 0;
    };
    auto unmaskedCount = [this, groups]() {
        int unmasked = 0;
        for (int index = 0; index < groups; ++index)
        {
            unmasked += m_groupSelector.GetItem(static_cast<u32>(index)).m_masked ? 0 : 1;
        }
        return unmasked;
    };
    if (type == GROUP_SELECTION_MOST_EXPENSIVE)
    {
        for (int index = 0; index < groups; ++index)
        {
            RandomSelectorRegrowth::ChanceItem& item = m_groupSelector.GetItem(static_cast<u32>(index));
            // Groups already masked stay so. Several groups of the same highest affordable value
            // remain on offer together.
            item.m_masked = item.m_masked || valueAt(index) != greatestAffordable;
        }
    }
    // When nothing fits, the choice is widened instead of given up. If all groups cost too much,
    // the cheapest are offered: worth 25 and 40 against a maximum of 20, only the 25 is. If all
    // fall below the minimum, the dearest are offered. Otherwise the groups above the maximum are.
    if (unmaskedCount() == 0)
    {
        for (int index = 0; index < groups; ++index)
        {
            int const value = valueAt(index);
            bool selectable = false;
            if (least > maxPoints)
            {
                selectable = value == least;
            }
            else if (greatest < minPoints)
            {
                selectable = value == greatest;
            }
            else
            {
                selectable = value > maxPoints;
            }
            m_groupSelector.GetItem(static_cast<u32>(index)).m_masked = !selectable;
        }
    }
    // Reached when the values fit but the head count does not, for instance; then each group is on
    // offer.
    if (unmaskedCount() == 0)
    {
        for (int index = 0; index < groups; ++index)
        {
            m_groupSelector.GetItem(static_cast<u32>(index)).m_masked = false;
        }
    }
    m_groupSelector.UpdateRegrowth();
    return phase->GetGroup(static_cast<int>(m_groupSelector.SelectItem()));
}

ScenarioManager::Tunables const& WaveManager::GetTunables() const
{
    return m_tunables != nullptr ? *m_tunables : WaveManagerLocal::s_defaultTunables;
}

Map* WaveManager::GetMap() const
{
    return m_map;
}

// Returns false when there is no place to spawn. `waypoint` is reset to null and stays so for
// units that get none, but the two positions are written only where a case sets them, so the
// caller has to initialise both.
bool WaveManager::GetSpawnPositions(int behaviour, int objective, _Vector2<float>& spawnPosition,
                                    _Vector2<float>& spawnTarget, WayPointInstance*& waypoint)
{
    using namespace WaveManagerLocal;
    waypoint = nullptr;
    Map* map = GetMap();
    MapSection* section = map != nullptr ? map->GetCurrentSection() : nullptr;
    _Vector2<float> camera;
    float width = 0.0f;
    CameraView(camera, width);
    // Objective units gather around the middle of the section instead of the camera. Turrets are
    // excepted because they need a turret point, which the switch below finds.
    if (objective == EnemyObjective::ENEMYOBJECTIVE_DESTROY && behaviour != EnemyBehaviour::ENEMYBEHAVIOUR_TURRET)
    {
        if (section == nullptr)
        {
            return false;
        }
        Vantle::VantleRectangleT<float> const& bounds = section->GetBounds();
        _Vector2<float> const centre((bounds.left + bounds.right) * 0.5f, (bounds.top + bounds.bottom) * 0.5f);
        WayPointInstance* central = section->GetWaypointClosestToPos(centre);
        if (central == nullptr)
        {
            return false;
        }
        central->GetSpawnPos(spawnPosition, kObjectiveSpawnDistance);
        spawnTarget = central->GetPosition();
        if (behaviour == EnemyBehaviour::ENEMYBEHAVIOUR_GROUND || behaviour == EnemyBehaviour::ENEMYBEHAVIOUR_BOSS_MECH)
        {
            waypoint = central;
            return true;
        }
        // Units other than ground troops and the boss mech are spread out and get their own spawn
        // point as target. With a view 100 wide they stand 20 from the gathering point.
        spawnPosition = RandomAround(spawnPosition, kObjectiveScatterWidths * width);
        spawnTarget = spawnPosition;
        if (behaviour == EnemyBehaviour::ENEMYBEHAVIOUR_DROPSHIP)
        {
            waypoint = central;
        }
        return true;
    }
    switch (behaviour)
    {
    case EnemyBehaviour::ENEMYBEHAVIOUR_GROUND:
    {
        // While there are dropships, ground troops come only from them and do not walk in from off
        // screen.
        if (!m_dropships.empty())
        {
            DropshipEntry& entry = m_dropships[Math::g_random.NextBelow(static_cast<u32>(m_dropships.size()))];
            // Only the dropship drawn is asked, even if another one is idle. The failure makes
            // Update drop the group and choose again.
            if (entry.m_enemy->GetState() != Enemy::STATE_IDLE)
            {
                return false;
            }
            spawnPosition = entry.m_enemy->GetPos();
            EnemyGroup const* group = entry.m_enemy->GetGroup();
            WayPointInstance const* at = group != nullptr ? group->GetCurrentWaypoint() : nullptr;
            std::vector<WayPointInstance*> const* links = at != nullptr ? &at->GetNeighbours() : nullptr;
            if (links == nullptr || links->empty())
            {
                // A dropship with nowhere to send its troops drops them where it hovers.
                spawnTarget = spawnPosition;
                return true;
            }
            // The counter belongs to the dropship and sends its successive groups to the
            // neighbours in turn: with three links they go to 0, 1, 2 and then 0 again.
            waypoint = (*links)[static_cast<size_t>(entry.m_counter) % links->size()];
            ++entry.m_counter;
            spawnTarget = waypoint->GetPosition();
            return true;
        }
        WayPointInstance* offScreen = section != nullptr ? section->GetOffScreenWaypoint() : nullptr;
        if (offScreen == nullptr)
        {
            return false;
        }
        offScreen->GetSpawnPos(spawnPosition, kGroundSpawnDistance);
        spawnTarget = offScreen->GetPosition();
        waypoint = offScreen;
        return true;
    }
    case EnemyBehaviour::ENEMYBEHAVIOUR_HELICOPTER:
    case EnemyBehaviour::ENEMYBEHAVIOUR_BOSS_MECH:
        // The circle's radius is 0.7 of the view's width, while its side edges lie 0.5 from the
        // centre. For a width of 100 that is 70 against 50, so a unit coming straight from the
        // side starts out of view.
        spawnPosition = RandomAround(camera, kAirSpawnWidths * width);
        spawnTarget = camera;
        return true;
    case EnemyBehaviour::ENEMYBEHAVIOUR_BOMBER:
    case EnemyBehaviour::ENEMYBEHAVIOUR_BOMB_TRUCK:
    case EnemyBehaviour::ENEMYBEHAVIOUR_MELEE_CRAWLER:
        spawnPosition = RandomAround(camera, kAirSpawnWidths * width);
        // These units get neither a waypoint nor a target here; `spawnTarget` keeps the caller's
        // value.
        return true;
    case EnemyBehaviour::ENEMYBEHAVIOUR_TURRET:
    {
        WayPointInstance* point = section != nullptr ? section->GetOffScreenTurretPoint() : nullptr;
        if (point == nullptr)
        {
            return false;
        }
        spawnPosition = point->GetPosition();
        spawnTarget = spawnPosition;
        waypoint = point;
        return true;
    }
    case EnemyBehaviour::ENEMYBEHAVIOUR_DROPSHIP:
    {
        // The dropship starts on the circle around the view but heads for a waypoint on screen,
        // whose neighbours later serve as destinations for its troops.
        WayPointInstance* onScreen = section != nullptr ? section->GetOnScreenWaypoint() : nullptr;
        if (onScreen == nullptr)
        {
            return false;
        }
        spawnPosition = RandomAround(camera, kAirSpawnWidths * width);
        spawnTarget = onScreen->GetPosition();
        waypoint = onScreen;
        return true;
    }
    default:
        return true;
    }
}

// Spawns on behalf of this wave, so the enemies count towards its totals. One enemy made is enough
// for true, even if others of the group failed or lost their chance roll.
bool WaveManager::SpawnGroup(WaveEnemyGroup* group)
{
    if (group == nullptr)
    {
        return false;
    }
    _Vector2<float> spawnPosition;
    _Vector2<float> spawnTarget;
    WayPointInstance* waypoint = nullptr;
    if (!GetSpawnPositions(group->m_behaviour, group->m_objective, spawnPosition, spawnTarget, waypoint))
    {
        return false;
    }
    return SpawnEntries(group, spawnPosition, spawnTarget, waypoint, this, nullptr) > 0;
}

// Places the group on a given waypoint and passes no wave, so these enemies change none of this
// manager's counters, get no phase key and are not listed as dropships.
bool WaveManager::SpawnGroup(WaveEnemyGroup* group, EnemyGroup* formation, WayPointInstance* waypoint)
{
    if (group == nullptr || waypoint == nullptr)
    {
        return false;
    }
    return SpawnEntries(group, waypoint->GetPosition(), waypoint->GetPosition(), waypoint, nullptr, formation) > 0;
}

// Makes the enemies of each entry and returns how many there are. `wave` decides the bookkeeping:
// with one, formations are created as needed and the counters rise; without one, the enemies only
// join the `formation` passed in, which may be null.
int WaveManager::SpawnEntries(WaveEnemyGroup* group, _Vector2<float> const& spawnPosition, _Vector2<float> const& spawnTarget,
                              WayPointInstance* waypoint, WaveManager* wave, EnemyGroup* formation)
{
    EntityManager* manager = EntityManager::GetInstance();
    GamePropertyContainer* entries = group->m_enemies.Get();
    if (manager == nullptr || entries == nullptr)
    {
        return 0;
    }
    int created = 0;
    for (int index = 0; index < entries->GetSize(); ++index)
    {
        WaveEnemy const* entry = ChildAtOfClass<WaveEnemy>(entries, index);
        if (entry == nullptr)
        {
            continue;
        }
        int count = entry->m_numberToSpawn;
        if (entry->m_numberToSpawnRange >= 1)
        {
            // The range is exclusive at its top: a number of 2 with a range of 3 gives 2, 3 or 4
            // enemies.
            count += static_cast<int>(Math::g_random.NextBelow(static_cast<u32>(entry->m_numberToSpawnRange)));
        }
        for (int repeat = 0; repeat < count; ++repeat)
        {
            // The chance is rolled for each enemy separately, so a group can come out smaller than
            // its count or even empty.
            if (Math::g_random.NextUnit() > entry->m_chanceToSpawn)
            {
                continue;
            }
            float const across =
                entry->m_spawnOffsetPerpendicularRange > 0.0f ? Math::g_random.NextUnit() * entry->m_spawnOffsetPerpendicularRange : 0.0f;
            float const along =
                entry->m_spawnOffsetToTargetRange > 0.0f ? Math::g_random.NextUnit() * entry->m_spawnOffsetToTargetRange : 0.0f;
            // Subtracting half the range centres the scatter on the offset: an offset of 10 with a
            // range of 4 gives values from 8 to 12.
            float const dx = along + entry->m_spawnOffsetToTarget - entry->m_spawnOffsetToTargetRange / 2.0f;
            float const dy = across + entry->m_spawnOffsetPerpendicular - entry->m_spawnOffsetPerpendicularRange / 2.0f;
            EntitySpawnInfo info;
            info.m_position = _Vector2<float>(spawnPosition.x + dx, spawnPosition.y + dy);
            Enemy* enemy = dynamic_cast<Enemy*>(manager->Create(ENTITY_TYPE_ENEMY, &info, entry->m_enemyType));
            if (enemy == nullptr)
            {
                FightReport::Report(FightReport::ENEMY_POOL_EXHAUSTED, "an enemy could not be made; its group spawns without it");
                continue;
            }
            ++created;
            if (wave != nullptr)
            {
                ++wave->m_enemiesSpawned;
                // The first enemy made opens the formation and leads it, and later enemies join,
                // across entries too, because the variable keeps its value. With separate
                // formations each enemy leads its own: three enemies make three formations instead
                // of one.
                if (formation == nullptr || group->m_separateFormations)
                {
                    formation = new EnemyGroup(wave);
                    formation->AddMember(enemy);
                    formation->SetLeader(enemy);
                    formation->SetNextWaypoint(waypoint);
                }
                else
                {
                    formation->AddMember(enemy);
                }
            }
            else if (formation != nullptr)
            {
                formation->AddMember(enemy);
                // A formation that already has a leader keeps it; otherwise the first enemy made
                // takes the lead.
                if (formation->GetLeader() == nullptr)
                {
                    formation->SetLeader(enemy);
                }
            }
            enemy->SetGroup(formation);
            // The target is shifted by the same offset as the spawn position, so the enemies keep
            // their spacing on arrival. Group, target and phase key are all set before
            // InitBehaviour, so that they are in place when the behaviour starts.
            enemy->SetSpawnTargetPos(_Vector2<float>(spawnTarget.x + dx, spawnTarget.y + dy));
            if (wave != nullptr)
            {
                enemy->SetSpawnPhaseKey(wave->GetPhaseHash());
            }
            enemy->InitBehaviour();
            if (wave == nullptr)
            {
                continue;
            }
            EnemyProperties const* properties = enemy->GetEnemyProperties();
            // Goes by the enemy's own properties and not by the objective of the group it came
            // with.
            if (properties != nullptr && properties->m_objective == EnemyObjective::ENEMYOBJECTIVE_DESTROY)
            {
                ++wave->m_objectiveEnemiesSpawned;
            }
            if (WaveManagerLocal::BehaviourOf(enemy) == EnemyBehaviour::ENEMYBEHAVIOUR_DROPSHIP)
            {
                // From now on ground groups can be dropped from this enemy, beginning with the
                // first neighbour of its waypoint.
                wave->m_dropships.push_back(DropshipEntry{enemy, 0});
            }
        }
    }
    return created;
}

// Spawns a phase's groups one after another without waiting for timers. The points left serve as
// both budget and allowance, so at the default fraction of 0.5 a group may cost up to half of
// them. From 40 points the first may cost 20; if it costs 12, 28 remain and the next may cost 14.
void WaveManager::PreSpawnPhase(PhaseProperties* phase, int enemyPoints)
{
    m_dropships.clear();
    if (phase == nullptr)
    {
        return;
    }
    FillGroupSelector(phase);
    m_currentPhase = _GamePropertyPtr<PhaseProperties>(phase);
    int remaining = enemyPoints;
    for (int spawned = 1;; ++spawned)
    {
        // Without points the zero budget fits no group, and the fallback in SelectNextGroup offers
        // the cheapest if all groups cost something.
        WaveEnemyGroup* group = enemyPoints >= 1
                                    ? SelectNextGroup(remaining, WaveManagerLocal::kPreSpawnCountBudget, remaining, 0, GROUP_SELECTION_WEIGHTED)
                                    : SelectNextGroup(0, 0, 0, 0, GROUP_SELECTION_WEIGHTED);
        // Ends the whole run when no group was chosen, no place was found or no enemy was made. A
        // null group therefore never reaches the subtraction below.
        if (!SpawnGroup(group))
        {
            return;
        }
        // Here the limit counts groups, not enemies. With a limit set, running out of points does
        // not end the loop; the selection goes on through its fallback until the limit is met.
        if (phase->m_numWavesLimit != 0 && spawned >= phase->m_numWavesLimit)
        {
            return;
        }
        remaining -= group->m_points;
        // Without a wave limit the cheapest groups would stay on offer for ever: stop once the
        // points are spent.
        if (phase->m_numWavesLimit == 0 && remaining <= 0)
        {
            return;
        }
    }
}
