#pragma once

#include "core/base/Delegate.h"
#include "core/base/Types.h"
#include "core/text/AsciiString.h"

#include <vector>

class GameProperty;
class IGamePropertyBuilder;

/// A named action that the property editor offers on a property: it receives an argument text
/// and the property it was invoked on.
struct GamePropertyEditorFunction
{
    typedef Vantle::Delegate<void(Vantle::AsciiString const&, GameProperty*)> Action;

    Vantle::AsciiString m_name;
    Action m_action;
};

/// The type record of one property class: its name, its base class's record, its builder, the
/// records derived from it and the editor functions the class registers. One static record per
/// class, made by the static initialiser of the file that defines the class.
class GamePropertyTypeInfo
{
public:
    /// Chains longer than this are never cached and are walked at every depth request.
    static const i32 kMaxAncestors = 40;

    GamePropertyTypeInfo(char const* name, GamePropertyTypeInfo* base);
    GamePropertyTypeInfo(GamePropertyTypeInfo const&) = delete;
    GamePropertyTypeInfo& operator=(GamePropertyTypeInfo const&) = delete;

    /// Number of records from the root to this one (the root alone has depth 1).
    unsigned GetInheritanceDepth() const;
    /// True when `record` is `base` or derives from it.
    static bool InheritsFrom(GamePropertyTypeInfo const* record, GamePropertyTypeInfo const* base)
    {
        // Inline once both depths are cached: every property that joins a container is asked
        // whether it is a template.
        if (record != nullptr && base != nullptr && record != base && IsDepthCached(record) && IsDepthCached(base))
        {
            return record->m_inheritanceDepth >= base->m_inheritanceDepth &&
                   record->m_ancestors[base->m_inheritanceDepth - 1] == base;
        }
        return InheritsFromWalking(record, base);
    }
    /// Appends an entry unless one of that exact name exists in this record.
    void AddEditorFunction(Vantle::AsciiString const& name, GamePropertyEditorFunction::Action const& action);

    /// Type name used by files and builders; first member, so a record stands for its name.
    Vantle::AsciiString m_name;
    GamePropertyTypeInfo* m_base;
    /// Set when the class's builder is made; not owned (the manager owns builders).
    IGamePropertyBuilder* m_builder;
    std::vector<GamePropertyTypeInfo*> m_derivedTypes;
    std::vector<GamePropertyEditorFunction> m_editorFunctions;

private:
    /// True when the record's depth and ancestors are cached.
    static bool IsDepthCached(GamePropertyTypeInfo const* record)
    {
        return record->m_inheritanceDepth > 0 && record->m_inheritanceDepth < kMaxAncestors;
    }
    /// InheritsFrom, caching the depths it needs.
    static bool InheritsFromWalking(GamePropertyTypeInfo const* record, GamePropertyTypeInfo const* base);

    /// The chain root first and this record last; valid once the depth is cached.
    mutable GamePropertyTypeInfo const* m_ancestors[kMaxAncestors];
    /// -1 until computed.
    mutable i32 m_inheritanceDepth;
};
