/*
 * Chooses which scenario runs next in a play session and recomputes the enemy budget and enemy
 * limit as play goes on. The property containers must be filled, by loading or by SetData, and the
 * world and city links set before Init, which resets the counters, gathers the candidate scenarios
 * and starts the first one. From then on each Update derives the budget from play time, robot size
 * and threat level, updates the one reused scenario object and moves to the next scenario once
 * that object reports its end. Candidates and selector items are parallel lists: the number drawn
 * from the selector is an index into the candidates.
 */
#include "ScenarioManager.h"

#include "ContinentProperties.h"
#include "MissionProperties.h"
#include "PhaseProperties.h"
#include "WorldManager.h"
#include "WorldPropertyDeclare.h"

#include "core/base/MissingNames.h"
#include "core/math/Random.h"
#include "game/base/DebugProperties.h"
#include "game/base/GamePropertyDeclare.h"

#include <cmath>

const char* const ScenarioManager::kScenariosFile = "Properties/ScenarioProperties.xml";
const char* const ScenarioManager::kWavesFile = "Properties/WaveManager.xml";
const char* const ScenarioManager::kCameoDefinitionsFile = "Properties/CameoDefinitions.xml";
const char* const ScenarioManager::kSpecialCameosFile = "Properties/RespawnCameos.xml";

namespace
{
namespace ScenarioManagerLocal
{
// With period 2 and slot 1, scenario 0 offers no powerup and scenario 1 does; from then on the
// slot is random.
const int kInitialPowerupPeriod = 2;
const int kInitialPowerupSlot = 1;
/// The cadence's period grows by one every this many scenarios.
const int kPowerupPeriodGrowth = 4;
/// A survival challenge past one time unit hurts the robot more by this much per unit.
const float kSurvivalDamagePerTimeUnit = 0.5f;

/// A container made empty and filled from the file, creating children of `childType`.
_GamePropertyPtr<GamePropertyContainer> LoadContainer(char const* id, char const* file, char const* childType)
{
    // When the container cannot be created, the empty pointer is returned and nothing is loaded. A
    // null child type leaves the container without one.
    _GamePropertyPtr<GamePropertyContainer> container = GamePropertyContainer::NewContainer(Vantle::AsciiString(id));
    if (!container)
    {
        return container;
    }
    container->LoadFromXml(Vantle::AsciiString(file));
    if (childType != nullptr)
    {
        container->SetCreateChildrenOfType(Vantle::AsciiString(childType));
    }
    return container;
}

/// Truncates towards zero into an int, keeping a value out of range at the nearest end.
int Truncate(float value)
{
    // Converting a NaN or an out-of-range float to int is undefined behaviour, so those inputs are
    // answered before the cast is reached.
    if (std::isnan(value))
    {
        return 0;
    }
    // 2147483647 has no exact float, so this literal rounds up to 2147483648, the first float too
    // large for an int. The comparison has to be >= to catch it.
    if (value >= 2147483647.0f)
    {
        return 2147483647;
    }
    if (value <= -2147483648.0f)
    {
        // Written as a subtraction because 2147483648 does not fit an int, so negating it would
        // not give an int constant.
        return -2147483647 - 1;
    }
    return static_cast<int>(value);
}
} // namespace ScenarioManagerLocal
} // namespace

ScenarioManager::ScenarioManager()
    : m_mission(nullptr),
      m_scenarioCounter(-1),
      m_wavesBegun(0),
      m_powerupPeriod(ScenarioManagerLocal::kInitialPowerupPeriod),
      m_powerupCounter(0),
      m_powerupSlot(ScenarioManagerLocal::kInitialPowerupSlot),
      m_lastPowerups(0),
      m_scenarioMusic(false),
      m_smoothedSize(0.0f),
      m_difficultyScale(1.0f),
      m_difficultyStart(1.0f),
      m_difficultyTime(0.0f),
      m_difficultyElapsed(0.0f),
      m_allowedEnemyPoints(0),
      m_enemyLimit(0),
      m_segmentDamageFactor(1.0f),
      m_currentProperties(nullptr),
      m_scenario(nullptr),
      m_cityLinks(nullptr),
      m_world(nullptr)
{
}

ScenarioManager::~ScenarioManager() = default;

void ScenarioManager::StaticInit(GamePropertyContainer* baseProperties)
{
    using namespace ScenarioManagerLocal;
    m_cameoDefinitions = LoadContainer("CameoDefinitions", kCameoDefinitionsFile, "CameoDefinition");
    m_specialCameos = LoadContainer("SpecialCameos", kSpecialCameosFile, nullptr);
    // The respawn cameos are declared inside the special cameos container, so that one has to be
    // loaded first.
    m_respawnCameos = DeclareTypedContainer(m_specialCameos.Get(), "RespawnCameos", "CameoSequenceProperties");
    m_scenarios = LoadContainer("Scenarios", kScenariosFile, "ScenarioProperties");
    m_waves = LoadContainer("WaveManager", kWavesFile, "PhaseProperties");
    BindTunables(baseProperties);
}

// Links the tuning values under the given base container, segment values and enemy point values in
// separate groups. A null base leaves them all unlinked, and a missing group leaves out just its
// own.
void ScenarioManager::BindTunables(GamePropertyContainer* baseProperties)
{
    if (baseProperties == nullptr)
    {
        return;
    }
    Tunables& t = m_tunables;
    _GamePropertyPtr<GamePropertyContainer> segments = baseProperties->AddContainer(Vantle::AsciiString("Segments"));
    _GamePropertyPtr<GamePropertyContainer> points = baseProperties->AddContainer(Vantle::AsciiString("EnemyPoints"));
    if (segments)
    {
        DeclareLinkedProperty(segments.Get(), t.m_segmentSpawnInterval, "SegmentSpawnInterval", 10.0f);
    }
    if (!points)
    {
        return;
    }
    GamePropertyContainer* group = points.Get();
    DeclareLinkedProperty(group, t.m_baseTime, "BaseTime", 240.0f);
    DeclareLinkedProperty(group, t.m_basePoints, "BasePoints", 40);
    DeclareLinkedProperty(group, t.m_baseTimePointsIncrease, "BaseTimePointsIncrease", 400.0f);
    DeclareLinkedProperty(group, t.m_timeIncreaseExponent, "TimeIncreaseExponent", 1.0f);
    DeclareLinkedProperty(group, t.m_baseSegmentNum, "BaseSegmentNum", 8);
    DeclareLinkedProperty(group, t.m_increasePerAdditionalSegment, "IncreasePerAdditionalSegment", 0.1f);
    DeclareLinkedProperty(group, t.m_segmentIncreaseExponent, "SegmentIncreaseExponent", 1.0f);
    DeclareLinkedProperty(group, t.m_segmentIncreaseAdjustSpeed, "SegmentIncreaseAdjustSpeed", 0.5f);
    DeclareLinkedProperty(group, t.m_segmentIncreaseAdjustSpeedDown, "SegmentIncreaseAdjustSpeedDown", 0.25f);
    DeclareLinkedProperty(group, t.m_threatLevelIncreaseFactor, "ThreatLevelIncreaseFactor", 0.2f);
    DeclareLinkedProperty(group, t.m_threatLevelIncreaseExponent, "ThreatLevelIncreaseExponent", 1.0f);
    DeclareLinkedProperty(group, t.m_baseEnemyLimit, "BaseEnemyLimit", 40);
    DeclareLinkedProperty(group, t.m_enemyLimitIncrease, "EnemyLimitIncrease", 40.0f);
    DeclareLinkedProperty(group, t.m_enemyLimitIncreaseExponent, "EnemyLimitIncreaseExponent", 1.0f);
    DeclareLinkedProperty(group, t.m_maxEnemyPointsPerSpawn, "MaxEnemyPointsPerSpawn", 0.5f);
    DeclareLinkedProperty(group, t.m_minEnemyPointsPerSpawn, "MinEnemyPointsPerSpawn", 0.0f);
    DeclareLinkedProperty(group, t.m_enemySpawnInterval, "EnemySpawnInterval", 1.0f);
}

// Replaces the scenario and wave containers. The candidates are gathered in Init, so a new
// scenario set reaches the draw only after Init has run again.
void ScenarioManager::SetData(_GamePropertyPtr<GamePropertyContainer> const& scenarios,
                              _GamePropertyPtr<GamePropertyContainer> const& waves)
{
    m_scenarios = scenarios;
    m_waves = waves;
}

bool ScenarioManager::IsSurvivalChallenge() const
{
    // A selected capital is what marks the session as a survival challenge. This switches the
    // scenario list, the threat bonus, the continent modifier and the segment damage.
    return m_world != nullptr && m_world->GetSelectedCapital() != nullptr;
}

// Starts a session from scratch; null means a session without a mission, which draws from the
// capital's list. It ends by starting the first scenario, so all resets have to come before that
// call.
void ScenarioManager::Init(MissionProperties* mission)
{
    using namespace ScenarioManagerLocal;
    m_mission = mission;
    m_segmentDamageFactor = 1.0f;
    m_scenarioMusic = false;
    m_powerupPeriod = kInitialPowerupPeriod;
    m_powerupCounter = 0;
    m_powerupSlot = kInitialPowerupSlot;
    Math::g_random.Step();
    // NextScenario increments before use, so starting at -1 makes the first scenario number 0, the
    // one a mission replaces with its beginning scenario.
    m_scenarioCounter = -1;
    m_wavesBegun = 0;
    m_difficultyScale = 1.0f;
    m_difficultyStart = 1.0f;
    m_difficultyTime = 0.0f;
    m_difficultyElapsed = 0.0f;
    // Starting at the robot's real size keeps the budget from climbing up from size 0 at the start
    // of a session.
    m_smoothedSize = m_cityLinks != nullptr ? static_cast<float>(m_cityLinks->m_robotSize) : 0.0f;

    // Cleared together with the selector, because an item's number is a position in this list.
    m_candidates.clear();
    m_scenarioSelector.Init();
    if (mission != nullptr)
    {
        AddCandidates(StringEntries(mission->m_scenarios.Get()));
    }
    else
    {
        WorldManager::CityBase* city = m_world != nullptr ? m_world->GetSessionCity() : nullptr;
        // The cast to a capital is valid only after IsCapital has confirmed the type, so the order
        // of the two conditions matters.
        CapitalProperties* capital = city != nullptr && city->IsCapital()
                                         ? static_cast<WorldManager::CityCapital*>(city)->GetProperties()
                                         : nullptr;
        if (capital != nullptr)
        {
            AddCandidates(StringEntries(IsSurvivalChallenge() ? capital->m_allowedScenariosLeaderboards.Get()
                                                              : capital->m_allowedScenarios.Get()));
        }
        // A capital without its own list draws from every scenario.
        bool const everyScenario = m_candidates.empty();
        for (int index = 0; everyScenario && m_scenarios && index < m_scenarios->GetSize(); ++index)
        {
            AddCandidate(ChildAtOfClass<ScenarioProperties>(m_scenarios.Get(), index));
        }
    }
    NextScenario();
}

void ScenarioManager::AddCandidates(std::vector<Vantle::AsciiString> const& names)
{
    for (Vantle::AsciiString const& name : names)
    {
        AddCandidate(FindScenario(name));
    }
}

void ScenarioManager::AddCandidate(ScenarioProperties* scenario)
{
    // Names that were not found arrive here as null and are skipped in both lists, so the
    // positions still match.
    if (scenario == nullptr)
    {
        return;
    }
    // The item stores the list size before the push, which is the position the scenario is about
    // to take. Building it after the push would make every draw point one too far.
    RandomSelectorRegrowth::ChanceItem const item{scenario->m_selectionChanceMax, scenario->m_selectionChanceMax,
                                                  scenario->m_selectionChanceRegrowth,
                                                  static_cast<u32>(m_candidates.size()), 0, false};
    m_candidates.push_back(scenario);
    m_scenarioSelector.AddItem(item);
}

// Returns null for an unknown name. An empty name is taken as "none set" and is not reported.
ScenarioProperties* ScenarioManager::FindScenario(Vantle::AsciiString const& name,
                                                  Vantle::SourceLocation const& location) const
{
    ScenarioProperties* found = FindChildOfClass<ScenarioProperties>(m_scenarios.Get(), name);
    if (found == nullptr && !name.IsEmpty())
    {
        // The mission or capital goes on with the scenarios it has; the data names one too many.
        Vantle::MissingNames::Report(Vantle::MissingNames::kTemplate, std::string(name._GetPtr()) + " (a scenario)",
                                     Vantle::MissingNames::Where(location));
    }
    return found;
}

// Draws a candidate by chance, or returns null when the draw gives no valid position. With no
// candidates a mission falls back to its beginning scenario, while other sessions get null and
// leave the fallback to NextScenario.
ScenarioProperties* ScenarioManager::PickWeighted(int number)
{
    if (m_candidates.empty())
    {
        return m_mission != nullptr ? FindScenario(m_mission->m_beginningScenario) : nullptr;
    }
    if (m_mission == nullptr)
    {
        u32 const items = m_scenarioSelector.GetNumItems();
        for (u32 index = 0; index < items && index < m_candidates.size(); ++index)
        {
            // The mask is set anew for each draw, so a scenario becomes available when the number
            // enters its window and drops out when it leaves. Missions skip this and ignore the
            // windows.
            m_scenarioSelector.GetItem(index).m_masked = !m_candidates[index]->IsInSequenceWindow(number);
        }
    }
    m_scenarioSelector.UpdateRegrowth();
    u32 const drawn = m_scenarioSelector.SelectItem();
    return drawn < m_candidates.size() ? m_candidates[drawn] : nullptr;
}

// Tells whether this scenario offers a powerup and advances the cadence, so it must be called
// exactly once per scenario. In each run of m_powerupPeriod scenarios one slot offers.
bool ScenarioManager::StepPowerupCadence(int number)
{
    bool const offers = m_powerupCounter == m_powerupSlot;
    ++m_powerupCounter;
    if (m_powerupCounter >= m_powerupPeriod)
    {
        // Integer division makes the period grow in steps. Runs of 2 end at numbers 1, 3 and 5; at
        // 5 the period becomes 5 / 4 + 2 = 3, so the next run covers numbers 6 to 8 and there
        // becomes 8 / 4 + 2 = 4.
        m_powerupPeriod = number / ScenarioManagerLocal::kPowerupPeriodGrowth + ScenarioManagerLocal::kInitialPowerupPeriod;
        m_powerupCounter = 0;
        // The slot is drawn below the new period, so every run contains its offering scenario.
        m_powerupSlot = static_cast<int>(Math::g_random.NextBelow(static_cast<u32>(m_powerupPeriod)));
    }
    return offers;
}

// Chooses in order of precedence: a debug override, the mission's fixed beginning or finale, the
// weighted draw, then the first scenario in the container. A fixed scenario that cannot be found
// falls through to the draw.
void ScenarioManager::NextScenario()
{
    int const number = ++m_scenarioCounter;
    ScenarioProperties* chosen = nullptr;
    if (m_mission != nullptr)
    {
        if (number == 0)
        {
            // With m_scenariosBeforeFinale at 3, number 0 is the beginning, 1 and 2 are drawn, and
            // 3 is the finale. Number 0 is tested first, so it stays the beginning even when that
            // count is 0.
            chosen = FindScenario(m_mission->m_beginningScenario);
        }
        else if (number >= m_mission->m_scenariosBeforeFinale)
        {
            chosen = FindScenario(m_mission->m_finalScenario);
        }
    }
    if (chosen == nullptr)
    {
        chosen = PickWeighted(number);
    }
    DebugProperties const* debug = m_world != nullptr ? m_world->GetDebugProperties() : nullptr;
    if (debug != nullptr && !debug->m_overrideScenarioSelect.IsEmpty())
    {
        // A forced name that does not exist keeps the choice already made.
        if (ScenarioProperties* forced = FindScenario(debug->m_overrideScenarioSelect))
        {
            chosen = forced;
        }
    }
    if (chosen == nullptr)
    {
        chosen = ChildAtOfClass<ScenarioProperties>(m_scenarios.Get(), 0);
    }
    // Stepped even when the mission rule below decides the result, so that the cadence keeps pace
    // with the scenario number.
    bool const cadence = StepPowerupCadence(number);
    // A mission's second scenario carries one powerup whatever the cadence says. The count is 0 or
    // 1.
    m_lastPowerups = m_mission != nullptr && number == 1 ? 1 : (cadence ? 1 : 0);
    m_currentProperties = chosen;
    if (m_scenario != nullptr && chosen != nullptr)
    {
        m_scenario->Init(chosen, this, m_lastPowerups);
    }
}

// The budget and the limit are set before the scenario updates, so it runs with this frame's
// values.
void ScenarioManager::Update(float frameTime)
{
    using ScenarioManagerLocal::Truncate;
    Tunables const& t = m_tunables;
    float const size = m_cityLinks != nullptr ? static_cast<float>(m_cityLinks->m_robotSize) : 0.0f;
    float const difference = size - m_smoothedSize;
    if (difference > 0.0f)
    {
        // The speed is also the snapping distance. At speed 0.5, going from 4 to 8 adds 0.5 per
        // unit of time up to 7.5, then jumps to 8. Shrinking works the same way with its own
        // speed, so the two directions can be tuned apart.
        m_smoothedSize = std::fabs(difference) > t.m_segmentIncreaseAdjustSpeed
                             ? m_smoothedSize + t.m_segmentIncreaseAdjustSpeed * frameTime
                             : size;
    }
    else
    {
        m_smoothedSize = std::fabs(difference) > t.m_segmentIncreaseAdjustSpeedDown
                             ? m_smoothedSize - t.m_segmentIncreaseAdjustSpeedDown * frameTime
                             : size;
    }
    float const playTime = m_cityLinks != nullptr ? m_cityLinks->m_playTime : 0.0f;
    WorldManager::CityBase* city = m_world != nullptr ? m_world->GetSessionCity() : nullptr;
    ContinentProperties const* continent = city != nullptr ? city->GetContinent() : nullptr;
    // Converting a negative float to unsigned is undefined, hence the test. The fraction is
    // dropped, so 8.9 still counts as 8.
    u32 const smoothed = m_smoothedSize > 0.0f ? static_cast<u32>(m_smoothedSize) : 0u;
    int allowed = CalcCurrentAllowedEnemyPoints(playTime, smoothed, continent);

    float scale = 1.0f;
    // Rises in a straight line from the start scale to 1: with start 0.5 and time 10, the scale is
    // 0.75 after 5. The last step can overshoot the ramp time, so the result is capped at 1. After
    // that the scale stays 1.
    if (m_difficultyElapsed <= m_difficultyTime)
    {
        m_difficultyElapsed += frameTime;
        float const ramp = m_difficultyStart + (m_difficultyElapsed / m_difficultyTime) * (1.0f - m_difficultyStart);
        // A ramp time of 0 divides by zero: the ramp is over at once.
        scale = std::isnan(ramp) ? 1.0f : std::fmin(ramp, 1.0f);
    }
    m_difficultyScale = scale;
    m_allowedEnemyPoints = Truncate(scale * static_cast<float>(allowed));

    float const units = t.m_baseTime > 0.0f ? playTime / t.m_baseTime : 0.0f;
    // With a base limit of 40, an increase of 40, an exponent of 1 and a base time of 240, a play
    // time of 360 is 1.5 units and gives 40 + 60 = 100.
    m_enemyLimit = t.m_baseEnemyLimit + Truncate(t.m_enemyLimitIncrease * std::pow(units, t.m_enemyLimitIncreaseExponent));

    if (m_scenario == nullptr)
    {
        return;
    }
    m_scenario->Update(frameTime);
    // A mission stops advancing once its counter reaches the finale's number, so the finale is not
    // followed by another scenario. Sessions without a mission go on indefinitely.
    if (m_scenario->IsEnded() && (m_mission == nullptr || m_scenarioCounter < m_mission->m_scenariosBeforeFinale))
    {
        NextScenario();
    }
}

// Builds the budget in stages, each on the result of the one before, so their order changes the
// outcome. It also sets m_segmentDamageFactor, so calling it is more than a query.
int ScenarioManager::CalcCurrentAllowedEnemyPoints(float playTime, u32 size, ContinentProperties const* continent)
{
    using ScenarioManagerLocal::Truncate;
    Tunables const& t = m_tunables;
    bool const survival = IsSurvivalChallenge();
    int points = t.m_basePoints;
    if (!survival)
    {
        float const threat = m_world != nullptr
                                 ? static_cast<float>(m_world->GetProgress().m_threatLevel)
                                 : 0.0f;
        // With 40 base points, factor 0.2, exponent 1 and threat level 2, this gives 40 + 0.2 * 80
        // = 56. Survival challenges keep the plain base points.
        points = Truncate(static_cast<float>(t.m_basePoints) + t.m_threatLevelIncreaseFactor *
                                                                   (std::pow(threat, t.m_threatLevelIncreaseExponent) *
                                                                    static_cast<float>(t.m_basePoints)));
    }
    // A base time of 0 would divide by zero: no time has then passed in its units.
    float const units = t.m_baseTime > 0.0f ? playTime / t.m_baseTime : 0.0f;
    // Reset on each call, so the extra damage applies only to survival challenges past one time
    // unit. At 1.5 units the factor is 0.5 * 0.5 + 1 = 1.25.
    m_segmentDamageFactor = 1.0f;
    if (survival && units > 1.0f)
    {
        m_segmentDamageFactor = (units - 1.0f) * ScenarioManagerLocal::kSurvivalDamagePerTimeUnit + 1.0f;
    }
    points += Truncate(t.m_baseTimePointsIncrease * std::pow(units, t.m_timeIncreaseExponent));
    // The sign is tested before the cast, since a negative base would turn into a huge unsigned
    // number. Passing the comparison also means the subtraction below cannot wrap.
    if (t.m_baseSegmentNum >= 0 && size > static_cast<u32>(t.m_baseSegmentNum))
    {
        float const extra = t.m_increasePerAdditionalSegment * static_cast<float>(size - static_cast<u32>(t.m_baseSegmentNum));
        // The bonus is a share of the points so far, time included. With 256 points, size 10, base
        // 8 and 0.1 per segment, the share is 0.2 and adds 51, giving 307.
        points += Truncate(std::pow(extra, t.m_segmentIncreaseExponent) * static_cast<float>(points));
    }
    if (m_mission != nullptr)
    {
        // Adding 0.5 before truncating rounds a positive result to the nearest whole: 307 at 1.5
        // is 460.5 and becomes 461. The continent then scales that rounded value.
        points = Truncate(m_mission->m_difficultyModifier * static_cast<float>(points) + 0.5f);
        if (continent != nullptr)
        {
            points = Truncate(continent->m_difficultyModifier * static_cast<float>(points) + 0.5f);
        }
    }
    else if (survival && continent != nullptr)
    {
        points = Truncate(continent->m_difficultyModifierLeaderboard * static_cast<float>(points) + 0.5f);
    }
    return points;
}

// Restarts the ramp from the given scale. The allowed points follow at the next Update, which also
// moves the scale on by one step.
void ScenarioManager::SetDifficultyScale(float start, float time)
{
    m_difficultyScale = start;
    m_difficultyStart = start;
    m_difficultyTime = time;
    m_difficultyElapsed = 0.0f;
}

ScenarioCompleteCondition ScenarioManager::GetScenarioConditions() const
{
    // Before a scenario has been chosen, the answer is the survive condition.
    return m_currentProperties != nullptr ? m_currentProperties->m_completeCondition : SCENARIO_CONDITION_SURVIVE;
}

u32 ScenarioManager::GetSpecialPhaseHash() const
{
    return m_scenario != nullptr ? m_scenario->GetSpecialPhaseHash() : 0u;
}

PhaseProperties* ScenarioManager::GetPhaseProps(Vantle::AsciiString const& name, Vantle::SourceLocation const& location) const
{
    PhaseProperties* found = FindChildOfClass<PhaseProperties>(m_waves.Get(), name);
    if (found == nullptr && !name.IsEmpty())
    {
        // A scenario names a wave phase the wave file does not hold: that phase is skipped.
        Vantle::MissingNames::Report(Vantle::MissingNames::kTemplate, std::string(name._GetPtr()) + " (a wave phase)",
                                     Vantle::MissingNames::Where(location));
    }
    return found;
}

GameProperty* ScenarioManager::GetRespawnCameo() const
{
    // An empty container is turned away here, so the random draw below has at least one index to
    // choose from.
    if (!m_respawnCameos || m_respawnCameos->GetSize() == 0)
    {
        return nullptr;
    }
    u32 const index = Math::g_random.NextBelow(static_cast<u32>(m_respawnCameos->GetSize()));
    return m_respawnCameos->GetChild(static_cast<int>(index)).Get();
}
