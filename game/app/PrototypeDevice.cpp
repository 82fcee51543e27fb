/*
 * Decides from the hardware model whether textures load at reduced size, and fills the analytics
 * record from the game's live objects. The model is judged once; the answer and the render scale
 * stay in members that LoadTexture relies on. The analytics refresh copies its values anew each
 * time, with neutral ones where the world or the session is absent, and ends with the robot's
 * segments, taken from the running fight or else from the campaign's progress.
 */
#include "game/app/Prototype.h"

#include "game/entities/EntityManager.h"
#include "game/entities/EntityTypes.h"
#include "game/entities/IEntityBuilder.h"
#include "game/robot/Snake.h"
#include "game/robot/SnakeSegment.h"
#include "game/robot/SnakeSegmentProperties.h"
#include "game/states/GameSession.h"
#include "game/world/PlayerSaveData.h"
#include "game/world/ScenarioManager.h"
#include "game/world/WorldManager.h"
#include "renderer/Texture.h"
#include "renderer/TextureManager.h"
#include "renderer/texturecache/DownScaleTextureLoader.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
namespace PrototypeDeviceLocal
{
const char* const kPhone = "iphone";
const char* const kTablet = "ipad";
/// The newest phone and tablet models that still get the low-memory treatment.
const int kLastLowMemoryPhone = 9;
const int kLastLowMemoryTablet = 6;
const float kLowMemoryRenderScale = 2.0f;

// The lower bound of 1 rejects both the -1 of a model that did not match and the 0 that atoi gives
// for text without leading digits.
bool InRange(int model, int last)
{
    return model >= 1 && model <= last;
}
} // namespace PrototypeDeviceLocal
} // namespace

int Prototype::CheckDevice(char const* name)
{
    // A null hardware name becomes an empty string, since a std::string must not be built from
    // null.
    std::string model = GetHardwareName() != nullptr ? GetHardwareName() : "";
    for (char& c : model)
    {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // A null name counts as an empty one. A model shorter than the name compares as different, so
    // the substr below starts within the string.
    size_t const nameLength = name != nullptr ? std::strlen(name) : 0;
    if (model.compare(0, nameLength, name != nullptr ? name : "") != 0)
    {
        return -1;
    }
    std::string const rest = model.substr(nameLength);
    size_t const comma = rest.find(',');
    // The comma needs text on both sides: for "iphone" the rest "7,2" passes, while ",2" and "7,"
    // give -1.
    if (comma == std::string::npos || comma == 0 || comma + 1 == rest.size())
    {
        return -1;
    }
    // Only the part before the comma is converted, so "10,3" gives 10, which lies past the last
    // low-memory phone.
    return std::atoi(rest.substr(0, comma).c_str());
}

bool Prototype::IsLowMemoryDevice()
{
    using namespace PrototypeDeviceLocal;
    // A separate flag marks the decision as made, because false is also a valid answer. The render
    // scale stays at 1 until the first call has run.
    if (m_lowMemoryDecided)
    {
        return m_lowMemory;
    }
    m_lowMemoryDecided = true;
    m_lowMemory = InRange(CheckDevice(kPhone), kLastLowMemoryPhone) || InRange(CheckDevice(kTablet), kLastLowMemoryTablet);
    if (m_lowMemory)
    {
        m_renderScale = kLowMemoryRenderScale;
    }
    return m_lowMemory;
}

Vantle::SmartPtr<Vantle::Texture> Prototype::LoadTexture(Vantle::AsciiString const& name)
{
    // This call comes before m_renderScale is read, as it is what sets the scale to 2 on a
    // low-memory device.
    if (IsLowMemoryDevice())
    {
        return Vantle::DownScaleTextureLoader::Load(name, true, static_cast<unsigned>(m_renderScale));
    }
    return Vantle::TextureManager::GetInstance()->Load(name);
}

GameAnalyticsState::Progress Prototype::GetProgress() const
{
    GameAnalyticsState::Progress progress;
    WorldManager const* world = GetWorldManager();
    if (world == nullptr)
    {
        // Without a world the analytics get the default-constructed progress.
        return progress;
    }
    WorldManager::ProgressInfo const& campaign = world->GetProgress();
    progress.m_threatLevel = campaign.m_threatLevel;
    progress.m_capitalProgression = campaign.m_capitalProgression;
    progress.m_prestige = campaign.m_prestigeLevel;
    progress.m_restarts = campaign.m_restartCount;
    progress.m_lastFailed = campaign.m_lastFailedThreatLevel;
    return progress;
}

void Prototype::RefreshAnalyticsState()
{
    GameAnalyticsState& state = m_analyticsState;
    Scoring& scoring = GetScoring();
    WorldManager const* world = GetWorldManager();
    PlayerSaveData const* player = world != nullptr ? world->GetPlayerSaveData() : nullptr;
    state.m_gamesPlayed = player != nullptr ? player->m_gamesFinished : 0u;
    GameSession const* session = m_currentSession.get();
    state.m_playingSeconds = session != nullptr ? session->GetPlayTime() : 0.0f;
    state.m_sessionScore = scoring.m_score;
    ScenarioManager const* scenarios = world != nullptr ? world->GetScenarioManager() : nullptr;
    bool const inScenario = scenarios != nullptr && scenarios->GetCurrentScenario() != nullptr;
    // The properties are asked for only while a scenario is current; otherwise the id becomes
    // empty, so that of an earlier scenario does not linger in the record.
    ScenarioProperties const* scenario = inScenario ? scenarios->GetCurrentScenarioProperties() : nullptr;
    state.m_currentScenarioId = scenario != nullptr ? scenario->GetID() : Vantle::AsciiString();
    // The capital damage is about the capital picked on the world map, else the city being fought.
    WorldManager::CityBase const* city = nullptr;
    if (world != nullptr)
    {
        // The selected capital wins even while another city is current. With neither, the record
        // says CAPITALCITY_NONE.
        city = world->GetSelectedCapital() != nullptr ? world->GetSelectedCapital() : world->GetCurrentCity();
    }
    state.m_capitalCity = city == nullptr          ? GameAnalyticsState::CAPITALCITY_NONE
                          : city->IsCapital()      ? GameAnalyticsState::CAPITALCITY_CAPITAL
                                                   : GameAnalyticsState::CAPITALCITY_NOT_CAPITAL;
    state.m_hasCurrentCapital = world != nullptr && world->GetCurrentCapital() != nullptr;
    state.m_capitalScoreProgress = scoring.GetCapitalScoreProgress();
    // A session may have no robot; the null then leads to the campaign's saved segments.
    RefreshAnalyticsSegments(session != nullptr ? session->GetSnake() : nullptr);
}

void Prototype::RefreshAnalyticsSegments(Snake const* robot)
{
    std::vector<GameAnalyticsState::Segment>& segments = m_analyticsState.m_segments;
    // Cleared before the early returns below, so a refresh that finds no source leaves an empty
    // list and not the previous robot's segments.
    segments.clear();
    // The robot in the fight, from the head along the chain.
    if (robot != nullptr)
    {
        for (SnakeSegment const* segment = robot->GetHead(); segment != nullptr; segment = segment->GetNextSegment())
        {
            if (SnakeSegmentProperties const* properties = segment->GetSegmentProperties())
            {
                segments.push_back({properties->m_baseColour, properties->m_upgradeLevel});
            }
        }
        // A robot in the fight is the only source, even if its chain yields no segments; the saved
        // ones are not mixed in.
        return;
    }
    // Outside a fight, the robot the campaign keeps, each saved segment by its template.
    WorldManager const* world = GetWorldManager();
    EntityManager* entities = GetEntityManager();
    IEntityBuilder* builder = entities != nullptr ? entities->GetBuilder(ENTITY_TYPE_SEGMENT) : nullptr;
    if (world == nullptr || builder == nullptr)
    {
        return;
    }
    for (WorldManager::SegmentRecord const& saved : world->GetProgress().m_savedSegments)
    {
        GamePropertyContainer const* found = builder->GetPropertyTemplate(saved.m_id);
        // The cast gives null for an id without a template as well as for a template of another
        // type, and such a segment is left out. The list can therefore be shorter than the saved
        // one.
        if (SnakeSegmentProperties const* properties = dynamic_cast<SnakeSegmentProperties const*>(found))
        {
            segments.push_back({properties->m_baseColour, properties->m_upgradeLevel});
        }
    }
}
