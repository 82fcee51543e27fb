#include "GameSession.h"

#include "game/robot/SegmentPowerupProperties.h"
#include "game/robot/SnakeWorld.h"
#include "game/store/Inventory.h"
#include "game/world/GameParts.h"
#include "game/world/IGameHost.h"
#include "game/world/ScenarioProperties.h"
#include "game/world/Scoring.h"
#include "game/world/WorldManager.h"

#include <algorithm>
#include <limits>

namespace
{
namespace GameSessionPremiumsLocal
{
/// The type a building or a fallen unit names for "some powerup"; the session picks the concrete
/// one.
const char* const kAnyPowerup = "powerup";
const char* const kResourcePremium = "resourcePremium";

int ClampToInt(unsigned long long value)
{
    return static_cast<int>(std::min<unsigned long long>(value, static_cast<unsigned long long>(std::numeric_limits<int>::max())));
}
} // namespace GameSessionPremiumsLocal
} // namespace

Vantle::AsciiString GameSession::ChooseDroppedSegment(Vantle::AsciiString const& type) const
{
    using namespace GameSessionPremiumsLocal;
    if (type != Vantle::AsciiString(kAnyPowerup))
    {
        return type;
    }
    WorldManager* world = GetWorldManager();
    ScenarioProperties const* scenario = m_scenario.GetProperties();
    // A new player's supply-drop scenario always drops the premium it asks them to collect, once
    // a session.
    bool const firstSupplyDrop = scenario != nullptr &&
                                 scenario->m_completeCondition == SCENARIO_CONDITION_COLLECT_POWERUP &&
                                 m_parts.GetScoring().GetCollectedPremiums() == 0 && world != nullptr &&
                                 world->GetProgress().m_capitalProgression <= 0 &&
                                 world->GetProgress().GetPrestigeLevel() == 0;
    if (firstSupplyDrop)
    {
        return Vantle::AsciiString(kResourcePremium);
    }
    SegmentPowerupProperties* powerups = SegmentPowerupProperties::GetInstance();
    if (powerups == nullptr)
    {
        return Vantle::AsciiString();
    }
    bool const leaderboard = world != nullptr && world->GetSelectedCapital() != nullptr;
    return (leaderboard ? powerups->m_spawnPropsLeaderboard : powerups->m_spawnProps).ChooseSegment();
}

void GameSession::CollectPremium(SnakeRequest const& request)
{
    using namespace GameSessionPremiumsLocal;
    Inventory* inventory = m_game.GetInventory();
    if (inventory == nullptr)
    {
        return;
    }
    unsigned long long const amount = static_cast<unsigned long long>(request.m_values[0]);
    unsigned long long const before = inventory->GetCurrentPremium();
    m_parts.GetScoring().AddCollectedPremiums(static_cast<i32>(amount));
    inventory->AddPremium(amount);
    // The top bar stays up over the fight with its counters: it counts the prisms in at once
    // rather than showing the balance the fight began with until the menu.
    m_game.UpdateCurrencyDisplay(0, true, true);
    m_hud.AddPremiumToken(request.m_position, ClampToInt(inventory->GetCurrentPremium()), ClampToInt(before),
                          request.m_values[1] != 0.0f);
}
