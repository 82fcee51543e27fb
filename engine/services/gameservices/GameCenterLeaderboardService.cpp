/*
 * Builds the leaderboards from the provider's XML configuration and routes scores to them by id.
 * Initialise must run first, since until then the list is empty and every lookup or submission
 * finds nothing. Update marks the frame boundary for each leaderboard, which ends the merging of
 * equal scores.
 */
#include "services/gameservices/GameCenterLeaderboardService.h"

#include "services/gameservices/GameCenterLeaderboardDefinition.h"
#include "services/gameservices/Provider_GameCenter.h"
#include "services/interfaces/LeaderboardTypes.h"

#include <tinyxml.h>

#include <cstring>

namespace
{
namespace LeaderboardServiceLocal
{
const char* const kServiceElement = "ILeaderboardService";
const char* const kLeaderboardElement = "leaderboard";
const char* const kIdAttribute = "id";
const char* const kProviderIdAttribute = "providerID";
const char* const kDisplayTextAttribute = "displayText";
} // namespace LeaderboardServiceLocal
} // namespace

namespace Vantle
{

GameCenterLeaderboardService::GameCenterLeaderboardService(Provider_GameCenter* provider,
                                                           GameCenterPlayerCache* playerCache)
    : m_provider(provider), m_playerCache(playerCache), m_leaderboards()
{
}

GameCenterLeaderboardService::~GameCenterLeaderboardService() = default;

bool GameCenterLeaderboardService::Initialise()
{
    using namespace LeaderboardServiceLocal;
    // The base class goes first; if it fails, no configuration is read and the list stays as it
    // was.
    if (!ILeaderboardService::Initialise())
    {
        return false;
    }
    const TiXmlElement* provider = m_provider != nullptr ? m_provider->GetProviderConfig() : nullptr;
    const TiXmlElement* service = provider != nullptr ? provider->FirstChildElement(kServiceElement) : nullptr;
    // A missing provider, configuration or service element all end here as a failed start.
    if (service == nullptr)
    {
        return false;
    }
    for (const TiXmlElement* element = service->FirstChildElement(kLeaderboardElement); element != nullptr;
         element = element->NextSiblingElement(kLeaderboardElement))
    {
        // TinyXML gives null for a missing attribute, which the definition stores as an empty
        // string, so an incomplete element still adds a leaderboard.
        m_leaderboards.push_back(std::make_unique<GameCenterLeaderboardDefinition>(
            m_playerCache, element->Attribute(kIdAttribute), element->Attribute(kProviderIdAttribute),
            element->Attribute(kDisplayTextAttribute)));
    }
    // A service element without leaderboard children still counts as success.
    return true;
}

void GameCenterLeaderboardService::Update()
{
    for (const std::unique_ptr<GameCenterLeaderboardDefinition>& leaderboard : m_leaderboards)
    {
        // Without this call a score sent once would stay in the map, and the same score could not
        // be sent again later.
        leaderboard->StartFrame();
    }
}

AsciiString GameCenterLeaderboardService::GetProviderName() const
{
    return Provider_GameCenter::ProviderName();
}

void GameCenterLeaderboardService::SetLeaderboardScore(const IUser* user, const char* id, i64 score,
                                                       const ScoreDelegate& delegate)
{
    bool matched = false;
    for (const std::unique_ptr<GameCenterLeaderboardDefinition>& leaderboard : m_leaderboards)
    {
        // The loop does not stop at a match: if two leaderboards share an id, both get the score
        // and the delegate is passed to each. A null id matches none.
        if (id != nullptr && std::strcmp(leaderboard->GetId(), id) == 0)
        {
            matched = true;
            leaderboard->SubmitScore(user, score, delegate);
        }
    }
    if (!matched)
    {
        // This answer comes before the call returns, unlike one that waits for the platform.
        delegate(LEADERBOARDERROR_UNAVAILABLE);
    }
}

void GameCenterLeaderboardService::SetLeaderboardScore(const IUser* user, const char* id, i64 score,
                                                       const char*, const ScoreDelegate& delegate)
{
    // The context string is dropped; the score takes the same path as one without it.
    SetLeaderboardScore(user, id, score, delegate);
}

ILeaderboard* GameCenterLeaderboardService::FindLeaderboard(const char* id)
{
    if (id == nullptr)
    {
        return nullptr;
    }
    for (const std::unique_ptr<GameCenterLeaderboardDefinition>& leaderboard : m_leaderboards)
    {
        // The first match in configuration order wins, so a later leaderboard with the same id
        // cannot be reached from here.
        if (std::strcmp(leaderboard->GetId(), id) == 0)
        {
            return leaderboard.get();
        }
    }
    return nullptr;
}

} // namespace Vantle
