// The concrete game at the turning points of an attack on a city: the start of a session, the
// end of a fight with the score paid out, saved and reported, and the statistics; the states are
// handed the session and bound to these turning points when they are made.
#include "game/app/Prototype.h"

#include "core/text/AsciiString.h"
#include "game/base/GameStateMachine.h"
#include "game/entities/EntityManager.h"
#include "game/states/GameSession.h"
#include "game/store/GameAnalytics.h"
#include "game/store/InventoryItem.h"
#include "game/world/ContinentProperties.h"
#include "game/world/PlayerSaveData.h"
#include "game/world/WorldManager.h"
#include "scene/particles/IVantleParticleSystem.h"

#include <cctype>
#include <string>
#include <vector>

namespace
{
namespace PrototypeSessionLocal
{
const int kMenuReasonSessionStarted = 2;
const int kMenuReasonSessionEnded = 1;
const int kSaveTypeSessionEnd = 2;
const Stats::AggregationType kAggregateSet = 1;
const char* const kColourNames[] = {"red", "orange", "yellow", "green", "blue", "purple"};
const char* const kUpgradesSuffix = "Upgrades";

/// A session's outcome is an analytics event.
void Trigger(char const* name)
{
    GameAnalytics::TriggerEvent(Vantle::AsciiString(name));
}
} // namespace PrototypeSessionLocal
} // namespace

void Prototype::OnSessionStart()
{
    SetMenuEntryReason(PrototypeSessionLocal::kMenuReasonSessionStarted);
    if (WorldManager* world = GetWorldManager())
    {
        world->OnSessionStart();
    }
}

void Prototype::Paused()
{
    if (StateMachine::State* current = GetCurrentGameState())
    {
        current->OnFocusLost();
    }
}

void Prototype::EndFight(Scoring::ResultType result)
{
    using namespace PrototypeSessionLocal;
    bool const won = result == Scoring::RESULT_WON;
    if (won)
    {
        // A lost fight told the menu when the robot fell.
        SetMenuEntryReason(kMenuReasonSessionEnded);
    }
    FinaliseScore(result);
    SaveGame();
    GetStateMachine()->ChangeState(GAME_STATE_MAIN, false);
    if (EntityManager* manager = GetEntityManager())
    {
        manager->DestroyAllEntities();
    }
    // Won or lost, the city's effects end with the fight: the menu draws every live emitter over
    // its globe.
    if (Vantle::IVantleParticleSystem* particles = GetParticles())
    {
        particles->StopAllEmitters();
    }
}

void Prototype::FinaliseScore(Scoring::ResultType result)
{
    using namespace PrototypeSessionLocal;
    Scoring& scoring = GetScoring();
    scoring.m_scoringEnabled = false;
    scoring.m_result = result;
    // The score is paid out as money, one unit per point, won or lost.
    m_inventory.AddMoney(scoring.m_score);
    WorldManager* world = GetWorldManager();
    PlayerSaveData* player = world != nullptr ? world->GetPlayerSaveData() : nullptr;
    if (player != nullptr)
    {
        ++player->m_gamesFinished;
    }
    if (world != nullptr && world->GetSelectedCapital() != nullptr)
    {
        ContinentProperties* continent = world->GetCurrentContinent();
        GameAnalytics::EventRecord("survivalChallengeCompleted")
            .Set("SURVIVAL_NUMBER", continent != nullptr ? continent->GetID()._GetPtr() : "")
            .Send();
    }
    else if (result == Scoring::RESULT_WON)
    {
        Trigger("levelComplete");
    }
    else
    {
        Trigger("levelFailed");
        if (world != nullptr)
        {
            world->GetProgress().m_lastFailedThreatLevel = world->GetProgress().m_threatLevel;
        }
    }
    Trigger("damagePerSecond");
    if (scoring.GetCollectedPremiums() > 0)
    {
        GameAnalytics::EventRecord("prismEarnInGame")
            .Set("PRISMS_EARNED", static_cast<long long>(scoring.GetCollectedPremiums()))
            .Send();
    }
    if (world != nullptr)
    {
        world->RegisterAttack(scoring.m_score, result);
        // The attack's score may have moved the capitals' boards: each is downloaded afresh.
        world->ClearLeaderboardRefreshFlags();
    }
}

void Prototype::SubmitStats()
{
    using namespace PrototypeSessionLocal;
    Scoring const& scoring = GetScoring();
    m_stats.AdjustStat("score", static_cast<float>(scoring.m_score), kAggregateSet, false);
    m_stats.AdjustStat("gameTime", m_currentSession ? m_currentSession->GetPlayTime() : 0.0f, kAggregateSet, false);
    m_stats.AdjustStat("gameType", 1.0f, kAggregateSet, false);
    m_stats.AdjustStat("result", scoring.m_result == Scoring::RESULT_WON ? 1.0f : 0.0f, kAggregateSet, false);
    WorldManager* world = GetWorldManager();
    WorldManager::CityBase* city = world != nullptr ? world->GetSessionCity() : nullptr;
    std::string const cityName = std::string("city-") + (city != nullptr ? city->GetName()._GetPtr() : "");
    m_stats.AdjustStat(cityName.c_str(), 0.0f, kAggregateSet, false);
    m_stats.SubmitSessionStats("gameStats");
}

int Prototype::GetColourLevel(SegmentColour::Colour colour) const
{
    using namespace PrototypeSessionLocal;
    if (colour < SegmentColour::red || colour > SegmentColour::purple)
    {
        return 0;
    }
    std::string group = kColourNames[colour];
    group[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(group[0])));
    group += kUpgradesSuffix;
    std::vector<InventoryItem*> items;
    if (!m_inventory.GetItemGroup(Vantle::AsciiString(group.c_str()), items))
    {
        return 0;
    }
    int level = 0;
    while (level < static_cast<int>(items.size()) && items[level] != nullptr && items[level]->GetNumberOwned() >= 1)
    {
        ++level;
    }
    return level;
}

void Prototype::SetWaypointSpritesEnabled(bool enabled)
{
    m_currentSession->GetMap().SetWaypointSpritesEnabled(enabled);
}

GameStates::Links Prototype::GetStateLinks()
{
    GameStates::Links links = Game::GetStateLinks();
    links.m_sessionHost = this;
    links.m_fight.m_sessionStarted = FightEvents::Notice(this, &Prototype::OnSessionStart);
    links.m_fight.m_sessionLeft = FightEvents::Notice(this, &Prototype::SubmitStats);
    links.m_fight.m_fightOver = FightEvents::Result(this, &Prototype::EndFight);
    return links;
}
