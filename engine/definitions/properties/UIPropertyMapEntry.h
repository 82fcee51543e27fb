#pragma once

#include "core/base/Types.h"
#include "definitions/properties/UIPropertyMapEntryGeneric.h"

#include <memory>
#include <vector>

namespace Vantle
{

namespace GameCore
{
class GameCoreEntity;
} // namespace GameCore

/// A property entry of value type T (one of the ten property value types). Besides its stored
/// and backup values it can mirror another entry (an alias chain: writes land at the root and
/// reach every mirror), carry a per-frame animated value that overrides reads while an animation
/// writes it, and copy from an external source entry. Those parts live in an extension record
/// that exists only while one of them is in use.
template <typename T>
class UIPropertyMapEntry : public UIPropertyMapEntryGeneric
{
public:
    /// Alias link modes: which way `LinkAlias` copies before linking.
    enum LinkMode : int
    {
        LINKMODE_TO_SOURCE = 0,
        LINKMODE_FROM_SOURCE = 1,
        LINKMODE_TO_SOURCE_IF_SOURCE_DEFAULT = 2,
        LINKMODE_FROM_SOURCE_IF_SELF_DEFAULT = 3,
    };

    /// Value and backup are the type's default.
    UIPropertyMapEntry();
    ~UIPropertyMapEntry() override;

    /// Writes at the root of the alias chain and passes the value down to every mirror; each entry
    /// whose value really changed fires its change event once.
    void SetValue(T const& value);
    /// The mirrored source's read value, or the stored value.
    T const& GetValue() const;
    /// What code reads: the animated value while it is current (set this frame or the one
    /// before), else `GetValue`.
    T const& GetCachedValue() const;
    T const& GetBackupValue() const { return m_backupValue; }
    void EnableAnimatedValue();
    /// Overrides reads for this frame and the next; the stored value is untouched.
    void SetAnimatedValue(T const& value);
    /// Makes this entry mirror `source` (of `sourceComponent`) after copying one way by `mode`.
    /// Does nothing when this entry already mirrors a source, or when the link would close a
    /// loop; a null source only detaches.
    void LinkAlias(GameCore::GameCoreEntity* sourceComponent, UIPropertyMapEntry<T>* source, int mode);
    /// Detaches, then drops the whole extension (animated value and external source included).
    void ReleaseBinding();
    /// Detaches every mirror of this entry, then this entry from its own source.
    void DetachBinding();
    /// The entry this one mirrors, or null.
    UIPropertyMapEntry<T>* GetAliasSource() const;
    GameCore::GameCoreEntity* GetAliasSourceComponent() const;
    /// How many entries mirror this one.
    unsigned int GetAliasDependentCount() const;
    bool HasExtension() const { return m_extension != nullptr; }

    UIPropertyType::UIPropertyType GetType() const override;
    AsciiString GetValueAsString() const override;
    void SetValueFromString(char const* text) override;
    void Backup() override;
    void RestoreBackup() override;
    bool RefreshFromSource() override;
    bool BindToSource(UIPropertyMapEntryGeneric* source) override;
    bool EqualsString(char const* text) const override;
    bool Equals(UIPropertyMapEntryGeneric const& other) const override;
    bool CopyValueFrom(UIPropertyMapEntryGeneric const& other) override;
    bool SetFromLoadedProperty(QuoinUI::LoadedPropertyGeneric const& loaded) override;
    bool SetFromPropertyDefinition(PropertyDefinitionGeneric const& definition) override;
    bool CopyFrom(UIPropertyMapEntryGeneric const& other) override;
    UIPropertyMapEntryGeneric* Clone() const override;
    bool HasModifiedValue() const override;
    void ResetModifiedValue() override;
    bool IsUnchanged() const override;
    std::size_t GetMemoryFootprint() const override;
    std::size_t GetMemoryAllocationsSize() const override;

private:
    struct AliasLink
    {
        /// Not owned; only remembered for the component that asked for the link.
        GameCore::GameCoreEntity* m_sourceComponent = nullptr;
        /// Not owned: a source detaches its mirrors before it dies.
        UIPropertyMapEntry<T>* m_source = nullptr;
        std::vector<UIPropertyMapEntry<T>*> m_dependents;
    };
    struct AnimatedValue
    {
        UIPropertyMapEntry<T>* m_owner = nullptr;
        u64 m_frameStamp = 0;
        T m_value;
    };
    struct Extension
    {
        std::unique_ptr<AliasLink> m_alias;
        std::unique_ptr<AnimatedValue> m_animated;
        /// Not owned: a source clears this link in the entries that copy from it when it dies.
        UIPropertyMapEntry<T>* m_externalSource = nullptr;
        /// The entries that name this one as their external source.
        std::vector<UIPropertyMapEntry<T>*> m_externalDependents;
    };

    Extension& GetOrCreateExtension();
    AliasLink& GetOrCreateAlias();
    /// The entry at the root of the alias chain (this entry when it mirrors nothing).
    UIPropertyMapEntry<T>* Root();
    UIPropertyMapEntry<T> const* Root() const;
    void StoreAndFire(T const& value);
    void PropagateToDependents();
    void DetachFromSource();
    void DetachExternalLinks();
    /// Frees the extension when nothing in it is in use any more.
    void TryFreeExtension();
    bool IsAnimatedValueCurrent() const;

    T m_value;
    T m_backupValue;
    std::unique_ptr<Extension> m_extension;
};

} // namespace Vantle
