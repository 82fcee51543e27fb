#pragma once

#include "core/base/Types.h"
#include "core/text/AsciiString.h"
#include "gamecore/GameCoreEntityWeakPtr.h"

#include <memory>
#include <string>

namespace Vantle
{
namespace GameCore
{

class GameCoreEntity;
class GameCoreEntityGetterDirect;

/// Refers to an entity by a path from a start entity (or from the global roots without one).
/// Caches what it found as weak references and looks again only when the hierarchy around the
/// start or the target changed. Typed subclasses supply `Clone` and `ToString`.
class GameCoreEntityGetterAbstract
{
public:
    GameCoreEntityGetterAbstract();
    /// A direct getter for the start, and the path from it.
    GameCoreEntityGetterAbstract(GameCoreEntity& start, AsciiString const& path);
    virtual ~GameCoreEntityGetterAbstract();

    GameCoreEntityGetterAbstract(GameCoreEntityGetterAbstract const&) = delete;
    GameCoreEntityGetterAbstract& operator=(GameCoreEntityGetterAbstract const&) = delete;

    /// The target, resolved again when the cache may be stale; null when nothing is found.
    virtual GameCoreEntity* GetEntity();
    /// Drops both cached references (their tags stay), so the next `GetEntity` looks again.
    virtual void SetDirty();
    /// A new getter of the same kind and target, owned by the caller.
    virtual GameCoreEntityGetterAbstract* Clone() const = 0;
    virtual std::string ToString() const = 0;

    /// Replaces the path unless it is the same text, then forgets the cache.
    void SetPathTo(AsciiString const& path);
    AsciiString const& GetPathTo() const { return m_pathTo; }
    void SetStartFrom(GameCoreEntity& start);
    /// The start getter's entity, or null without a start getter.
    GameCoreEntity* GetStartFromEntity() const;
    void ClearStartFrom();
    /// Drops the start and the path; nothing at all when both were already empty.
    void Clear();
    bool IsEmpty() const;
    /// Copies the other getter's start, path and cache into this one.
    void SetInternal(GameCoreEntityGetterAbstract const& other);
    /// "StartFrom = <start getter or NULL>,PathTo = <path>".
    std::string GetInternalsString() const;

private:
    /// Whether the cached target may be stale and must be looked up again.
    bool ShouldRefresh(GameCoreEntity* start) const;
    /// Looks the path up from the start (globally without one) and rewrites the cache.
    void Resolve(GameCoreEntity* start);
    void ForgetCache();

    std::unique_ptr<GameCoreEntityGetterDirect> m_startFrom;
    AsciiString m_pathTo;
    GameCoreEntityWeakPtr<GameCoreEntity> m_cachedStart;
    /// Tags of 1 mean unknown and force a new lookup.
    i32 m_cachedStartTag;
    GameCoreEntityWeakPtr<GameCoreEntity> m_cachedTarget;
    i32 m_cachedTargetTag;
};

} // namespace GameCore
} // namespace Vantle
