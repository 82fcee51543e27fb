/*
 * Looks children up in a multimap keyed by id hash; different ids may share a hash, so Find
 * compares the ids themselves and stops at a second match.
 */
#include "gamecore/ChildIdIndex.h"

#include "gamecore/GameCoreEntity.h"

namespace Vantle
{
namespace GameCore
{

void ChildIdIndex::Add(GameCoreEntity* child)
{
    m_children.emplace(child->GetHash(), child);
}

// Needs the hash used by Add, as a renamed child's new hash would miss its entry; the pointer then
// picks it among equal hashes.
void ChildIdIndex::Remove(GameCoreEntity* child, u32 hash)
{
    auto range = m_children.equal_range(hash);
    for (auto it = range.first; it != range.second; ++it)
    {
        if (it->second == child)
        {
            m_children.erase(it);
            return;
        }
    }
}

GameCoreEntity* ChildIdIndex::Find(AsciiString const& id, bool& ambiguous) const
{
    ambiguous = false;
    GameCoreEntity* found = nullptr;
    auto range = m_children.equal_range(id.Hash());
    for (auto it = range.first; it != range.second; ++it)
    {
        if (!it->second->GetId().EqualsI(id))
            continue;
        if (found != nullptr)
        {
            ambiguous = true;
            return found;
        }
        found = it->second;
    }
    return found;
}

} // namespace GameCore
} // namespace Vantle
