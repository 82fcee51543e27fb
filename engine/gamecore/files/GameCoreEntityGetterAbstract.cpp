/*
 * Turns a start and a path into an entity and remembers the result with the hierarchy change tags
 * seen at that moment. GetEntity reuses the cached target while the start, both entities and both
 * tags still agree; otherwise it resolves the path again through the editor's lookup and rewrites
 * the cache. Changing the start or the path merely drops the cached references, so the search is
 * put off until the next GetEntity.
 */
#include "gamecore/files/GameCoreEntityGetterAbstract.h"

#include "gamecore/GameCoreEntity.h"
#include "gamecore/files/GameCoreEditor.h"
#include "gamecore/files/GameCoreEntityGetterDirect.h"

namespace Vantle
{
namespace GameCore
{

namespace
{
/// The tag of an entity never re-parented, and of nothing cached: both mean "look again".
i32 const kUnknownTag = 1;
char const kNoStartText[] = "NULL";
} // namespace

GameCoreEntityGetterAbstract::GameCoreEntityGetterAbstract()
    : m_cachedStartTag(kUnknownTag), m_cachedTargetTag(kUnknownTag)
{
}

GameCoreEntityGetterAbstract::GameCoreEntityGetterAbstract(GameCoreEntity& start, AsciiString const& path)
    : m_startFrom(new GameCoreEntityGetterDirect(start)), m_pathTo(path), m_cachedStartTag(kUnknownTag),
      m_cachedTargetTag(kUnknownTag)
{
}

// Defined here because deleting the start getter needs its complete type.
GameCoreEntityGetterAbstract::~GameCoreEntityGetterAbstract() {}

GameCoreEntity* GameCoreEntityGetterAbstract::GetEntity()
{
    if (m_startFrom)
    {
        GameCoreEntity* start = m_startFrom->GetEntity();
        if (start == nullptr)
        {
            ForgetCache();
            return nullptr;
        }
        // The pointers are compared as well as the tags, since a different start could carry the
        // same tag.
        if (start != m_cachedStart.Get() || ShouldRefresh(start))
            Resolve(start);
    }
    else if (ShouldRefresh(nullptr))
    {
        Resolve(nullptr);
    }
    return m_cachedTarget.Get();
}

bool GameCoreEntityGetterAbstract::ShouldRefresh(GameCoreEntity* start) const
{
    GameCoreEntity* target = m_cachedTarget.Get();
    // A lookup that found nothing is not remembered as a result, so each later GetEntity searches
    // again until the target exists.
    if (target == nullptr)
        return true;
    if (m_startFrom)
    {
        GameCoreEntity* cachedStart = m_cachedStart.Get();
        if (cachedStart == nullptr)
            return true;
        i32 const startTag = start != nullptr ? start->GetHierarchyChangeTag() : kUnknownTag;
        // Cached 5 against current 5 keeps the target; 5 against 6 looks again, and so does 1
        // against 1, because unknown tags prove nothing.
        if (startTag == kUnknownTag || m_cachedStartTag == kUnknownTag || m_cachedStartTag != startTag)
            return true;
    }
    i32 const targetTag = target->GetHierarchyChangeTag();
    return m_cachedTargetTag == kUnknownTag || targetTag == kUnknownTag || m_cachedTargetTag != targetTag;
}

void GameCoreEntityGetterAbstract::Resolve(GameCoreEntity* start)
{
    GameCoreEntity* target = FindEntity(start, m_pathTo);
    // The whole cache is rewritten even when nothing was found, so no tag from an earlier target
    // survives.
    m_cachedStart = start;
    m_cachedStartTag = start != nullptr ? start->GetHierarchyChangeTag() : kUnknownTag;
    m_cachedTarget = target;
    m_cachedTargetTag = target != nullptr ? target->GetHierarchyChangeTag() : kUnknownTag;
}

void GameCoreEntityGetterAbstract::ForgetCache()
{
    m_cachedStart.Clear();
    m_cachedTarget.Clear();
    m_cachedStartTag = kUnknownTag;
    m_cachedTargetTag = kUnknownTag;
}

void GameCoreEntityGetterAbstract::SetDirty()
{
    // The tags can stay: ShouldRefresh tests the target reference first and asks for a lookup when
    // it is null.
    m_cachedStart.Clear();
    m_cachedTarget.Clear();
}

void GameCoreEntityGetterAbstract::SetPathTo(AsciiString const& path)
{
    if (path == m_pathTo)
        return;
    m_pathTo = path;
    SetDirty();
}

void GameCoreEntityGetterAbstract::SetStartFrom(GameCoreEntity& start)
{
    m_startFrom.reset(new GameCoreEntityGetterDirect(start));
    SetDirty();
}

GameCoreEntity* GameCoreEntityGetterAbstract::GetStartFromEntity() const
{
    return m_startFrom ? m_startFrom->GetEntity() : nullptr;
}

void GameCoreEntityGetterAbstract::ClearStartFrom()
{
    if (!m_startFrom)
        return;
    m_startFrom.reset();
    SetDirty();
}

void GameCoreEntityGetterAbstract::Clear()
{
    // Must be read before the reset below, or a getter with a start but an empty path would return
    // early and keep its cache.
    bool const hadStart = m_startFrom != nullptr;
    m_startFrom.reset();
    if (!hadStart && m_pathTo.IsEmpty())
        return;
    m_pathTo = AsciiString();
    SetDirty();
}

bool GameCoreEntityGetterAbstract::IsEmpty() const
{
    return !m_startFrom && m_pathTo.IsEmpty();
}

void GameCoreEntityGetterAbstract::SetInternal(GameCoreEntityGetterAbstract const& other)
{
    if (this == &other)
        return;
    // The start getter is cloned, as each getter owns its own.
    m_startFrom.reset(other.m_startFrom ? other.m_startFrom->Clone() : nullptr);
    m_pathTo = other.m_pathTo;
    // Read through the weak reference, so an entity destroyed meanwhile arrives as null. The tags
    // come along, so a valid cache saves the copy its first lookup.
    m_cachedStart = other.m_cachedStart.Get();
    m_cachedStartTag = other.m_cachedStartTag;
    m_cachedTarget = other.m_cachedTarget.Get();
    m_cachedTargetTag = other.m_cachedTargetTag;
}

std::string GameCoreEntityGetterAbstract::GetInternalsString() const
{
    std::string const start = m_startFrom ? m_startFrom->ToString() : std::string(kNoStartText);
    return "StartFrom = " + start + ",PathTo = " + std::string(m_pathTo._GetPtr());
}

} // namespace GameCore
} // namespace Vantle
