/*
 * Runs the campaign: it builds one capital per continent, picks the city to attack next, applies
 * attack results to the progress and moves that progress to and from the save's XML. Won missions
 * raise the threat level until the capital can be attacked; beating the capital moves on to the
 * next continent, and a loss returns the threat to 0. A selected capital overrides the current
 * city and turns the attack into a score challenge outside the campaign. InitWithWorld has to run
 * before progress is started or loaded, since both index the capitals it builds.
 */
#include "WorldManager.h"

#include "ContinentProperties.h"
#include "GameSave.h"
#include "MissionProperties.h"
#include "SaveValues.h"
#include "ScenarioManager.h"
#include "WorldProperties.h"

#include "core/base/MissingNames.h"
#include "game/base/DebugProperties.h"
#include "game/robot/Snake.h"
#include "game/store/GadgetControl.h"
#include "services/ServiceManager.h"
#include "services/interfaces/IAchievementService.h"
#include "services/interfaces/ILeaderboardService.h"
#include "ui/components/Component.h"
#include "ui/widgets/text/ComponentText.h"

#include <tinyxml.h>

#include <algorithm>
#include <ctime>
#include <limits>
#include <string>

WorldManager* WorldManager::instance = nullptr;
float WorldManager::CityBase::s_secondTimer = 0.0f;
i64 WorldManager::CityBase::s_epochTimePrev = 0;

namespace
{
namespace WorldManagerLocal
{
const char* const kProviderName = "Provider_Quoinnet";
const char* const kAchievementFormat = "Destroyed";
const char* const kDefaultLeaderboardId = "0";
const char* const kMedalTrigger = "@triggerMedal";
const char* const kMedalCount = "@medalCount";
const i32 kHighestMedal = 10;

// These names are the save format shared by ToCloud, IsProgressValid and FromCloud. After renaming
// one, the value in existing saves would count as absent and be skipped on load.
const char* const kProgress = "player_progress";
const char* const kMusic = "music";
const char* const kSfx = "sfx";
const char* const kVo = "vo";
const char* const kSoundValue = "value";
const char* const kPowerups = "pu";
const char* const kSegments = "sg";
const char* const kBought = "bought";
const char* const kSnake = "sn";
const char* const kSegment = "segment";
const char* const kSegmentId = "id";
const char* const kSegmentDamage = "damage";
const char* const kRestart = "re";
const char* const kRestartAttribute = "restart";
const char* const kLastFailed = "lp";
const char* const kLastFailedAttribute = "failed";
const char* const kPrestige = "pr";
const char* const kPrestigeAttribute = "prestige";
const char* const kCapitalProgression = "cp";
const char* const kCapitalProgressionAttribute = "capitalprogression";
const char* const kThreatLevel = "tl";
const char* const kThreatLevelAttribute = "threatlevel";
const char* const kIntro = "in";
const char* const kIntroAttribute = "intro";

/// A saved number and the range it must fall in to be restored.
struct SavedNumber
{
    char const* m_element;
    char const* m_attribute;
    // Both limits are inclusive.
    i32 m_minimum;
    i32 m_maximum;
};

/// "Destroyed<k>", the achievement of the k-th capital.
std::string AchievementName(i32 capital)
{
    return std::string(kAchievementFormat) + std::to_string(capital);
}

/// Reads the attribute into `field` when present and valid (validity was checked before).
void ReadInto(TiXmlElement const* progress, char const* element, char const* attribute, i32& field)
{
    i32 value = 0;
    // A failed read leaves the field as it was, so defaults have to be in place before the call.
    if (SaveValues::ReadI32(progress->FirstChildElement(element), attribute, value))
    {
        field = value;
    }
}

/// As ReadInto, also setting the previous-value field.
void ReadLevel(TiXmlElement const* progress, char const* element, char const* attribute, i32& field, i32& previous)
{
    i32 value = 0;
    if (SaveValues::ReadI32(progress->FirstChildElement(element), attribute, value))
    {
        // Current and previous get the same number, so a restored save shows no step between two
        // levels.
        field = value;
        previous = value;
    }
}

void ReadSound(TiXmlElement const* progress, char const* element, bool& setting)
{
    i32 value = 0;
    if (SaveValues::ReadI32(progress->FirstChildElement(element), kSoundValue, value))
    {
        // Any number but 0 means on; ToCloud writes 1 or 0.
        setting = value != 0;
    }
}
} // namespace WorldManagerLocal
} // namespace

void WorldManager::ProgressInfo::Reset()
{
    m_threatLevel = 0;
    m_previousThreatLevel = 0;
    m_capitalProgression = 0;
    m_previousCapitalProgression = 0;
    m_prestigeLevel = 0;
    m_previousPrestigeLevel = 0;
    m_segmentsBought = 0;
    m_powerupsBought = 0;
    m_restartCount = 0;
    // Threat levels start at 0, so -1 marks that no failed level is recorded.
    m_lastFailedThreatLevel = -1;
    m_savedSegments.clear();
}

void WorldManager::ProgressInfo::ResetSnake(bool frozen)
{
    // With the debug freeze on, the saved segments survive a lost attack, a won capital and a
    // prestige.
    if (!frozen)
    {
        m_savedSegments.clear();
    }
}

WorldManager::CityCapital::CityCapital(CapitalProperties* properties, ContinentProperties* continent)
    : m_properties(properties), m_continent(continent)
{
    if (properties != nullptr)
    {
        m_name = properties->m_name;
    }
    // GetLeaderboardId reads m_properties, which the initialiser list has set by now.
    m_leaderboard.Init(GetLeaderboardId());
}

u64 WorldManager::CityCapital::GetRequiredDamageMoney() const
{
    return m_properties != nullptr ? static_cast<u64>(m_properties->m_requiredDamage) : 0u;
}

Vantle::AsciiString WorldManager::CityCapital::GetAttachPoint() const
{
    return m_properties != nullptr ? m_properties->m_meshNode : Vantle::AsciiString();
}

Vantle::AsciiString WorldManager::CityCapital::GetLeaderboardId() const
{
    return m_properties != nullptr ? m_properties->m_leaderboardId : Vantle::AsciiString(WorldManagerLocal::kDefaultLeaderboardId);
}

// The mission is dropped when there is no location, so a city never holds a mission without a
// place for it.
WorldManager::CityNonCapital::CityNonCapital(NonCapitalProperties* location, MissionProperties* mission,
                                             ContinentProperties* continent)
    : m_location(location), m_mission(location != nullptr ? mission : nullptr), m_continent(continent)
{
    if (location != nullptr)
    {
        m_name = location->m_name;
    }
}

WorldManager* WorldManager::GetInstance()
{
    return instance;
}

WorldManager::WorldManager()
    : m_currentCapital(nullptr),
      m_previousCapital(nullptr),
      m_currentCity(nullptr),
      m_previousCity(nullptr),
      m_selectedCapital(nullptr),
      m_missionSelector(0),
      m_gameSave(nullptr),
      m_debug(nullptr),
      m_loadout(nullptr)
{
    // The newest manager is the one GetInstance returns. The destructor clears the pointer just
    // when it still names the manager being destroyed, so an older one can go without unhooking a
    // newer one.
    instance = this;
}

WorldManager::~WorldManager()
{
    // Goes before the capitals are freed: it asks the current and previous city whether they are
    // capitals, and either may point into m_capitals.
    DeleteMissionCities();
    m_capitals.clear();
    m_scenarioManager.reset();
    if (instance == this)
    {
        instance = nullptr;
    }
}

// Mission cities are owned through these two raw pointers, while capitals belong to m_capitals and
// must not be deleted here. Both pointers may name the same city; the first test skips that case,
// so the city is deleted once.
void WorldManager::DeleteMissionCities()
{
    if (m_previousCity != nullptr && !m_previousCity->IsCapital() && m_previousCity != m_currentCity)
    {
        delete m_previousCity;
    }
    if (m_currentCity != nullptr && !m_currentCity->IsCapital())
    {
        delete m_currentCity;
    }
    m_previousCity = nullptr;
    m_currentCity = nullptr;
}

bool WorldManager::StaticInit(GamePropertyContainer* baseProperties)
{
    _GamePropertyPtr<WorldProperties> world(new WorldProperties());
    world->LoadFromXml(Vantle::AsciiString(WorldProperties::kLoadFile));
    // The scenarios read the continents as they set up, so the world comes first.
    m_worldProperties = world;
    std::unique_ptr<ScenarioManager> scenarios(new ScenarioManager());
    scenarios->StaticInit(baseProperties);
    SetScenarioManager(std::move(scenarios));
    return InitWithWorld(world);
}

bool WorldManager::InitWithWorld(_GamePropertyPtr<WorldProperties> const& world)
{
    // The old cities go before the new world is taken up, because they were built from the old
    // world's locations and missions. The same method can therefore be called again to start over.
    DeleteMissionCities();
    m_capitals.clear();
    m_currentCapital = nullptr;
    m_previousCapital = nullptr;
    m_selectedCapital = nullptr;
    m_worldProperties = world;
    if (!world)
    {
        return false;
    }
    world->InitialiseMissionScenarioDropdowns();
    int const continents = world->GetNumContinents();
    for (int index = 0; index < continents; ++index)
    {
        ContinentProperties* continent = world->GetContinent(index);
        if (continent != nullptr)
        {
            // The mission lists live in the properties and outlast this call. Without emptying
            // them, setting up the same world twice would enter each mission twice.
            continent->m_missions.clear();
        }
    }
    for (int mission = 0; mission < world->GetNumMissions(); ++mission)
    {
        MissionProperties* properties = world->GetMission(mission);
        for (int index = 0; properties != nullptr && index < continents; ++index)
        {
            ContinentProperties* continent = world->GetContinent(index);
            // A mission available on several continents goes into the list of each. Its place in
            // that list is later its item number in the mission selector.
            if (continent != nullptr && properties->IsAvailableOn(index))
            {
                continent->m_missions.push_back(properties);
            }
        }
    }
    // A world that breaks the data limits builds no campaign rather than one that crashes.
    if (continents == 0)
    {
        return false;
    }
    for (int index = 0; index < continents; ++index)
    {
        ContinentProperties* continent = world->GetContinent(index);
        // CreateNonCapital draws from both lists, so neither may be empty. The whole world is
        // checked before the first capital is built, which leaves m_capitals with either one entry
        // per continent or none.
        if (continent == nullptr || !continent->m_capital || continent->GetNumNonCapitals() == 0 || continent->m_missions.empty())
        {
            return false;
        }
    }
    for (int index = 0; index < continents; ++index)
    {
        ContinentProperties* continent = world->GetContinent(index);
        // A capital's place in m_capitals equals its continent's index, so the capital progression
        // can serve as an index for both.
        m_capitals.push_back(std::unique_ptr<CityCapital>(new CityCapital(continent->m_capital.Get(), continent)));
    }
    return true;
}

void WorldManager::SetScenarioManager(std::unique_ptr<ScenarioManager> manager)
{
    m_scenarioManager = std::move(manager);
    if (m_scenarioManager)
    {
        m_scenarioManager->SetWorld(this);
    }
}

PlayerSaveData* WorldManager::GetPlayerSaveData() const
{
    return m_gameSave != nullptr ? &m_gameSave->GetPlayerSaveData() : nullptr;
}

bool WorldManager::IsProgressionDisabled() const
{
    return m_debug != nullptr && m_debug->m_disableWorldProgression;
}

bool WorldManager::IsSnakeFrozen() const
{
    return m_debug != nullptr && m_debug->m_freezeSnakeConfiguration;
}

void WorldManager::Save() const
{
    if (m_gameSave != nullptr)
    {
        m_gameSave->Save(GameSave::SAVE_TYPE_PROGRESS);
    }
}

void WorldManager::SetUpStartingWorld()
{
    // The order matters: the reset puts the progression at 0, the next call turns that into the
    // first capital, and the mission is then drawn from that capital's continent.
    m_progress.Reset();
    SetCapitalToCurrentProgress();
    CreateCurrentMission();
}

void WorldManager::SetCapitalToCurrentProgress()
{
    if (m_capitals.empty())
    {
        return;
    }
    // The progression has run past the last index, for example 6 with capitals 0 to 5. The current
    // capital stays as it was, and a challenge already selected is kept.
    if (m_progress.m_capitalProgression >= GetNumCapitals())
    {
        // Every capital is destroyed: the world map offers the survival challenges.
        if (m_selectedCapital == nullptr)
        {
            m_selectedCapital = m_capitals[0].get();
        }
        return;
    }
    m_previousCapital = m_currentCapital;
    m_currentCapital = GetCapital(m_progress.m_capitalProgression);
    // The selector's items stand for the missions of one continent by index, so it is rebuilt
    // together with the change of capital.
    ResetMissionRandomizer(m_missionSelector, m_currentCapital != nullptr ? m_currentCapital->GetContinent() : nullptr);
}

void WorldManager::ResetMissionRandomizer(RandomSelectorRegrowth& selector, ContinentProperties* continent)
{
    u32 const count = continent != nullptr ? static_cast<u32>(continent->m_missions.size()) : 0u;
    // No continent gives an empty selector. The 1.0 is a starting value that the loop replaces
    // with each mission's own chance, so a mission begins at its maximum.
    selector.SetSize(count, 1.0f);
    for (u32 index = 0; index < count; ++index)
    {
        MissionProperties const* mission = continent->m_missions[index];
        RandomSelectorRegrowth::ChanceItem& item = selector.GetItem(index);
        item.m_maximumChance = mission->m_chanceToOccur;
        item.m_currentChance = mission->m_chanceToOccur;
        item.m_regrowth = mission->m_chanceRegrowth;
    }
}

// Draws a location and a mission for the current threat level on the current capital's continent.
// The caller takes over the new city, which SetCurrentCity then owns; null means there is no
// current capital or continent.
WorldManager::CityNonCapital* WorldManager::CreateNonCapital()
{
    ContinentProperties* continent = m_currentCapital != nullptr ? m_currentCapital->GetContinent() : nullptr;
    if (continent == nullptr)
    {
        return nullptr;
    }
    u32 const locations = static_cast<u32>(continent->GetNumNonCapitals());
    u32 const high = static_cast<u32>(Math::g_random.Step() >> 32);
    // The upper 32 random bits act as a fraction of 2^32 that is scaled by the number of
    // locations, so the index stays below that number. With 4 locations, 0x80000000 gives 2 and
    // 0xFFFFFFFF gives 3.
    NonCapitalProperties* location = continent->GetNonCapital(static_cast<int>((static_cast<u64>(high) * locations) >> 32));

    i32 const threat = m_progress.m_threatLevel;
    // The smaller of the two sizes keeps both indexings in range should the selector and the
    // mission list differ.
    u32 const items = std::min(m_missionSelector.GetNumItems(), static_cast<u32>(continent->m_missions.size()));
    for (u32 index = 0; index < items; ++index)
    {
        MissionProperties const* mission = continent->m_missions[index];
        // Both ends of the range count: a mission for threats 2 to 5 can be drawn at 2 and at 5,
        // but not at 1 or 6.
        m_missionSelector.GetItem(index).m_masked = threat < mission->m_threatLevelMin || threat > mission->m_threatLevelMax;
    }
    // With no mission left, the upper limit is dropped. At threat 7, ranges 0 to 3 and 2 to 5 are
    // both masked by the first pass and both freed by this one. A mission whose minimum is not yet
    // reached stays masked.
    if (m_missionSelector.GetNumUnMaskedSelections() == 0)
    {
        for (u32 index = 0; index < items; ++index)
        {
            m_missionSelector.GetItem(index).m_masked = threat < continent->m_missions[index]->m_threatLevelMin;
        }
    }
    m_missionSelector.UpdateRegrowth();
    u32 const drawn = m_missionSelector.SelectItem();
    // A drawn index beyond the list gives a city with a location but no mission.
    MissionProperties* mission = drawn < continent->m_missions.size() ? continent->m_missions[drawn] : nullptr;
    return new CityNonCapital(location, mission, continent);
}

void WorldManager::CreateCurrentMission()
{
    CityNonCapital* city = CreateNonCapital();
    // When no city can be made, the current one stays in place.
    if (city != nullptr)
    {
        SetCurrentCity(city);
    }
}

// Takes ownership of a mission city and keeps the one before it. With previous A and current B,
// setting C deletes A, makes B the previous city and C the current one. A is spared when it is a
// capital or is the same city as B or C.
void WorldManager::SetCurrentCity(CityBase* city)
{
    if (m_previousCity != nullptr && !m_previousCity->IsCapital() && m_previousCity != m_currentCity && m_previousCity != city)
    {
        delete m_previousCity;
    }
    // Moving to a campaign city ends a selected challenge; otherwise GetSessionCity would go on
    // returning the challenge's capital.
    m_selectedCapital = nullptr;
    m_previousCity = m_currentCity;
    m_currentCity = city;
}

void WorldManager::SelectNextCity()
{
    if (m_currentCapital == nullptr)
    {
        return;
    }
    CapitalProperties const* capital = m_currentCapital->GetProperties();
    // With a required level of 5, threat 4 draws another mission and threat 5 makes the capital
    // the next target. Reaching the capital also saves the progress.
    if (capital != nullptr && m_progress.m_threatLevel < capital->m_requiredThreatLevel)
    {
        CreateCurrentMission();
        return;
    }
    SetCurrentCity(m_currentCapital);
    Save();
}

// Starts the climb to a capital over, after a loss and also after a won capital. The level reached
// is kept as the previous one, while the prestige and the capital progression are not touched.
void WorldManager::ApplyLostAttack()
{
    m_progress.ResetSnake(IsSnakeFrozen());
    m_progress.m_previousThreatLevel = m_progress.m_threatLevel;
    m_progress.m_threatLevel = 0;
    m_progress.m_segmentsBought = 0;
    m_progress.m_powerupsBought = 0;
}

bool WorldManager::RegisterAttack(u32 score, i32 result)
{
    CityBase* city = GetSessionCity();
    if (city == nullptr)
    {
        return false;
    }
    // Result 1 is a win; any other value is handled as a loss.
    bool const won = result == 1;
    bool const progression = !IsProgressionDisabled();
    // A challenge returns before the progress or the next city is touched, and gives false even
    // for a win.
    if (m_selectedCapital != nullptr)
    {
        // A survival challenge counts only for the capital's leaderboard; the score goes online
        // now, when it is earned.
        Vantle::AsciiString const id = m_selectedCapital->GetLeaderboardId();
        if (PlayerSaveData* player = GetPlayerSaveData())
        {
            player->SubmitHighScore(id, score);
        }
        m_selectedCapital->GetLeaderboard().SubmitScore(score);
        return false;
    }
    if (progression)
    {
        if (!won)
        {
            ApplyLostAttack();
        }
        else if (!city->IsCapital())
        {
            m_progress.m_previousCapitalProgression = m_progress.m_capitalProgression;
            m_progress.m_previousThreatLevel = m_progress.m_threatLevel;
            // One won mission is worth one level, and SelectNextCity below compares the new level
            // with what the capital requires.
            ++m_progress.m_threatLevel;
            UpdateAchievements();
        }
        else
        {
            m_progress.m_previousCapitalProgression = m_progress.m_capitalProgression;
            ++m_progress.m_capitalProgression;
            m_progress.m_restartCount = 0;
            m_progress.m_lastFailedThreatLevel = -1;
            SetCapitalToCurrentProgress();
            // Comes before UpdateAchievements, so the threat is 0 by then: the fallen capital's
            // achievement is unlocked and no progress is reported towards the next one.
            ApplyLostAttack();
            UpdateAchievements();
        }
    }
    // Runs with progression disabled too, so another city is chosen at the unchanged threat level.
    SelectNextCity();
    return won;
}

void WorldManager::UpdateAchievements() const
{
    Vantle::ServiceManager* services = Vantle::ServiceManager::GetInstance();
    Vantle::IAchievementServiceAggregate* achievements =
        services != nullptr ? services->GetServiceAggregate<Vantle::IAchievementServiceAggregate>() : nullptr;
    if (achievements == nullptr)
    {
        return;
    }
    Vantle::IUser* user = Vantle::ServiceManager::GetDefaultUser(WorldManagerLocal::kProviderName);
    // Unlocks are repeated for the earlier capitals, which also covers progress that came in
    // through FromCloud. With progression 2 and threat 3, "Destroyed1" and "Destroyed2" are
    // unlocked and "Destroyed3" gets a progress of 3.
    for (i32 capital = 1; capital <= m_progress.m_capitalProgression; ++capital)
    {
        achievements->Unlock(user, WorldManagerLocal::AchievementName(capital).c_str(), false);
    }
    if (m_progress.m_threatLevel != 0)
    {
        achievements->SetProgress(user, WorldManagerLocal::AchievementName(m_progress.m_capitalProgression + 1).c_str(),
                                  m_progress.m_threatLevel);
    }
}

void WorldManager::DoPrestige()
{
    m_progress.m_previousPrestigeLevel = m_progress.m_prestigeLevel;
    ++m_progress.m_prestigeLevel;
    m_progress.m_capitalProgression = 0;
    m_progress.m_previousCapitalProgression = 0;
    m_progress.m_threatLevel = 0;
    m_progress.m_previousThreatLevel = 0;
    m_progress.ResetSnake(IsSnakeFrozen());
    m_progress.m_segmentsBought = 0;
    m_progress.m_powerupsBought = 0;
    // Has to precede SelectNextCity, which works from the current capital: without it the next
    // mission would be drawn on the continent played before the prestige.
    SetCapitalToCurrentProgress();
    SelectNextCity();
    if (PlayerSaveData* player = GetPlayerSaveData())
    {
        player->ClearGadgets();
    }
    // The loadout in play drops them too, or the next attack would still carry them.
    if (m_loadout != nullptr)
    {
        m_loadout->ClearGadgets();
    }
    // Comes after the gadgets are cleared, so that the save holds the new prestige level without
    // them.
    Save();
}

bool WorldManager::IsPrestigeAvailable() const
{
    // The progression equals the count once the last capital has fallen, and DoPrestige puts it
    // back to 0.
    return m_progress.m_capitalProgression == GetNumCapitals();
}

float WorldManager::GetPrestigeDifficultyAdjust() const
{
    // A challenge is played at factor 1 whatever the prestige level.
    if (m_selectedCapital != nullptr || !m_worldProperties)
    {
        return 1.0f;
    }
    // The result shrinks as prestige grows: with a data factor of 0.5, level 0 gives 1, level 2
    // gives 1/2 and level 6 gives 1/4.
    float const divisor = m_worldProperties->m_prestigeDifficultyFactor * static_cast<float>(m_progress.m_prestigeLevel) + 1.0f;
    // A factor in the data that makes the divisor 0 or less would make segments invulnerable.
    return divisor > 0.0f ? 1.0f / divisor : 1.0f;
}

void WorldManager::InitMission()
{
    if (!m_scenarioManager)
    {
        return;
    }
    CityBase* city = GetSessionCity();
    MissionProperties* mission = nullptr;
    // A city that is not a capital is a CityNonCapital, which makes the cast valid. For a capital,
    // or with no city, the scenario manager gets a null mission.
    if (city != nullptr && !city->IsCapital())
    {
        mission = static_cast<CityNonCapital*>(city)->GetMission();
    }
    m_scenarioManager->Init(mission);
}

void WorldManager::OnSessionStart()
{
    PlayerSaveData* player = GetPlayerSaveData();
    // Threat 0 is where a climb begins, as after a loss, a won capital or a prestige. Above 0 the
    // totals carry over from one attack to the next.
    if (m_progress.m_threatLevel == 0 && player != nullptr)
    {
        player->ResetCampaignTotals();
    }
}

void WorldManager::Update(float frameTime)
{
    // std::time counts whole seconds, so this timer estimates how much of the current one has
    // passed. Frame times add up until the clock moves on, and the frame that sees a new second
    // starts again from 0. The value is static and so shared by the cities.
    CityBase::s_secondTimer += frameTime;
    i64 const now = static_cast<i64>(std::time(nullptr));
    if (now != CityBase::s_epochTimePrev)
    {
        CityBase::s_secondTimer = 0.0f;
    }
    CityBase::s_epochTimePrev = now;
}

void WorldManager::DebugJumpToCapital(i32 index)
{
    if (index >= 0 && index < GetNumCapitals())
    {
        m_progress.m_capitalProgression = index;
        m_progress.m_previousCapitalProgression = index;
        // The capital has to be in place before CreateCurrentMission, which draws from its
        // continent. That call also ends any selected challenge.
        SetCapitalToCurrentProgress();
        m_progress.ResetSnake(IsSnakeFrozen());
        m_progress.m_previousThreatLevel = m_progress.m_threatLevel;
        m_progress.m_threatLevel = 0;
        m_progress.m_segmentsBought = 0;
        m_progress.m_powerupsBought = 0;
        CreateCurrentMission();
        return;
    }
    // An index out of range changes neither capital nor city. It just starts the threat and the
    // bought counts over, and here the previous threat is cleared as well.
    m_progress.ResetSnake(IsSnakeFrozen());
    m_progress.m_threatLevel = 0;
    m_progress.m_previousThreatLevel = 0;
    m_progress.m_segmentsBought = 0;
    m_progress.m_powerupsBought = 0;
}

Vantle::AsciiString WorldManager::PrestigeMedalTrigger(i32 prestigeLevel)
{
    // Levels above 10 share the highest medal: 3 gives "3" and 12 gives "10".
    return Vantle::AsciiString(std::to_string(std::min(prestigeLevel, WorldManagerLocal::kHighestMedal)).c_str());
}

void WorldManager::SetUpPretigeMedalUI(Vantle::Component* component) const
{
    if (component == nullptr)
    {
        return;
    }
    // Every screen asked to show the medal has one: a part it lacks is reported.
    if (Vantle::Component* medal = component->GetComponent(Vantle::AsciiString(WorldManagerLocal::kMedalTrigger)))
    {
        medal->InvokeTrigger(PrestigeMedalTrigger(m_progress.m_prestigeLevel));
    }
    else
    {
        Vantle::MissingNames::Report(Vantle::MissingNames::kWidget, WorldManagerLocal::kMedalTrigger, Vantle::MissingNames::Where());
    }
    Vantle::Component* count = component->GetComponent(Vantle::AsciiString(WorldManagerLocal::kMedalCount));
    // The type is tested because the cast below does not check it; a widget of another type is
    // reported like a missing one. The number shown is not capped, so level 12 has medal "10"
    // beside a count of 12.
    if (count != nullptr && count->IsInstanceOf(Vantle::ComponentText::GetTypeInfoStatic()))
    {
        static_cast<Vantle::ComponentText*>(count)->SetDataNameValue(
            Vantle::AsciiString(std::to_string(m_progress.m_prestigeLevel).c_str()));
    }
    else
    {
        Vantle::MissingNames::Report(Vantle::MissingNames::kWidget, WorldManagerLocal::kMedalCount, Vantle::MissingNames::Where());
    }
}

CapitalProperties* WorldManager::GetCapitalProps(int index) const
{
    // Reads the world data by continent index rather than m_capitals, so it can answer even when
    // InitWithWorld refused the world and built no capitals.
    ContinentProperties* continent = m_worldProperties ? m_worldProperties->GetContinent(index) : nullptr;
    return continent != nullptr ? continent->m_capital.Get() : nullptr;
}

WorldManager::CityCapital* WorldManager::GetCapital(i32 index) const
{
    // Null for an index out of range is what lets GetCapitalByLeaderboardId pass on the -1 of a
    // failed search.
    return index >= 0 && index < GetNumCapitals() ? m_capitals[static_cast<size_t>(index)].get() : nullptr;
}

WorldManager::CityCapital* WorldManager::GetCapitalByLeaderboardId(Vantle::AsciiString const& id) const
{
    return GetCapital(GetCapitalIndexByLeaderboardId(id));
}

int WorldManager::GetCapitalIndexByLeaderboardId(Vantle::AsciiString const& id) const
{
    for (size_t index = 0; index < m_capitals.size(); ++index)
    {
        // If two capitals share an id, the first in campaign order is found.
        if (m_capitals[index]->GetLeaderboardId() == id)
        {
            return static_cast<int>(index);
        }
    }
    return -1;
}

std::vector<Vantle::AsciiString> WorldManager::GetLeaderboardIds() const
{
    std::vector<Vantle::AsciiString> ids;
    for (auto const& capital : m_capitals)
    {
        ids.push_back(capital->GetLeaderboardId());
    }
    return ids;
}

void WorldManager::MapSetSelectedCapital(CityCapital* capital, bool select)
{
    // Deselecting clears the selection whichever capital is passed.
    m_selectedCapital = capital != nullptr && select ? capital : nullptr;
}

ContinentProperties* WorldManager::GetCurrentContinent() const
{
    // The challenge's continent goes before the campaign's, in line with GetSessionCity.
    CityCapital* capital = m_selectedCapital != nullptr ? m_selectedCapital : m_currentCapital;
    return capital != nullptr ? capital->GetContinent() : nullptr;
}

bool WorldManager::LeaderboardGetCurrentHighScore(u64& score) const
{
    // High scores exist just for a selected challenge; on false, the caller's score is not
    // written.
    if (m_selectedCapital == nullptr)
    {
        return false;
    }
    PlayerSaveData const* player = GetPlayerSaveData();
    // Without player data the score is 0 and the call still succeeds.
    score = player != nullptr ? player->GetHighScore(m_selectedCapital->GetLeaderboardId()) : 0u;
    return true;
}

bool WorldManager::LeaderboardGetCurrentHighScore(LeaderboardRecord& record) const
{
    u64 saved = 0;
    if (!LeaderboardGetCurrentHighScore(saved))
    {
        return false;
    }
    if (m_selectedCapital->GetLeaderboard().GetMyCurrentHighScore(record))
    {
        // The higher of the two scores is shown: a leaderboard entry of 900 with a saved score of
        // 1200 reads as 1200.
        if (saved > record.m_score)
        {
            record.m_score = static_cast<u32>(saved);
        }
        return true;
    }
    // The leaderboard has no entry for the player, so one is made from the saved score, with the
    // other fields at their defaults.
    record = LeaderboardRecord();
    record.m_score = static_cast<u32>(saved);
    record.m_ownPlayer = true;
    return true;
}

bool WorldManager::LeaderboardGetNextFriendHighScore(u64 score, LeaderboardRecord& record) const
{
    return m_selectedCapital != nullptr && m_selectedCapital->GetLeaderboard().GetNextHighestScore(score, record);
}

void WorldManager::KeepRobot(Snake& snake)
{
    // The leading :: picks the global type that the snake fills. Inside this class the plain name
    // means the saved record.
    std::vector<::SegmentRecord> records;
    snake.RecordSegments(records);
    std::vector<SegmentRecord>& saved = m_progress.m_savedSegments;
    // The new state replaces the earlier list. The health ends up in m_value, the number ToCloud
    // writes under "damage".
    saved.clear();
    for (::SegmentRecord const& record : records)
    {
        saved.push_back(SegmentRecord{record.m_name, record.m_health});
    }
}

void WorldManager::ClearLeaderboardRefreshFlags()
{
    for (std::unique_ptr<CityCapital> const& capital : m_capitals)
    {
        capital->GetLeaderboard().ClearRefreshed();
    }
}

WorldManager::CityBase* WorldManager::GetSessionCity() const
{
    // Decides what an attack counts for: RegisterAttack and InitMission both start from this
    // choice.
    return m_selectedCapital != nullptr ? static_cast<CityBase*>(m_selectedCapital) : m_currentCity;
}

void WorldManager::ToCloud(TiXmlElement* root, SoundSettings const& sound) const
{
    using namespace WorldManagerLocal;
    using SaveValues::AddChild;
    using SaveValues::WriteI32;
    if (root == nullptr)
    {
        return;
    }
    // The previous-level fields are not written; on load they are set equal to the current ones.
    TiXmlElement* progress = AddChild(root, kProgress);
    WriteI32(AddChild(progress, kMusic), kSoundValue, sound.m_music ? 1 : 0);
    WriteI32(AddChild(progress, kSfx), kSoundValue, sound.m_sfx ? 1 : 0);
    WriteI32(AddChild(progress, kVo), kSoundValue, sound.m_vo ? 1 : 0);
    WriteI32(AddChild(progress, kPowerups), kBought, m_progress.m_powerupsBought);
    WriteI32(AddChild(progress, kSegments), kBought, m_progress.m_segmentsBought);
    TiXmlElement* snake = AddChild(progress, kSnake);
    for (SegmentRecord const& segment : m_progress.m_savedSegments)
    {
        TiXmlElement* element = AddChild(snake, kSegment);
        element->SetAttribute(kSegmentId, segment.m_id._GetPtr());
        WriteI32(element, kSegmentDamage, segment.m_value);
    }
    WriteI32(AddChild(progress, kRestart), kRestartAttribute, m_progress.m_restartCount);
    WriteI32(AddChild(progress, kLastFailed), kLastFailedAttribute, m_progress.m_lastFailedThreatLevel);
    WriteI32(AddChild(progress, kPrestige), kPrestigeAttribute, m_progress.m_prestigeLevel);
    WriteI32(AddChild(progress, kCapitalProgression), kCapitalProgressionAttribute, m_progress.m_capitalProgression);
    WriteI32(AddChild(progress, kThreatLevel), kThreatLevelAttribute, m_progress.m_threatLevel);
    WriteI32(AddChild(progress, kIntro), kIntroAttribute, m_progress.m_introSeen);
}

bool WorldManager::IsProgressValid(TiXmlElement const* root) const
{
    using namespace WorldManagerLocal;
    TiXmlElement const* progress = root != nullptr ? root->FirstChildElement(kProgress) : nullptr;
    // A save without a progress element is valid, and FromCloud then goes on from the reset
    // values.
    if (progress == nullptr)
    {
        return true;
    }
    // The capital limit below depends on the world being built first. With 6 capitals a
    // progression of 6 passes and 7 is refused; with none built, just 0 passes.
    i32 const maximum = std::numeric_limits<i32>::max();
    // The capital progression indexes the capitals: it may reach their count (all destroyed)
    // but never pass it.
    SavedNumber const numbers[] = {{kMusic, kSoundValue, std::numeric_limits<i32>::min(), maximum},
                                   {kSfx, kSoundValue, std::numeric_limits<i32>::min(), maximum},
                                   {kVo, kSoundValue, std::numeric_limits<i32>::min(), maximum},
                                   {kPowerups, kBought, 0, maximum},
                                   {kSegments, kBought, 0, maximum},
                                   {kRestart, kRestartAttribute, 0, maximum},
                                   {kLastFailed, kLastFailedAttribute, -1, kMaxSavedThreatLevel},
                                   {kPrestige, kPrestigeAttribute, 0, maximum},
                                   {kCapitalProgression, kCapitalProgressionAttribute, 0, GetNumCapitals()},
                                   {kThreatLevel, kThreatLevelAttribute, 0, kMaxSavedThreatLevel},
                                   {kIntro, kIntroAttribute, 0, 1}};
    for (SavedNumber const& number : numbers)
    {
        TiXmlElement const* element = progress->FirstChildElement(number.m_element);
        // An absent number is accepted and skipped on load, while one that is present but
        // unreadable or out of range rejects the whole save.
        if (element == nullptr || element->Attribute(number.m_attribute) == nullptr)
        {
            continue;
        }
        i32 value = 0;
        if (!SaveValues::ReadI32(element, number.m_attribute, value) || value < number.m_minimum || value > number.m_maximum)
        {
            return false;
        }
    }
    TiXmlElement const* snake = progress->FirstChildElement(kSnake);
    for (TiXmlElement const* segment = snake != nullptr ? snake->FirstChildElement() : nullptr; segment != nullptr;
         segment = segment->NextSiblingElement())
    {
        i32 damage = 0;
        // FromCloud reads the id without testing for null and ignores a failed read of the damage,
        // so a segment lacking either has to be refused here.
        if (segment->Attribute(kSegmentId) == nullptr || !SaveValues::ReadI32(segment, kSegmentDamage, damage))
        {
            return false;
        }
    }
    return true;
}

void WorldManager::FromCloud(TiXmlElement const* root, SoundSettings& sound)
{
    using namespace WorldManagerLocal;
    // Retires the running city before its progress is replaced, and ends a selected challenge. The
    // old city stays as the previous one and is freed by a later change of city.
    SetCurrentCity(nullptr);
    m_progress.Reset();
    TiXmlElement const* progress = root != nullptr ? root->FirstChildElement(kProgress) : nullptr;
    if (root != nullptr)
    {
        if (progress != nullptr)
        {
            ReadSound(progress, kMusic, sound.m_music);
            ReadSound(progress, kSfx, sound.m_sfx);
            ReadSound(progress, kVo, sound.m_vo);
            ReadInto(progress, kPowerups, kBought, m_progress.m_powerupsBought);
            ReadInto(progress, kSegments, kBought, m_progress.m_segmentsBought);
            ReadInto(progress, kRestart, kRestartAttribute, m_progress.m_restartCount);
            ReadInto(progress, kLastFailed, kLastFailedAttribute, m_progress.m_lastFailedThreatLevel);
            ReadLevel(progress, kPrestige, kPrestigeAttribute, m_progress.m_prestigeLevel, m_progress.m_previousPrestigeLevel);
            ReadLevel(progress, kCapitalProgression, kCapitalProgressionAttribute, m_progress.m_capitalProgression,
                      m_progress.m_previousCapitalProgression);
            ReadLevel(progress, kThreatLevel, kThreatLevelAttribute, m_progress.m_threatLevel, m_progress.m_previousThreatLevel);
            if (TiXmlElement const* snake = progress->FirstChildElement(kSnake))
            {
                for (TiXmlElement const* segment = snake->FirstChildElement(); segment != nullptr;
                     segment = segment->NextSiblingElement())
                {
                    SegmentRecord record;
                    record.m_id = Vantle::AsciiString(segment->Attribute(kSegmentId));
                    SaveValues::ReadI32(segment, kSegmentDamage, record.m_value);
                    m_progress.m_savedSegments.push_back(record);
                }
            }
            ReadInto(progress, kIntro, kIntroAttribute, m_progress.m_introSeen);
        }
        // Runs once the numbers are in place, so that capitals destroyed according to the save are
        // unlocked.
        UpdateAchievements();
        // Cleared so that it stays null when the save has the last capital destroyed, because
        // SetCapitalToCurrentProgress then leaves it alone. A capital kept from before the load
        // would lead the test below into SelectNextCity instead of a challenge.
        m_currentCapital = nullptr;
        m_selectedCapital = nullptr;
    }
    SetCapitalToCurrentProgress();
    if (m_currentCapital != nullptr)
    {
        // The save does not hold the city, so one is chosen anew from the loaded threat level. The
        // mission may differ from the one on offer when the save was made.
        SelectNextCity();
    }
    else if (!m_capitals.empty())
    {
        m_selectedCapital = m_capitals[0].get();
    }
}
