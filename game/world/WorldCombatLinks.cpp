// The play session's side of the enemies' links: what a kill is worth goes to the game's score.
#include "game/entities/CombatLinks.h"

#include "game/world/IGameHost.h"
#include "game/world/Scoring.h"

namespace
{
namespace WorldCombatLinksLocal
{
void AddScore(int points)
{
    if (IGameHost* host = IGameHost::Get())
    {
        host->GetScoring().AddToScore(points);
    }
}

/// Lends the session's part of the links when the program starts.
struct Lender
{
    Lender() { CombatLinks::Get().m_addScore = &AddScore; }
};

Lender s_lender;
} // namespace WorldCombatLinksLocal
} // namespace
