/*
 * Implements a typed property value that can mirror another entry, be copied from one on demand,
 * or be overlaid by an animation. The value and its backup sit in the entry itself, while links
 * and the animated value live in an extension allocated on first use and freed when idle. A write
 * climbs the alias chain to its root, is stored there with a change event, and is then pushed down
 * through the dependents. Reads climb the same chain through GetValue and GetCachedValue. Links
 * are raw pointers recorded at both ends, so both ends must be updated together, and the
 * destructor unlinks before the memory goes.
 */
#include "definitions/properties/UIPropertyMapEntry.h"

#include "core/runtime/Timing.h"
#include "definitions/properties/LoadedProperty.h"
#include "definitions/properties/PropertyDefinition.h"
#include "definitions/properties/SkuLookup.h"
#include "definitions/textforms/Serialization.h"

#include <algorithm>

namespace
{
namespace UIPropertyMapEntryLocal
{
// Erases every occurrence of the item and does nothing when it is absent.
template <typename T>
void Remove(std::vector<T*>& list, T* item)
{
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}
} // namespace UIPropertyMapEntryLocal
} // namespace

namespace Vantle
{

template <typename T>
UIPropertyMapEntry<T>::UIPropertyMapEntry()
    : m_value(UIPropertyType_DefaultValue<T>()), m_backupValue(UIPropertyType_DefaultValue<T>())
{
}

template <typename T>
UIPropertyMapEntry<T>::~UIPropertyMapEntry()
{
    ReleaseBinding();
}

template <typename T>
typename UIPropertyMapEntry<T>::Extension& UIPropertyMapEntry<T>::GetOrCreateExtension()
{
    if (!m_extension)
    {
        m_extension.reset(new Extension());
    }
    return *m_extension;
}

template <typename T>
typename UIPropertyMapEntry<T>::AliasLink& UIPropertyMapEntry<T>::GetOrCreateAlias()
{
    Extension& extension = GetOrCreateExtension();
    if (!extension.m_alias)
    {
        extension.m_alias.reset(new AliasLink());
    }
    return *extension.m_alias;
}

template <typename T>
UIPropertyMapEntry<T>* UIPropertyMapEntry<T>::GetAliasSource() const
{
    return m_extension && m_extension->m_alias ? m_extension->m_alias->m_source : nullptr;
}

template <typename T>
GameCore::GameCoreEntity* UIPropertyMapEntry<T>::GetAliasSourceComponent() const
{
    return m_extension && m_extension->m_alias ? m_extension->m_alias->m_sourceComponent : nullptr;
}

template <typename T>
unsigned int UIPropertyMapEntry<T>::GetAliasDependentCount() const
{
    return m_extension && m_extension->m_alias ? static_cast<unsigned int>(m_extension->m_alias->m_dependents.size())
                                               : 0;
}

// The entry at the top of the alias chain, or this entry when it has no source. The walk ends
// because LinkAlias refuses links that would close a loop.
template <typename T>
UIPropertyMapEntry<T>* UIPropertyMapEntry<T>::Root()
{
    UIPropertyMapEntry<T>* entry = this;
    while (UIPropertyMapEntry<T>* source = entry->GetAliasSource())
    {
        entry = source;
    }
    return entry;
}

template <typename T>
UIPropertyMapEntry<T> const* UIPropertyMapEntry<T>::Root() const
{
    UIPropertyMapEntry<T> const* entry = this;
    while (UIPropertyMapEntry<T> const* source = entry->GetAliasSource())
    {
        entry = source;
    }
    return entry;
}

template <typename T>
bool UIPropertyMapEntry<T>::IsAnimatedValueCurrent() const
{
    if (!m_extension || !m_extension->m_animated)
    {
        return false;
    }
    const u64 now = Timing::GetCurrentFrameCount();
    const u64 stamp = m_extension->m_animated->m_frameStamp;
    // An animated value counts in the frame it was written and in the next one: at frame 10,
    // stamps 9 and 10 are current and 8 is not. At frame 0 the subtraction wraps to the largest
    // u64, so nothing is current.
    return now - 1 <= stamp && stamp <= now;
}

// The value is stored before the event fires, so listeners that read the entry see the new one.
template <typename T>
void UIPropertyMapEntry<T>::StoreAndFire(T const& value)
{
    m_value = value;
    FireValueChangedEvent();
}

template <typename T>
void UIPropertyMapEntry<T>::SetValue(T const& value)
{
    // Copied because the argument may refer to a value stored in this chain, which the write or a
    // listener could change midway.
    const T newValue = value;
    UIPropertyMapEntry<T>* root = Root();
    // While an animation drives the root, a write always lands, even of the animated value.
    if (root->IsAnimatedValueCurrent() || !(root->GetCachedValue() == newValue))
    {
        root->StoreAndFire(newValue);
    }
    // Runs even when the root was left untouched, so mirrors whose stored value lags behind still
    // catch up.
    root->PropagateToDependents();
}

// Walks the mirrors depth first. If one entry mirrors a second and that one mirrors a third,
// writing 5 to the first stores 5 in the third, then in the second, then in the first, with an
// event for each stored value that differed.
template <typename T>
void UIPropertyMapEntry<T>::PropagateToDependents()
{
    if (!m_extension || !m_extension->m_alias)
    {
        return;
    }
    // By index: a change listener may link or unlink mirrors while we walk.
    for (std::size_t index = 0; m_extension && m_extension->m_alias && index < m_extension->m_alias->m_dependents.size();
         ++index)
    {
        UIPropertyMapEntry<T>* dependent = m_extension->m_alias->m_dependents[index];
        UIPropertyMapEntry<T>* source = dependent->GetAliasSource();
        if (source == nullptr)
        {
            continue;
        }
        const T mirrored = source->GetCachedValue();
        if (!(mirrored == dependent->m_value))
        {
            dependent->StoreAndFire(mirrored);
        }
        dependent->PropagateToDependents();
    }
}

// Skips this entry's own animated value but does see an animated value on its source, since the
// source is read through GetCachedValue.
template <typename T>
T const& UIPropertyMapEntry<T>::GetValue() const
{
    UIPropertyMapEntry<T> const* source = GetAliasSource();
    return source != nullptr ? source->GetCachedValue() : m_value;
}

// The value in effect now: the animated one while it is current, otherwise the source's or the
// stored one. GetValue calls back into this method on the source, so the two climb the chain
// together.
template <typename T>
T const& UIPropertyMapEntry<T>::GetCachedValue() const
{
    if (IsAnimatedValueCurrent())
    {
        return m_extension->m_animated->m_value;
    }
    return GetValue();
}

template <typename T>
void UIPropertyMapEntry<T>::EnableAnimatedValue()
{
    Extension& extension = GetOrCreateExtension();
    if (!extension.m_animated)
    {
        extension.m_animated.reset(new AnimatedValue());
        extension.m_animated->m_owner = this;
        // With stamp 0 the overlay is not current from frame 2 on, until SetAnimatedValue stamps
        // it. At frame 1 it would count as current, but it holds the plain value.
        extension.m_animated->m_frameStamp = 0;
        extension.m_animated->m_value = GetValue();
    }
}

// Leaves m_value alone, so the plain value shows again once the stamp is out of date. The event
// fires for this entry only; mirrors pick the animated value up when they are read.
template <typename T>
void UIPropertyMapEntry<T>::SetAnimatedValue(T const& value)
{
    const T newValue = value;
    EnableAnimatedValue();
    AnimatedValue& animated = *m_extension->m_animated;
    animated.m_value = newValue;
    animated.m_frameStamp = Timing::GetCurrentFrameCount();
    animated.m_owner->FireValueChangedEvent();
}

// Makes this entry a mirror of the source. The values are aligned first, according to the mode,
// and the link is recorded afterwards. An entry that already has a source keeps it and the call
// does nothing.
template <typename T>
void UIPropertyMapEntry<T>::LinkAlias(GameCore::GameCoreEntity* sourceComponent, UIPropertyMapEntry<T>* source, int mode)
{
    if (GetAliasSource() != nullptr)
    {
        return;
    }
    if (sourceComponent == nullptr || source == nullptr)
    {
        DetachFromSource();
        TryFreeExtension();
        return;
    }
    // A link back into this entry's own chain would make writes and reads loop forever.
    for (UIPropertyMapEntry<T> const* entry = source; entry != nullptr; entry = entry->GetAliasSource())
    {
        if (entry == this)
        {
            return;
        }
    }

    // States and values are captured before any write, because a write can change what IsUnchanged
    // and GetCachedValue report for either side.
    const bool selfDefault = IsUnchanged();
    const bool sourceDefault = source->IsUnchanged();
    const T ownValue = GetCachedValue();
    const T sourceValue = source->GetCachedValue();
    // These writes must come before the link is recorded: afterwards SetValue on this entry would
    // climb to the source instead of changing this entry.
    switch (mode)
    {
    case LINKMODE_TO_SOURCE:
        source->SetValue(ownValue);
        break;
    case LINKMODE_FROM_SOURCE:
        SetValue(sourceValue);
        break;
    // The source's value wins unless only this entry was changed. With 7 here and a source still
    // at its default 0, both become 7; with the source changed to 3, both become 3.
    case LINKMODE_TO_SOURCE_IF_SOURCE_DEFAULT:
        if (!selfDefault && sourceDefault)
        {
            source->SetValue(ownValue);
        }
        else
        {
            SetValue(sourceValue);
        }
        break;
    // This entry's value wins unless only the source was changed. With 7 here and 3 in the source,
    // both changed, both end up at 7, where the previous mode gives 3.
    case LINKMODE_FROM_SOURCE_IF_SELF_DEFAULT:
        if (!sourceDefault && selfDefault)
        {
            SetValue(sourceValue);
        }
        else
        {
            source->SetValue(ownValue);
        }
        break;
    default:
        break;
    }

    // The writes above run listeners, which may have linked this entry in the meantime. Such a
    // link is dropped before the new one is recorded.
    DetachFromSource();
    AliasLink& alias = GetOrCreateAlias();
    alias.m_sourceComponent = sourceComponent;
    alias.m_source = source;
    source->GetOrCreateAlias().m_dependents.push_back(this);
}

// Clears the link at both ends without an event, and m_value stays as it was. Only the source's
// extension is offered for freeing; the caller deals with this entry's own.
template <typename T>
void UIPropertyMapEntry<T>::DetachFromSource()
{
    if (!m_extension || !m_extension->m_alias || m_extension->m_alias->m_source == nullptr)
    {
        return;
    }
    UIPropertyMapEntry<T>* source = m_extension->m_alias->m_source;
    m_extension->m_alias->m_source = nullptr;
    m_extension->m_alias->m_sourceComponent = nullptr;
    if (source->m_extension && source->m_extension->m_alias)
    {
        UIPropertyMapEntryLocal::Remove(source->m_extension->m_alias->m_dependents, this);
    }
    source->TryFreeExtension();
}

// Cuts the alias links in both directions. Former mirrors keep their stored value and become roots
// of their own chains.
template <typename T>
void UIPropertyMapEntry<T>::DetachBinding()
{
    if (m_extension && m_extension->m_alias)
    {
        std::vector<UIPropertyMapEntry<T>*> dependents;
        // Emptying the list first also lets TryFreeExtension see this side of the link as unused
        // at the end.
        dependents.swap(m_extension->m_alias->m_dependents);
        for (UIPropertyMapEntry<T>* dependent : dependents)
        {
            dependent->m_extension->m_alias->m_source = nullptr;
            dependent->m_extension->m_alias->m_sourceComponent = nullptr;
            dependent->TryFreeExtension();
        }
    }
    DetachFromSource();
    TryFreeExtension();
}

// Undoes what BindToSource recorded, both as a dependent and as a source. Without it the other
// entries would keep pointers to an entry that is going away.
template <typename T>
void UIPropertyMapEntry<T>::DetachExternalLinks()
{
    // DetachBinding may already have freed the extension when ReleaseBinding gets here.
    if (!m_extension)
    {
        return;
    }
    if (UIPropertyMapEntry<T>* source = m_extension->m_externalSource)
    {
        m_extension->m_externalSource = nullptr;
        if (source->m_extension)
        {
            UIPropertyMapEntryLocal::Remove(source->m_extension->m_externalDependents, this);
        }
        source->TryFreeExtension();
    }
    std::vector<UIPropertyMapEntry<T>*> dependents;
    dependents.swap(m_extension->m_externalDependents);
    for (UIPropertyMapEntry<T>* dependent : dependents)
    {
        dependent->m_extension->m_externalSource = nullptr;
        dependent->TryFreeExtension();
    }
}

template <typename T>
void UIPropertyMapEntry<T>::ReleaseBinding()
{
    DetachBinding();
    DetachExternalLinks();
    m_extension.reset();
}

// Frees the extension only when it has no alias link, no external link and no current animated
// value. An outdated animated value does not keep it alive, since EnableAnimatedValue can build it
// again.
template <typename T>
void UIPropertyMapEntry<T>::TryFreeExtension()
{
    if (!m_extension)
    {
        return;
    }
    Extension const& extension = *m_extension;
    const bool aliasInUse =
        extension.m_alias && (extension.m_alias->m_source != nullptr || !extension.m_alias->m_dependents.empty());
    const bool externalInUse = extension.m_externalSource != nullptr || !extension.m_externalDependents.empty();
    const bool animatedInUse = extension.m_animated && IsAnimatedValueCurrent();
    if (!aliasInUse && !externalInUse && !animatedInUse)
    {
        m_extension.reset();
    }
}

template <typename T>
UIPropertyType::UIPropertyType UIPropertyMapEntry<T>::GetType() const
{
    return UIPropertyType::GetPropertyTypeId<T>();
}

// Uses GetValue, so this entry's own animation does not end up in the text.
template <typename T>
AsciiString UIPropertyMapEntry<T>::GetValueAsString() const
{
    return Serialize<T>(GetValue());
}

template <typename T>
void UIPropertyMapEntry<T>::SetValueFromString(char const* text)
{
    SetValue(Deserialize<T>(text));
}

// Stores the value in effect, so a current animated value becomes the backup.
template <typename T>
void UIPropertyMapEntry<T>::Backup()
{
    m_backupValue = GetCachedValue();
}

template <typename T>
void UIPropertyMapEntry<T>::RestoreBackup()
{
    // SetValue writes to the root, so the root's backup is the matching one; a mirror's own backup
    // is not used here.
    const T backup = Root()->m_backupValue;
    SetValue(backup);
}

template <typename T>
bool UIPropertyMapEntry<T>::RefreshFromSource()
{
    if (!m_extension || m_extension->m_externalSource == nullptr)
    {
        return false;
    }
    return CopyFrom(*m_extension->m_externalSource);
}

// Sets up a pull link: the value is copied now and again on each RefreshFromSource, but later
// writes to the source are not pushed here as they are for aliases.
template <typename T>
bool UIPropertyMapEntry<T>::BindToSource(UIPropertyMapEntryGeneric* source)
{
    if (source == nullptr || source == this || source->GetType() != GetType())
    {
        return false;
    }
    UIPropertyMapEntry<T>* typed = static_cast<UIPropertyMapEntry<T>*>(source);
    Extension& extension = GetOrCreateExtension();
    // Binding to the same source again skips the bookkeeping, which keeps this entry listed once
    // among the dependents, and only refreshes the value.
    if (extension.m_externalSource != typed)
    {
        if (UIPropertyMapEntry<T>* previous = extension.m_externalSource)
        {
            UIPropertyMapEntryLocal::Remove(previous->m_extension->m_externalDependents, this);
            previous->TryFreeExtension();
        }
        extension.m_externalSource = typed;
        typed->GetOrCreateExtension().m_externalDependents.push_back(this);
    }
    return RefreshFromSource();
}

template <typename T>
bool UIPropertyMapEntry<T>::EqualsString(char const* text) const
{
    return Deserialize<T>(text) == GetValue();
}

template <typename T>
bool UIPropertyMapEntry<T>::Equals(UIPropertyMapEntryGeneric const& other) const
{
    if (other.GetType() != GetType())
    {
        return false;
    }
    return static_cast<UIPropertyMapEntry<T> const&>(other).GetCachedValue() == GetCachedValue();
}

// Copies the value in effect and leaves the backup alone, unlike CopyFrom, which takes over both.
template <typename T>
bool UIPropertyMapEntry<T>::CopyValueFrom(UIPropertyMapEntryGeneric const& other)
{
    if (other.GetType() != GetType())
    {
        return false;
    }
    SetValue(static_cast<UIPropertyMapEntry<T> const&>(other).GetCachedValue());
    return true;
}

template <typename T>
bool UIPropertyMapEntry<T>::SetFromLoadedProperty(QuoinUI::LoadedPropertyGeneric const& loaded)
{
    if (loaded.GetType() != GetType())
    {
        return false;
    }
    T const* value = static_cast<QuoinUI::LoadedProperty<T> const&>(loaded).GetValueForSku(QuoinUI::GetCurrentSku());
    // No value for the current SKU: the entry stays unchanged and the caller is told by false.
    if (value == nullptr)
    {
        return false;
    }
    SetValue(*value);
    return true;
}

template <typename T>
bool UIPropertyMapEntry<T>::SetFromPropertyDefinition(PropertyDefinitionGeneric const& definition)
{
    if (definition.GetType() != GetType())
    {
        return false;
    }
    SetValue(static_cast<PropertyDefinition<T> const&>(definition).GetDefaultValue());
    return true;
}

template <typename T>
bool UIPropertyMapEntry<T>::CopyFrom(UIPropertyMapEntryGeneric const& other)
{
    if (other.GetType() != GetType())
    {
        return false;
    }
    UIPropertyMapEntry<T> const& typed = static_cast<UIPropertyMapEntry<T> const&>(other);
    // Both values are read before anything is written, because the other entry may be this one or
    // share its alias chain. The backup is set before SetValue, so listeners already see it.
    const T backup = typed.Root()->m_backupValue;
    const T value = typed.GetCachedValue();
    m_backupValue = backup;
    SetValue(value);
    return true;
}

// Returns a new entry that the caller owns, without links or an extension. The members are
// assigned directly, so no event fires, and an animated value in effect becomes the clone's plain
// value.
template <typename T>
UIPropertyMapEntryGeneric* UIPropertyMapEntry<T>::Clone() const
{
    UIPropertyMapEntry<T>* clone = new UIPropertyMapEntry<T>();
    clone->SetName(GetName());
    clone->m_value = GetCachedValue();
    clone->m_backupValue = Root()->m_backupValue;
    return clone;
}

template <typename T>
bool UIPropertyMapEntry<T>::HasModifiedValue() const
{
    return IsAnimatedValueCurrent();
}

// Only the overlay's value is reset, not its stamp. HasModifiedValue can therefore stay true until
// the stamp is out of date, although reads already give the plain value.
template <typename T>
void UIPropertyMapEntry<T>::ResetModifiedValue()
{
    if (m_extension && m_extension->m_animated)
    {
        m_extension->m_animated->m_value = GetValue();
    }
}

template <typename T>
bool UIPropertyMapEntry<T>::IsUnchanged() const
{
    // Compares the stored value, not the one read through an alias or an animation.
    return !IsExplicit() && m_value == m_backupValue;
}

template <typename T>
std::size_t UIPropertyMapEntry<T>::GetMemoryFootprint() const
{
    return sizeof(*this) + GetMemoryAllocationsSize();
}

template <typename T>
std::size_t UIPropertyMapEntry<T>::GetMemoryAllocationsSize() const
{
    if (!m_extension)
    {
        return 0;
    }
    // Lists are counted by capacity, meaning the memory reserved and not just the pointers in use.
    std::size_t bytes = sizeof(Extension) + m_extension->m_externalDependents.capacity() * sizeof(void*);
    if (m_extension->m_alias)
    {
        bytes += sizeof(AliasLink) + m_extension->m_alias->m_dependents.capacity() * sizeof(void*);
    }
    if (m_extension->m_animated)
    {
        bytes += sizeof(AnimatedValue);
    }
    return bytes;
}

// The member bodies are in this source file, so a value type used elsewhere needs a line here or
// linking fails.
template class UIPropertyMapEntry<bool>;
template class UIPropertyMapEntry<AsciiString>;
template class UIPropertyMapEntry<_Vector3<float>>;
template class UIPropertyMapEntry<_Vector2<float>>;
template class UIPropertyMapEntry<float>;
template class UIPropertyMapEntry<ComponentRotation>;
template class UIPropertyMapEntry<int>;
template class UIPropertyMapEntry<Colour>;
template class UIPropertyMapEntry<_Vector4<float>>;
template class UIPropertyMapEntry<unsigned int>;

} // namespace Vantle
