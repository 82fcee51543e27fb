#pragma once

#include "core/base/Types.h"

#include <unordered_map>

namespace Vantle
{

class AsciiString;

namespace GameCore
{

class GameCoreEntity;

/// The valid children of one entity by the case-insensitive hash of their ids, so that finding a
/// child by id costs the same among ten siblings as among ten thousand.
class ChildIdIndex
{
public:
    void Add(GameCoreEntity* child);
    /// Forgets the child under the hash it was added with.
    void Remove(GameCoreEntity* child, u32 hash);
    /// The one indexed child with that id; `ambiguous` is set when more than one has it, and the
    /// caller must then find the first in order itself.
    GameCoreEntity* Find(AsciiString const& id, bool& ambiguous) const;

private:
    /// Not owning: the indexed entities are the owner's children, removed before they leave.
    std::unordered_multimap<u32, GameCoreEntity*> m_children;
};

} // namespace GameCore
} // namespace Vantle
