#pragma once

#include "core/base/Delegate.h"
#include "core/text/AsciiString.h"

namespace Vantle
{
class VertBatchBase;
}

/// What the entities need of the game object above them: the game's layered vertex batch they
/// draw into and the name of the game's current state. The game sets them when it starts and
/// clears them when it ends; tests set their own.
namespace EntityGameLinks
{
typedef Vantle::Delegate<Vantle::AsciiString()> StateNameQuery;

/// Not owned: the game keeps its batch while entities draw.
void SetVertBatch(Vantle::VertBatchBase* batch);
/// Null while the game has none: entities then draw nothing.
Vantle::VertBatchBase* GetVertBatch();
void SetCurrentStateNameQuery(StateNameQuery const& query);
/// The current game state's name; empty without a query or outside any state.
Vantle::AsciiString GetCurrentStateName();
} // namespace EntityGameLinks
