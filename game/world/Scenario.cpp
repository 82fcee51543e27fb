/*
 * Runs one scenario from the robot's journey to its section, through the enemy phases, to a
 * result. Init draws the phases and starts the travelling state; Update then steps travelling,
 * executing, ending and ended, and PostUpdate finishes the waves' frame. Main and special waves
 * run side by side and share one enemy budget. Completion checks and kill callbacks both lead to
 * EndScenario, which may park the result until Update can apply it. What the player sees goes
 * through the show handler, and an accepted dialogue in m_currentCameo holds back several steps.
 * SetMap must come before Init, which already sends the robot to the map's section.
 */
#include "Scenario.h"

#include "Building.h"
#include "BuildingProperties.h"
#include "CameoSequenceProperties.h"
#include "ContinentProperties.h"
#include "CityLinks.h"
#include "Map.h"
#include "MapSection.h"
#include "MissionProperties.h"
#include "PhaseProperties.h"
#include "WorldManager.h"
#include "WorldPropertyDeclare.h"

#include "audio/cues/SoundProperties.h"
#include "audio/sound/SoundManager.h"
#include "core/math/Random.h"
#include "game/base/DebugProperties.h"
#include "game/base/GameCamera.h"
#include "game/base/GameTextUtilities.h"
#include "game/entities/Enemy.h"
#include "game/entities/EnemyProperties.h"
#include "game/entities/Entity.h"
#include "game/entities/EntityGameLinks.h"
#include "game/entities/EntityManager.h"
#include "game/entities/EntityTypes.h"
#include "game/robot/Snake.h"
#include "game/robot/SnakeSegment.h"
#include "game/robot/SnakeWorld.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace
{
namespace ScenarioLocal
{
const float kFinalAlertDelay = 4.0f;
// Counted while no dialogue is running, so a report stays up through a dialogue and for this long
// besides.
const float kReportTime = 1.0f;
/// The camera releases a waiting target once the robot is this share of the view's width away.
const float kPanReleaseWidth = 0.8f;
const char* const kGameplaySong = "musicGameplay";

Snake* GetRobot()
{
    return SnakeWorld::GetInstance().m_snake;
}

void PlaySong(Vantle::AsciiString const& song)
{
    if (Vantle::SoundManager* sound = Vantle::SoundManager::GetInstance())
    {
        sound->SongPlay(song._GetPtr());
    }
}

void StopSong()
{
    if (Vantle::SoundManager* sound = Vantle::SoundManager::GetInstance())
    {
        sound->SongStop();
    }
}

std::string Format(char const* format, ...) __attribute__((format(printf, 1, 2)));

std::string Format(char const* format, ...)
{
    // Longer text is cut to 255 characters and the terminator; vsnprintf does not write past the
    // buffer.
    char text[256];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof(text), format, arguments);
    va_end(arguments);
    return text;
}
} // namespace ScenarioLocal
} // namespace

void Scenario::SetMap(Map* map)
{
    m_map = map;
    m_mainWaves.SetMap(map);
    m_specialWaves.SetMap(map);
}

// Starts as ended and without a manager, so nothing runs until Init supplies the properties.
Scenario::Scenario()
    : m_objectiveEnemyKills(0), m_objectiveBuildingKills(0), m_mainPhaseIndex(0), m_specialPhaseIndex(-1),
      m_scenarioTime(0.0f), m_phaseTimer(0.0f), m_state(STATE_ENDED), m_reportTimer(0.0f), m_finalAlertDelay(0.0f),
      m_manager(nullptr), m_result(Scoring::RESULT_NONE), m_pendingResult(Scoring::RESULT_NONE), m_numPowerups(0),
      m_startScore(0), m_lastTargetValue(1.0f), m_powerupCollected(false), m_abortRequested(false), m_scenarioHudShown(false), m_cameraPanState(0)
{
}

Scenario::~Scenario()
{
    Destroy();
}

// Both flags are dropped so that Update does not ask the new handler to hide a report or alert it
// was not the one to show.
void Scenario::SetShowHandler(ScenarioShowHandler const& handler)
{
    m_show = handler;
    m_reportShown = false;
    m_missionAlertShown = false;
}

// False without a handler as well as when the handler declines. ShowCameo and the final alert
// depend on this answer to know whether something is really on display.
bool Scenario::Show(ScenarioShow const& show)
{
    return m_show && m_show(show);
}

bool Scenario::Show(ScenarioShow::Kind kind)
{
    ScenarioShow show;
    show.m_kind = kind;
    return Show(show);
}

WorldManager* Scenario::GetWorldManager() const
{
    return m_cityLinks != nullptr ? m_cityLinks->m_worldManager : nullptr;
}

u32 Scenario::GetSessionScore() const
{
    return m_cityLinks != nullptr ? m_cityLinks->GetScore() : 0u;
}

DebugProperties const* Scenario::GetDebugProperties() const
{
    WorldManager* world = GetWorldManager();
    return world != nullptr ? world->GetDebugProperties() : nullptr;
}

// Resets the run, draws the phase list and sets off. The session score is noted here so that
// EndScenario can report the gain. Whether a report or mission alert is on display is not reset:
// if the same object is started again, Update still times out and hides what the previous run left
// showing.
void Scenario::Init(ScenarioProperties* properties, ScenarioManager* manager, int powerups)
{
    m_abortRequested = false;
    m_scenarioHudShown = false;
    m_powerupCollected = false;
    m_cameraPanState = 0;
    m_lastTargetValue = 1.0f;
    m_manager = manager;
    ScenarioManager::Tunables const* tunables = manager != nullptr ? &manager->GetTunables() : nullptr;
    m_mainWaves.SetTunables(tunables);
    m_specialWaves.SetTunables(tunables);
    m_numPowerups = powerups;
    m_startScore = GetSessionScore();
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
    // Without properties there is nothing to run: Update returns at once, and the ended state
    // tells callers the same.
    if (properties == nullptr)
    {
        m_state = STATE_ENDED;
        return;
    }

    GamePropertyContainer* phases = properties->m_phases.Get();
    u32 const available = phases != nullptr ? static_cast<u32>(phases->GetSize()) : 0u;
    int count = properties->m_numPhasesMin;
    // The range is the number of possible counts, not the largest addition: a minimum of 2 with a
    // range of 3 gives 2, 3 or 4. A range of 0 or less leaves the minimum as it is.
    if (properties->m_numPhasesRange >= 1)
    {
        count += static_cast<int>(Math::g_random.NextBelow(static_cast<u32>(properties->m_numPhasesRange)));
    }
    std::vector<u32> order(available);
    for (u32 index = 0; index < available; ++index)
    {
        order[index] = index;
    }
    // Taking the first entries of a shuffled index list gives a random choice in random order
    // without drawing the same entry twice.
    if (available > 0)
    {
        ShuffleIndices(order.data(), available);
    }
    // Keeps the count within the entries that exist: 4 wanted with 3 available gives 3, and a
    // negative minimum gives none. Without it the loop below would read past the end of the order
    // list.
    count = std::max(0, std::min(count, static_cast<int>(available)));
    for (int index = 0; index < count; ++index)
    {
        m_phaseList.push_back(phases->GetChild(static_cast<int>(order[index]))->GetID());
    }

    // Comes before the pre-spawn below because it tells the map which section is next, and it
    // needs m_properties, which was set above.
    ToTravelling();

    GamePropertyContainer* specials = properties->m_specialPhases.Get();
    if (specials != nullptr && specials->GetSize() > 0 && manager != nullptr)
    {
        PhaseProperties* first = manager->GetPhaseProps(specials->GetChild(0)->GetID());
        if (first != nullptr && first->m_preSpawn)
        {
            // The special waves' share of the points is cut to a whole number: a share of 0.25 of
            // 30 points gives 7. If no enemy can be placed yet, PlaceMissingPreSpawn tries again
            // once the scenario executes.
            m_specialWaves.PreSpawnPhase(
                first, static_cast<int>(properties->m_enemyPointsAllocation * static_cast<float>(manager->GetAllowedEnemyPoints())));
            m_specialPhaseIndex = 0;
        }
    }
}

// False without a robot too. EndScenario holds a result back and ShowCameo drops a dialogue while
// this is false.
bool Scenario::IsRobotIdle() const
{
    Snake* robot = ScenarioLocal::GetRobot();
    return robot != nullptr && robot->GetState() == kRobotIdleState;
}

// The counter starts at 0, so with 3 scenarios before the finale, counters 0, 1 and 2 are ordinary
// and 3 onwards is the finale. A true answer also guarantees that the manager and its mission are
// not null, which UpdateTravelling relies on.
bool Scenario::IsMissionFinale() const
{
    MissionProperties* mission = m_manager != nullptr ? m_manager->GetMission() : nullptr;
    return mission != nullptr && m_manager->GetScenarioCounter() >= mission->m_scenariosBeforeFinale;
}

// Picks the section by the session city's continent and sends the robot to its start. When the
// properties ask for no specific location, or the continent has no entry, the section name stays
// empty and the map is given that.
void Scenario::ToTravelling()
{
    m_state = STATE_TRAVELLING;
    Map* map = m_map;
    Vantle::AsciiString section;
    WorldManager* world = GetWorldManager();
    WorldManager::CityBase* city = world != nullptr ? world->GetSessionCity() : nullptr;
    if (!m_properties->m_noSpecificLocation && city != nullptr && city->GetContinent() != nullptr)
    {
        GamePropertyContainer* locations = m_properties->m_locations.Get();
        // The lookup answers the child count when the continent has no entry.
        int const found = locations != nullptr ? locations->FindChildIterator(city->GetContinent()->GetID()) : 0;
        if (locations != nullptr && found < locations->GetSize())
        {
            section = locations->GetChild(found)->GetValueAsString();
        }
    }
    // Outside the finale the delay keeps the 0 from Init, and UpdateTravelling then skips the
    // alert.
    if (IsMissionFinale())
    {
        m_finalAlertDelay = ScenarioLocal::kFinalAlertDelay;
    }
    if (map != nullptr)
    {
        map->SetNextMapSection(section);
        _Vector2<float> start;
        map->GetSectionStartPos(start);
        // The robot's journey is what times this state: UpdateTravelling leaves it as soon as the
        // robot is no longer going to its target.
        if (Snake* robot = ScenarioLocal::GetRobot())
        {
            robot->SetMapTarget(start);
        }
    }
    m_phaseTimer = 0.0f;
    ScenarioShow widget;
    widget.m_kind = ScenarioShow::SHOW_WIDGET_KIND;
    widget.m_widget = m_properties->m_specialHud;
    Show(widget);
}

void Scenario::UpdateTravelling(float dt)
{
    if (m_finalAlertDelay > 0.0f)
    {
        m_finalAlertDelay -= dt;
        // The outer test needs a delay above 0, so passing 0 happens once and the alert is shown
        // once.
        if (m_finalAlertDelay <= 0.0f && IsMissionFinale())
        {
            // The finale's opening dialogue speaks from the alert's own box.
            MissionProperties* mission = m_manager->GetMission();
            ScenarioShow alert;
            alert.m_kind = ScenarioShow::SHOW_MISSION_ALERT;
            alert.m_image = mission->m_missionImage;
            alert.m_text = mission->m_objectiveFinal._GetPtr();
            alert.m_boss = mission->m_bossMission;
            bool const shown = Show(alert);
            if (shown)
            {
                m_missionAlertShown = true;
            }
            // The dialogue is told whether the alert was accepted, so it uses the alert's box only
            // when that box is there.
            ShowRandomCameo(m_properties->m_cameoOpening.Get(), shown);
        }
    }
    UpdateCameraPan();
    Snake* robot = ScenarioLocal::GetRobot();
    // A missing robot counts as arrived, otherwise the scenario would travel for ever.
    if (robot == nullptr || !robot->IsGoingToTarget())
    {
        ToExecuting();
    }
}

// Releases one waiting target as the robot comes near and brings up the HUD with it. State 2 means
// this has been done; it lasts until the next Init, so further targets are left alone.
void Scenario::UpdateCameraPan()
{
    std::vector<Entity*> const* targets = m_markedTargets;
    if (targets == nullptr || targets->empty() || m_cameraPanState == 2)
    {
        return;
    }
    GameCamera* camera = EntityGameLinks::GetGameCamera();
    Snake* robot = ScenarioLocal::GetRobot();
    SnakeSegment* head = robot != nullptr ? robot->GetHead() : nullptr;
    if (camera == nullptr || head == nullptr)
    {
        return;
    }
    // The bounds are refreshed before they are read, as the reach depends on the view's present
    // width.
    camera->CalcBounds();
    GameCameraBounds const& bounds = camera->GetBounds();
    // A view 50 units wide gives a reach of 40. The distance test below compares squares, 1600
    // here, which spares a square root for every target.
    float const reach = ScenarioLocal::kPanReleaseWidth * (bounds.m_maxX - bounds.m_minX);
    _Vector2<float> const from = head->GetPos();
    for (Entity* target : *targets)
    {
        if (target == nullptr)
        {
            continue;
        }
        _Vector2<float> const offset = target->GetPos() - from;
        if (offset.x * offset.x + offset.y * offset.y < reach * reach)
        {
            // This is the first target within reach in list order, which need not be the nearest.
            target->ReturnToNormalAfterPanWait();
            ShowScenarioHUD();
            m_cameraPanState = 2;
            return;
        }
    }
}

// Starts the first main phase and the opening messages. The phase timer restarts here because
// UpdateSpecialPhases measures the special wave delay from this moment, not from the start of the
// journey.
void Scenario::ToExecuting()
{
    if (Map* map = m_map)
    {
        map->ClearPreviousSection();
    }
    m_phaseTimer = 0.0f;
    m_mainPhaseIndex = 0;
    // With an empty list the main waves have no phase, and UpdateMainPhases reports them done on
    // its first call.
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
    else if (mission != nullptr && m_manager->GetScenarioCounter() == 0)
    {
        // The mission's first scenario, counter 0, also announces the mission's objective; later
        // ones before the finale open with the dialogue alone.
        ScenarioShow alert;
        alert.m_kind = ScenarioShow::SHOW_MISSION_ALERT_MINI;
        alert.m_image = mission->m_missionImage;
        alert.m_text = mission->m_objectiveNews._GetPtr();
        Show(alert);
        ShowRandomCameo(m_properties->m_cameoOpening.Get());
    }
    else
    {
        ShowRandomCameo(m_properties->m_cameoOpening.Get());
    }
    m_state = STATE_EXECUTING;
}

// An id without properties is passed over: nothing is started or counted, and since the waves are
// left without a running phase, UpdateMainPhases moves to the next id on the following update.
void Scenario::BeginPhase(Vantle::AsciiString const& id)
{
    PhaseProperties* phase = m_manager != nullptr ? m_manager->GetPhaseProps(id) : nullptr;
    if (phase == nullptr)
    {
        return;
    }
    m_mainWaves.StartPhase(phase);
    m_manager->CountWaveBegun();
    if (DebugProperties const* debug = GetDebugProperties())
    {
        debug->SetDebugInfo(
            Vantle::AsciiString(ScenarioLocal::Format("%s:%s", m_properties->GetID()._GetPtr(), phase->GetID()._GetPtr()).c_str()),
            DebugProperties::DEBUGINFO_SLOT_0);
    }
    ShowRandomCameo(phase->m_introCameo.Get());
}

// A pre-spawn phase is finished at once, as its troops are placed in one go. A phase time of 0
// means no time limit; with a time of 30 the phase ends when its timer goes above 30. Having no
// phase is not the same as finished, so callers test for that themselves.
bool Scenario::IsPhaseFinished(WaveManager const& waves)
{
    PhaseProperties* phase = waves.GetCurrentPhase();
    if (phase == nullptr)
    {
        return false;
    }
    return phase->m_preSpawn || (phase->m_phaseTime != 0.0f && waves.GetPhaseTimer() > phase->m_phaseTime);
}

// The null test is needed because IsPhaseFinished answers false for no phase, which would read
// here as a running one.
bool Scenario::IsSpecialPhaseActive() const
{
    return m_specialWaves.GetCurrentPhase() != nullptr && !IsPhaseFinished(m_specialWaves);
}

void Scenario::UpdateExecuting(float dt)
{
    // Set when an end was asked for during the journey. The waves are skipped, so no enemies are
    // spawned for a scenario that is already decided.
    if (m_abortRequested)
    {
        m_phaseTimer = 0.0f;
        m_state = STATE_ENDING;
        return;
    }
    int const points = m_manager != nullptr ? m_manager->GetAllowedEnemyPoints() : 0;
    // A negative limit is raised to 0 first, since the cast to unsigned would turn it into a huge
    // one.
    u32 const limit = m_manager != nullptr ? static_cast<u32>(std::max(0, m_manager->GetEnemyLimit())) : 0u;
    WriteExecutingDebugInfo();
    float pointsShare = m_properties->m_enemyPointsAllocation;
    float numberShare = m_properties->m_enemyNumberAllocation;
    // The split holds while a special phase runs: a points share of 0.4 leaves 0.6 for the main
    // waves. At other times the special share is 0 and the main waves get the whole budget.
    if (!IsSpecialPhaseActive())
    {
        pointsShare = numberShare = 0.0f;
    }
    m_mainWaves.Update(dt, points, limit, 1.0f - pointsShare, 1.0f - numberShare);
    m_specialWaves.Update(dt, points, limit, pointsShare, numberShare);
    // Must come before UpdateSpecialPhases, which takes a pre-spawn phase as finished and may
    // replace it with the next before its troops have been placed.
    PlaceMissingPreSpawn();
    // Both results are taken before they are judged, because these calls also start the next
    // phases; joining them in one condition could skip the second.
    bool const specialsDone = UpdateSpecialPhases();
    bool const mainsDone = UpdateMainPhases();
    // The HUD waits until the opening or intro dialogue has been spoken.
    if (!m_currentCameo)
    {
        ShowScenarioHUD();
    }
    EvaluateCompletion(mainsDone, specialsDone);
}

void Scenario::WriteExecutingDebugInfo()
{
    DebugProperties const* debug = GetDebugProperties();
    if (debug == nullptr || !debug->m_showDebugInfo || debug->m_enableGameProfile || m_manager == nullptr)
    {
        return;
    }
    debug->SetDebugInfo(Vantle::AsciiString(ScenarioLocal::Format("Scenario %i    EP: %i of %i    Enemies: %i of %i    bias:%f",
                                                                  m_manager->GetScenarioCounter(),
                                                                  m_mainWaves.GetReportedEnemyPoints(),
                                                                  m_manager->GetAllowedEnemyPoints(),
                                                                  static_cast<int>(m_mainWaves.GetReportedEnemyCount()),
                                                                  m_manager->GetEnemyLimit(),
                                                                  static_cast<double>(m_mainWaves.GetBias()))
                                                .c_str()),
                        DebugProperties::DEBUGINFO_SLOT_1);
    CityLinks const* links = m_manager->GetCityLinks();
    Vantle::AsciiString time;
    CreateTimerString(links != nullptr ? links->m_playTime : 0.0f, time);
    std::string line = std::string("time ") + time._GetPtr() + " segments ";
    line += ScenarioLocal::Format("%d", links != nullptr ? static_cast<int>(links->m_robotSize) : 0);
    debug->SetDebugInfo(Vantle::AsciiString(line.c_str()), DebugProperties::DEBUGINFO_SLOT_2);
}

// Can be called on every update. The first block runs once per scenario, while the music test
// below is repeated because the objective enemies may arrive later.
void Scenario::ShowScenarioHUD()
{
    MissionProperties* mission = m_manager != nullptr ? m_manager->GetMission() : nullptr;
    if (!m_scenarioHudShown)
    {
        m_scenarioHudShown = true;
        Show(ScenarioShow::SHOW_WIDGET);
        // Outside a mission the current song stops as the HUD appears, and the scenario's own
        // music follows when the first objective enemy has spawned.
        if (mission == nullptr && !m_properties->m_music.IsEmpty())
        {
            ScenarioLocal::StopSong();
        }
        UpdateObjectiveCount();
    }
    if (!m_properties->m_music.IsEmpty() && m_specialWaves.GetObjectiveEnemiesSpawned() > 0 && m_manager != nullptr &&
        !m_manager->GetScenarioMusic())
    {
        // The flag is kept by the manager and stops the song from being started again on the next
        // update.
        m_manager->SetScenarioMusic(true);
        ScenarioLocal::PlaySong(m_properties->m_music);
    }
}

// Shows progress as "2 / 5". For enemies the total is the number of objective enemies spawned so
// far, so it can grow during the scenario. Conditions without a count show nothing.
void Scenario::UpdateObjectiveCount()
{
    if (!m_show || !m_properties)
    {
        return;
    }
    int done = 0;
    int total = 0;
    switch (m_properties->m_completeCondition)
    {
    case SCENARIO_CONDITION_DESTROY_ENEMIES:
    case SCENARIO_CONDITION_DESTROY_TARGET_ENEMY:
        done = m_objectiveEnemyKills;
        total = static_cast<int>(m_specialWaves.GetObjectiveEnemiesSpawned());
        break;
    case SCENARIO_CONDITION_DESTROY_BUILDING:
    {
        MapSection* section = m_map != nullptr ? m_map->GetCurrentSection() : nullptr;
        done = m_objectiveBuildingKills;
        total = section != nullptr ? section->GetObjectiveBuildingCount() : 0;
        break;
    }
    default:
        return;
    }
    ScenarioShow count;
    count.m_kind = ScenarioShow::SHOW_OBJECTIVE_COUNT;
    count.m_text = ScenarioLocal::Format("%d", done) + " / " + ScenarioLocal::Format("%d", total);
    Show(count);
}

// Repeats Init's placement while the pre-spawn phase has produced no enemies. The test on the
// spawned count keeps troops from being placed twice.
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

// Starts the special phases in list order and returns true when they are over. It is called on
// every executing update and goes on returning true after the last phase.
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
        // With no special phases the delay itself can act as a time limit: a survival scenario
        // with a delay of 60 is won once the timer passes 60. With a delay of 0 this never reports
        // done, and the main phases decide.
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
    // The last phase is not cleared from the waves, so their phase hash still identifies its
    // enemies for EvaluateCompletion and IsTarget.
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

// Unlike IsPhaseFinished, this takes having no phase as finished. ToExecuting has begun index 0,
// so with 3 phases the calls start 1 and 2, and reaching 3 returns true, as later calls do too.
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

// Enemies already set to destroy count as dead. The loop stops before what GetLast returns, which
// serves as an end marker.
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
    // A decided result stands: without this, the score and the sound could be given again while
    // the scenario is ending.
    if (m_result != Scoring::RESULT_NONE)
    {
        return;
    }
    bool success = false;
    switch (m_properties->m_completeCondition)
    {
    case SCENARIO_CONDITION_SURVIVE:
        // Either line of phases running out is enough, whichever comes first.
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
        MapSection* section = m_map != nullptr ? m_map->GetCurrentSection() : nullptr;
        // With no section or no objective buildings there is nothing to destroy, so the scenario
        // counts as won instead of running on.
        success = section == nullptr || section->GetObjectiveBuildingCount() == 0;
        break;
    }
    case SCENARIO_CONDITION_DESTROY_TARGET_ENEMY:
        // A target that has not been placed (its section had no room for it, or its waves have
        // not brought it yet) is not a target destroyed: until one stands the scenario is won by
        // outlasting its main phases, as clearing the streets is. Once placed, the last target
        // killed wins it.
        success = m_specialWaves.GetObjectiveEnemiesSpawned() == 0 && mainsDone;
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

// Applies a result, or parks it. The debug switch drops the request altogether. While the robot is
// not idle, or on the first request during the journey, the result waits in m_pendingResult, where
// a later request replaces it, and Update calls again when it can be applied.
void Scenario::EndScenario(Scoring::ResultType result)
{
    WorldManager* world = GetWorldManager();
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
            // Makes UpdateExecuting finish at once after arrival. It also lets a second request
            // during the journey through the test above if the robot is idle.
            m_abortRequested = true;
        }
        return;
    }
    m_result = result;
    // Cleared so that Update does not apply the same result a second time.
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
        // The report belongs to play outside missions. Its amount is the gain since Init: 4500 now
        // less 1000 at the start gives 3500. The bonus points are added further down, after the
        // amount is taken. The counter starts at 0, so 1 is added for display.
        if (m_manager == nullptr || m_manager->GetMission() == nullptr)
        {
            if (m_show)
            {
                ScenarioShow report;
                report.m_kind = ScenarioShow::SHOW_REPORT;
                report.m_text = m_properties->m_reportTitle._GetPtr();
                report.m_subtitle = m_properties->m_reportSubTitle._GetPtr();
                report.m_amount = CreateMoneyString(GetSessionScore() - m_startScore, false);
                report.m_number = static_cast<u32>(m_manager != nullptr ? m_manager->GetScenarioCounter() + 1 : 1);
                Show(report);
                m_reportShown = true;
            }
            m_reportTimer = 0.0f;
        }
        if (m_cityLinks != nullptr)
        {
            m_cityLinks->AddScore(m_properties->m_bonusPoints);
        }
    }
    else
    {
        ShowRandomCameo(m_properties->m_cameoFail.Get());
    }
    Show(ScenarioShow::SHOW_WIDGET_KIND);
    if (!m_properties->m_music.IsEmpty())
    {
        ScenarioLocal::StopSong();
    }
    // From executing on, the scenario moves to ending, which waits for the result's dialogue.
    // During the journey the state is kept, and the abort flag ends the scenario after arrival.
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

// The state step runs before the dialogue step, so a dialogue that finishes in this update still
// holds the state back until the next. The parked result comes last, when the state for this frame
// is settled.
void Scenario::Update(float frameTime)
{
    if (!m_properties)
    {
        return;
    }
    m_scenarioTime += frameTime;
    m_phaseTimer += frameTime;
    if (m_reportShown)
    {
        if (!m_currentCameo)
        {
            m_reportTimer += frameTime;
        }
        if (m_reportTimer > ScenarioLocal::kReportTime)
        {
            Show(ScenarioShow::HIDE_REPORT);
            m_reportShown = false;
        }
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
        // Lets the success or failure dialogue finish before the scenario counts as ended.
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
    else
    {
        MissionProperties* mission = m_manager != nullptr ? m_manager->GetMission() : nullptr;
        if (mission == nullptr && m_manager != nullptr && m_manager->GetScenarioMusic() &&
            m_specialWaves.GetObjectiveEnemiesSpawned() == 0)
        {
            // Returns to the gameplay song when the manager's music flag is still set but this
            // scenario has no objective enemies, as after a scenario that had its own music.
            m_manager->SetScenarioMusic(false);
            ScenarioLocal::PlaySong(Vantle::AsciiString(ScenarioLocal::kGameplaySong));
        }
        if (m_missionAlertShown)
        {
            // Reached when no dialogue is running, so the alert stays up while the dialogue speaks
            // from its box.
            ScenarioShow hide;
            hide.m_kind = ScenarioShow::HIDE_MISSION_ALERT;
            hide.m_boss = mission != nullptr && mission->m_bossMission;
            Show(hide);
            m_missionAlertShown = false;
        }
    }
    // A travelling scenario takes its result once it executes.
    if (m_pendingResult != Scoring::RESULT_NONE && IsRobotIdle() && m_state != STATE_TRAVELLING)
    {
        // The robot is idle and the journey over, so the result is not parked again. If the debug
        // switch blocks it, it stays pending and is tried on the next update.
        EndScenario(m_pendingResult);
    }
}

void Scenario::PostUpdate()
{
    m_mainWaves.PostUpdate();
    m_specialWaves.PostUpdate();
}

void Scenario::ShowRandomCameo(GamePropertyContainer* cameos, bool inMissionAlert)
{
    if (cameos == nullptr || cameos->GetSize() == 0)
    {
        return;
    }
    // The empty list was turned away above, so there is at least one entry to draw from.
    u32 const index = Math::g_random.NextBelow(static_cast<u32>(cameos->GetSize()));
    ShowCameo(ChildAtOfClass<CameoSequenceProperties>(cameos, static_cast<int>(index)), inMissionAlert);
}

// A dialogue asked for while the robot is not idle is dropped, not queued. One that the handler
// accepts takes the place of any dialogue already running.
void Scenario::ShowCameo(CameoSequenceProperties* cameo, bool inMissionAlert)
{
    if (cameo == nullptr || !IsRobotIdle())
    {
        return;
    }
    ScenarioShow dialogue;
    dialogue.m_kind = ScenarioShow::SHOW_DIALOGUE;
    dialogue.m_cameo = cameo;
    dialogue.m_inMissionAlert = inMissionAlert;
    dialogue.m_definitions = m_manager != nullptr ? m_manager->GetCameoDefinitions() : nullptr;
    // Only a dialogue the HUD could place holds the scenario's steps until it has been spoken.
    if (Show(dialogue))
    {
        m_currentCameo = _GamePropertyPtr<CameoSequenceProperties>(cameo);
    }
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

// True during the journey as well as while executing; a parked result already ends the wait.
bool Scenario::IsWaitingForPowerup() const
{
    return m_properties && m_properties->m_completeCondition == SCENARIO_CONDITION_COLLECT_POWERUP && !m_powerupCollected &&
           m_result == Scoring::RESULT_NONE && m_pendingResult == Scoring::RESULT_NONE && m_state <= STATE_EXECUTING;
}

// Counts enemies marked for destruction, whichever wave they came from. The counter is raised
// before the comparison, so with 3 spawned the third kill wins, and the display is updated first
// so that it shows the final count.
void Scenario::OnEnemyKill(Enemy* enemy)
{
    EnemyProperties* properties = enemy != nullptr ? enemy->GetEnemyProperties() : nullptr;
    if (properties == nullptr || properties->m_objective != EnemyObjective::ENEMYOBJECTIVE_DESTROY)
    {
        return;
    }
    ++m_objectiveEnemyKills;
    UpdateObjectiveCount();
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
    UpdateObjectiveCount();
    MapSection* section = m_map != nullptr ? m_map->GetCurrentSection() : nullptr;
    // With no section there is no total to reach, and the kill itself wins the scenario.
    if (section == nullptr || m_objectiveBuildingKills >= section->GetObjectiveBuildingCount())
    {
        EndScenario(Scoring::RESULT_WON);
    }
}

bool Scenario::IsTarget(IEntity* entity) const
{
    if (entity == nullptr || entity->IsSetToDestroy() || !m_properties || m_state >= STATE_ENDING)
    {
        return false;
    }
    if (entity->GetType() == ENTITY_TYPE_ENEMY)
    {
        Enemy const* enemy = static_cast<Enemy const*>(entity);
        EnemyProperties const* properties = enemy->GetEnemyProperties();
        u32 const special = m_specialWaves.GetPhaseHash();
        // A hash of 0 is excluded, otherwise enemies whose key is 0 would count as targets before
        // a special phase exists.
        return (special != 0 && enemy->GetSpawnPhaseKey() == special) ||
               (properties != nullptr && properties->m_objective == EnemyObjective::ENEMYOBJECTIVE_DESTROY);
    }
    if (entity->GetType() == ENTITY_TYPE_BUILDING)
    {
        BuildingProperties const* properties = static_cast<Building const*>(entity)->GetBuildingProperties();
        return properties != nullptr && properties->m_objective == BuildingObjective::BUILDINGOBJECTIVE_DESTROY;
    }
    return false;
}

// Plays the dialogues whose threshold was crossed by this hit. With the last value at 0.6 and the
// new one at 0.4, a threshold of 0.5 fires; at the next hit, down to 0.3, it lies above the last
// value and stays quiet. The last value starts at 1, so a threshold of 1 fires on the first
// damage. A value of 0 plays nothing.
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
    // Stored even when nothing fired, as the next hit is compared with it.
    m_lastTargetValue = value;
}
