#include "Scenario.h"

#include "Building.h"
#include "BuildingProperties.h"
#include "CameoSequenceProperties.h"
#include "ContinentProperties.h"
#include "IGameHost.h"
#include "Map.h"
#include "MapSection.h"
#include "MissionProperties.h"
#include "PhaseProperties.h"
#include "WorldManager.h"
#include "WorldPropertyDeclare.h"

#include "audio/cues/SoundProperties.h"
#include "core/math/Random.h"
#include "game/base/DebugProperties.h"
#include "game/base/GameTextUtilities.h"
#include "game/entities/Enemy.h"
#include "game/entities/EnemyProperties.h"
#include "game/entities/EntityManager.h"
#include "game/entities/EntityTypes.h"
#include "game/robot/Snake.h"
#include "game/robot/SnakeWorld.h"
#include "ui/components/Component.h"
#include "ui/widgets/text/ComponentText.h"

#include <algorithm>

namespace
{
namespace ScenarioLocal
{
const float kFinalAlertDelay = 4.0f;
const float kReportTime = 1.0f;
const char* const kCameoBox = "@cameo";
const char* const kTickerText = "@tickerText";

WorldManager* GetWorld()
{
    IGameHost* host = IGameHost::Get();
    return host != nullptr ? host->GetWorldManager() : nullptr;
}

Snake* GetRobot()
{
    return SnakeWorld::GetInstance().m_snake;
}

u32 SessionScore()
{
    IGameHost* host = IGameHost::Get();
    return host != nullptr ? host->GetScoring().m_score : 0u;
}
} // namespace ScenarioLocal
} // namespace

Scenario* Scenario::s_active = nullptr;

Scenario::Scenario()
    : m_objectiveEnemyKills(0), m_objectiveBuildingKills(0), m_mainPhaseIndex(0), m_specialPhaseIndex(-1),
      m_scenarioTime(0.0f), m_phaseTimer(0.0f), m_state(STATE_ENDED), m_reportTimer(0.0f), m_finalAlertDelay(0.0f),
      m_manager(nullptr), m_result(Scoring::RESULT_NONE), m_pendingResult(Scoring::RESULT_NONE), m_numPowerups(0),
      m_startScore(0), m_lastTargetValue(1.0f), m_powerupCollected(false), m_abortRequested(false), m_hudRoot(nullptr)
{
}

Scenario::~Scenario()
{
    Destroy();
    if (s_active == this)
    {
        s_active = nullptr;
    }
}

void Scenario::Init(ScenarioProperties* properties, ScenarioManager* manager, int powerups)
{
    m_abortRequested = false;
    m_powerupCollected = false;
    m_lastTargetValue = 1.0f;
    m_manager = manager;
    m_numPowerups = powerups;
    m_startScore = ScenarioLocal::SessionScore();
    m_objectiveEnemyKills = m_objectiveBuildingKills = 0;
    m_scenarioTime = 0.0f;
    m_finalAlertDelay = 0.0f;
    m_currentCameo = _GamePropertyPtr<CameoSequenceProperties>();
    m_result = m_pendingResult = Scoring::RESULT_NONE;
    m_properties = _GamePropertyPtr<ScenarioProperties>(properties);
    m_mainWaves.Init();
    m_specialWaves.Init();
    m_phaseList.clear();
    m_mainPhaseIndex = 0;
    m_specialPhaseIndex = -1;
    if (properties == nullptr)
    {
        m_state = STATE_ENDED;
        return;
    }

    GamePropertyContainer* phases = properties->m_phases.Get();
    u32 const available = phases != nullptr ? static_cast<u32>(phases->GetSize()) : 0u;
    int count = properties->m_numPhasesMin;
    if (properties->m_numPhasesRange >= 1)
    {
        count += static_cast<int>(Math::g_random.NextBelow(static_cast<u32>(properties->m_numPhasesRange)));
    }
    std::vector<u32> order(available);
    for (u32 index = 0; index < available; ++index)
    {
        order[index] = index;
    }
    if (available > 0)
    {
        ShuffleIndices(order.data(), available);
    }
    count = std::max(0, std::min(count, static_cast<int>(available)));
    for (int index = 0; index < count; ++index)
    {
        m_phaseList.push_back(phases->GetChild(static_cast<int>(order[index]))->GetID());
    }

    ToTravelling();

    GamePropertyContainer* specials = properties->m_specialPhases.Get();
    if (specials != nullptr && specials->GetSize() > 0 && manager != nullptr)
    {
        PhaseProperties* first = manager->GetPhaseProps(specials->GetChild(0)->GetID());
        if (first != nullptr && first->m_preSpawn)
        {
            m_specialWaves.PreSpawnPhase(
                first, static_cast<int>(properties->m_enemyPointsAllocation * static_cast<float>(manager->GetAllowedEnemyPoints())));
            m_specialPhaseIndex = 0;
        }
    }
}

bool Scenario::IsRobotIdle() const
{
    Snake* robot = ScenarioLocal::GetRobot();
    return robot != nullptr && robot->GetState() == kRobotIdleState;
}

bool Scenario::IsMissionFinale() const
{
    MissionProperties* mission = m_manager != nullptr ? m_manager->GetMission() : nullptr;
    return mission != nullptr && m_manager->GetScenarioCounter() >= mission->m_scenariosBeforeFinale;
}

void Scenario::ToTravelling()
{
    m_state = STATE_TRAVELLING;
    Map* map = Map::GetInstance();
    Vantle::AsciiString section;
    WorldManager* world = ScenarioLocal::GetWorld();
    WorldManager::CityBase* city = world != nullptr ? world->GetSessionCity() : nullptr;
    if (!m_properties->m_noSpecificLocation && city != nullptr && city->GetContinent() != nullptr)
    {
        GamePropertyContainer* locations = m_properties->m_locations.Get();
        int const found = locations != nullptr ? locations->FindChildIterator(city->GetContinent()->GetID()) : -1;
        if (found >= 0)
        {
            section = locations->GetChild(found)->GetValueAsString();
        }
    }
    if (IsMissionFinale())
    {
        m_finalAlertDelay = ScenarioLocal::kFinalAlertDelay;
    }
    if (map != nullptr)
    {
        map->SetNextMapSection(section);
        _Vector2<float> start;
        map->GetSectionStartPos(start);
        if (Snake* robot = ScenarioLocal::GetRobot())
        {
            robot->SetMapTarget(start);
        }
    }
    m_phaseTimer = 0.0f;
}

void Scenario::UpdateTravelling(float dt)
{
    if (m_finalAlertDelay > 0.0f)
    {
        m_finalAlertDelay -= dt;
        if (m_finalAlertDelay <= 0.0f && IsMissionFinale())
        {
            ShowRandomCameo(m_properties->m_cameoOpening.Get());
        }
    }
    Snake* robot = ScenarioLocal::GetRobot();
    if (robot == nullptr || !robot->IsGoingToTarget())
    {
        ToExecuting();
    }
}

void Scenario::ToExecuting()
{
    if (Map* map = Map::GetInstance())
    {
        map->ClearPreviousSection();
    }
    m_phaseTimer = 0.0f;
    m_mainPhaseIndex = 0;
    if (!m_phaseList.empty())
    {
        BeginPhase(m_phaseList.front());
    }
    MissionProperties* mission = m_manager != nullptr ? m_manager->GetMission() : nullptr;
    if (mission != nullptr && IsMissionFinale())
    {
        // The opening dialogue came with the final alert.
        m_reportTimer = 0.0f;
    }
    else
    {
        ShowRandomCameo(m_properties->m_cameoOpening.Get());
    }
    m_state = STATE_EXECUTING;
}

void Scenario::BeginPhase(Vantle::AsciiString const& id)
{
    PhaseProperties* phase = m_manager != nullptr ? m_manager->GetPhaseProps(id) : nullptr;
    if (phase == nullptr)
    {
        return;
    }
    m_mainWaves.StartPhase(phase);
    m_manager->CountWaveBegun();
    ShowRandomCameo(phase->m_introCameo.Get());
}

bool Scenario::IsPhaseFinished(WaveManager const& waves)
{
    PhaseProperties* phase = waves.GetCurrentPhase();
    if (phase == nullptr)
    {
        return false;
    }
    return phase->m_preSpawn || (phase->m_phaseTime != 0.0f && waves.GetPhaseTimer() > phase->m_phaseTime);
}

bool Scenario::IsSpecialPhaseActive() const
{
    return m_specialWaves.GetCurrentPhase() != nullptr && !IsPhaseFinished(m_specialWaves);
}

void Scenario::UpdateExecuting(float dt)
{
    if (m_abortRequested)
    {
        m_phaseTimer = 0.0f;
        m_state = STATE_ENDING;
        return;
    }
    int const points = m_manager != nullptr ? m_manager->GetAllowedEnemyPoints() : 0;
    u32 const limit = m_manager != nullptr ? static_cast<u32>(std::max(0, m_manager->GetEnemyLimit())) : 0u;
    float pointsShare = m_properties->m_enemyPointsAllocation;
    float numberShare = m_properties->m_enemyNumberAllocation;
    if (!IsSpecialPhaseActive())
    {
        pointsShare = numberShare = 0.0f;
    }
    m_mainWaves.Update(dt, points, limit, 1.0f - pointsShare, 1.0f - numberShare);
    m_specialWaves.Update(dt, points, limit, pointsShare, numberShare);
    PlaceMissingPreSpawn();
    bool const specialsDone = UpdateSpecialPhases();
    bool const mainsDone = UpdateMainPhases();
    EvaluateCompletion(mainsDone, specialsDone);
}

void Scenario::PlaceMissingPreSpawn()
{
    PhaseProperties* phase = m_specialWaves.GetCurrentPhase();
    if (phase == nullptr || !phase->m_preSpawn || m_specialWaves.GetEnemiesSpawned() > 0 || m_manager == nullptr)
    {
        return;
    }
    // The section the scenario travels to has no waypoint on screen when the scenario starts, so
    // troops that walk in from beyond the view have nowhere to start from until the robot has
    // arrived: they are placed then.
    m_specialWaves.PreSpawnPhase(
        phase, static_cast<int>(m_properties->m_enemyPointsAllocation * static_cast<float>(m_manager->GetAllowedEnemyPoints())));
}

bool Scenario::UpdateSpecialPhases()
{
    GamePropertyContainer* specials = m_properties->m_specialPhases.Get();
    int const count = specials != nullptr ? specials->GetSize() : 0;
    if (m_specialWaves.GetCurrentPhase() == nullptr)
    {
        if (m_phaseTimer <= m_properties->m_specialWaveDelay)
        {
            return false;
        }
        if (count == 0)
        {
            return m_properties->m_specialWaveDelay > 0.0f;
        }
        m_specialPhaseIndex = 0;
        PhaseProperties* first = m_manager != nullptr ? m_manager->GetPhaseProps(specials->GetChild(0)->GetID()) : nullptr;
        if (first != nullptr && !first->m_preSpawn)
        {
            m_specialWaves.StartPhase(first);
        }
        return false;
    }
    if (!IsPhaseFinished(m_specialWaves))
    {
        return false;
    }
    ++m_specialPhaseIndex;
    if (m_specialPhaseIndex >= count)
    {
        return true;
    }
    PhaseProperties* next =
        m_manager != nullptr ? m_manager->GetPhaseProps(specials->GetChild(m_specialPhaseIndex)->GetID()) : nullptr;
    if (next == nullptr)
    {
        return true;
    }
    m_specialWaves.StartPhase(next);
    return false;
}

bool Scenario::UpdateMainPhases()
{
    if (m_mainWaves.GetCurrentPhase() != nullptr && !IsPhaseFinished(m_mainWaves))
    {
        return false;
    }
    ++m_mainPhaseIndex;
    if (m_mainPhaseIndex < static_cast<int>(m_phaseList.size()))
    {
        BeginPhase(m_phaseList[m_mainPhaseIndex]);
        return false;
    }
    return true;
}

bool Scenario::AnyLivingEnemyOfPhase(u32 hash) const
{
    EntityManager* manager = EntityManager::GetInstance();
    if (manager == nullptr)
    {
        return false;
    }
    for (IEntity* entity = manager->GetFirst(ENTITY_TYPE_ENEMY); entity != manager->GetLast(ENTITY_TYPE_ENEMY);
         entity = entity->GetNext())
    {
        if (!entity->IsSetToDestroy() && static_cast<Enemy const*>(entity)->GetSpawnPhaseKey() == hash)
        {
            return true;
        }
    }
    return false;
}

void Scenario::EvaluateCompletion(bool mainsDone, bool specialsDone)
{
    bool const phasesDone = mainsDone || specialsDone;
    if (m_result != Scoring::RESULT_NONE)
    {
        return;
    }
    bool success = false;
    switch (m_properties->m_completeCondition)
    {
    case SCENARIO_CONDITION_SURVIVE:
        success = phasesDone;
        break;
    case SCENARIO_CONDITION_DESTROY_ENEMIES:
        // Targets that could be placed nowhere leave nothing to destroy: the scenario is then won
        // by outlasting its main phases rather than waiting for ever.
        success = m_specialWaves.GetEnemiesSpawned() > 0 ? !AnyLivingEnemyOfPhase(m_specialWaves.GetPhaseHash())
                                                         : mainsDone;
        break;
    case SCENARIO_CONDITION_DESTROY_BUILDING:
    {
        Map* map = Map::GetInstance();
        MapSection* section = map != nullptr ? map->GetCurrentSection() : nullptr;
        success = section == nullptr || section->GetObjectiveBuildingCount() == 0;
        break;
    }
    case SCENARIO_CONDITION_DESTROY_TARGET_ENEMY:
        success = m_specialWaves.GetObjectiveEnemiesSpawned() == 0;
        break;
    case SCENARIO_CONDITION_COLLECT_POWERUP:
        success = m_powerupCollected;
        break;
    default:
        break;
    }
    if (success)
    {
        EndScenario(Scoring::RESULT_WON);
    }
}

void Scenario::EndScenario(Scoring::ResultType result)
{
    WorldManager* world = ScenarioLocal::GetWorld();
    DebugProperties const* debug = world != nullptr ? world->GetDebugProperties() : nullptr;
    if (debug != nullptr && debug->m_disableScenarioProgression)
    {
        return;
    }
    if (!IsRobotIdle() || (m_state == STATE_TRAVELLING && !m_abortRequested))
    {
        // Applied once the robot is back in play, or once the scenario executes.
        m_pendingResult = result;
        if (m_state == STATE_TRAVELLING)
        {
            m_abortRequested = true;
        }
        return;
    }
    m_result = result;
    m_pendingResult = Scoring::RESULT_NONE;
    if (result == Scoring::RESULT_WON)
    {
        if (!IsMissionFinale())
        {
            ShowRandomCameo(m_properties->m_cameoSuccess.Get());
        }
        if (SoundProperties* sounds = SoundProperties::GetGameSoundProperties())
        {
            sounds->PlayCue(m_properties->m_completionSound);
        }
        m_reportTimer = 0.0f;
        if (IGameHost* host = IGameHost::Get())
        {
            host->GetScoring().AddToScore(m_properties->m_bonusPoints);
        }
    }
    else
    {
        ShowRandomCameo(m_properties->m_cameoFail.Get());
    }
    if (m_state >= STATE_EXECUTING)
    {
        m_phaseTimer = 0.0f;
        m_state = STATE_ENDING;
    }
    else
    {
        m_abortRequested = true;
    }
}

void Scenario::Update(float frameTime)
{
    if (!m_properties)
    {
        return;
    }
    m_scenarioTime += frameTime;
    m_phaseTimer += frameTime;
    if (!m_currentCameo)
    {
        m_reportTimer += frameTime;
    }
    switch (m_state)
    {
    case STATE_TRAVELLING:
        UpdateTravelling(frameTime);
        break;
    case STATE_EXECUTING:
        UpdateExecuting(frameTime);
        break;
    case STATE_ENDING:
        if (!m_currentCameo)
        {
            m_state = STATE_ENDED;
        }
        break;
    case STATE_ENDED:
        break;
    }
    if (m_currentCameo)
    {
        if (m_currentCameo->IsFinished())
        {
            m_currentCameo = _GamePropertyPtr<CameoSequenceProperties>();
        }
        else
        {
            m_currentCameo->Update(frameTime);
        }
    }
    // A travelling scenario takes its result once it executes.
    if (m_pendingResult != Scoring::RESULT_NONE && IsRobotIdle() && m_state != STATE_TRAVELLING)
    {
        EndScenario(m_pendingResult);
    }
}

void Scenario::PostUpdate()
{
    m_mainWaves.PostUpdate();
    m_specialWaves.PostUpdate();
}

void Scenario::ShowRandomCameo(GamePropertyContainer* cameos)
{
    if (cameos == nullptr || cameos->GetSize() == 0)
    {
        return;
    }
    u32 const index = Math::g_random.NextBelow(static_cast<u32>(cameos->GetSize()));
    ShowCameo(ChildAtOfClass<CameoSequenceProperties>(cameos, static_cast<int>(index)));
}

void Scenario::ShowCameo(CameoSequenceProperties* cameo)
{
    if (cameo == nullptr || !IsRobotIdle() || m_hudRoot == nullptr)
    {
        return;
    }
    Vantle::Component* box = m_hudRoot->GetComponent(Vantle::AsciiString(ScenarioLocal::kCameoBox));
    Vantle::Component* text = m_hudRoot->GetComponent(Vantle::AsciiString(ScenarioLocal::kTickerText));
    Vantle::ComponentText* line = text != nullptr && text->IsInstanceOf(Vantle::ComponentText::GetTypeInfoStatic())
                                      ? static_cast<Vantle::ComponentText*>(text)
                                      : nullptr;
    m_currentCameo = _GamePropertyPtr<CameoSequenceProperties>(cameo);
    cameo->ShowCameo(box, line, m_manager != nullptr ? m_manager->GetCameoDefinitions() : nullptr);
}

void Scenario::PlayRespawnCameo()
{
    if (m_manager == nullptr)
    {
        return;
    }
    ShowCameo(static_cast<CameoSequenceProperties*>(
        GameProperty::TryCastTo(m_manager->GetRespawnCameo(), &CameoSequenceProperties::TypeInfo)));
}

void Scenario::OnEnemyKill(Enemy* enemy)
{
    EnemyProperties* properties = enemy != nullptr ? enemy->GetEnemyProperties() : nullptr;
    if (properties == nullptr || properties->m_objective != EnemyObjective::ENEMYOBJECTIVE_DESTROY)
    {
        return;
    }
    ++m_objectiveEnemyKills;
    if (m_properties && m_properties->m_completeCondition == SCENARIO_CONDITION_DESTROY_TARGET_ENEMY &&
        m_objectiveEnemyKills == static_cast<int>(m_specialWaves.GetObjectiveEnemiesSpawned()))
    {
        EndScenario(Scoring::RESULT_WON);
    }
}

void Scenario::OnBuildingKill(Building* building)
{
    BuildingProperties* properties = building != nullptr ? building->GetBuildingProperties() : nullptr;
    if (!m_properties || m_properties->m_completeCondition != SCENARIO_CONDITION_DESTROY_BUILDING ||
        properties == nullptr || properties->m_objective != BuildingObjective::BUILDINGOBJECTIVE_DESTROY)
    {
        return;
    }
    ++m_objectiveBuildingKills;
    Map* map = Map::GetInstance();
    MapSection* section = map != nullptr ? map->GetCurrentSection() : nullptr;
    if (section == nullptr || m_objectiveBuildingKills >= section->GetObjectiveBuildingCount())
    {
        EndScenario(Scoring::RESULT_WON);
    }
}

void Scenario::OnTargetEnemyDamaged(float value)
{
    GamePropertyContainer* triggered = m_properties ? m_properties->m_triggeredCameos.Get() : nullptr;
    if (value > 0.0f && triggered != nullptr)
    {
        for (int index = 0; index < triggered->GetSize(); ++index)
        {
            MidScenarioCameoProp* trigger = ChildAtOfClass<MidScenarioCameoProp>(triggered, index);
            if (trigger != nullptr && trigger->m_trigger == CAMEOTRIGGER_TARGET_HEALTH && trigger->m_param > value &&
                trigger->m_param <= m_lastTargetValue)
            {
                ShowRandomCameo(trigger->m_cameo.Get());
            }
        }
    }
    m_lastTargetValue = value;
}
