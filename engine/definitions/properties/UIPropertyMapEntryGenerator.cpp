/*
 * Turns a runtime type id into a typed property entry. Each public function hands a maker template
 * to `ByType`, whose switch turns the id into a C++ type; the chosen maker fetches a value of that
 * type from a loaded property, a definition or a text, and `MakeEntry` puts it into a new entry.
 * The static casts on the way are unchecked, so they rely on `GetType` matching the real template
 * argument of the object. An id without a case ends as null before an entry is allocated.
 */
#include "definitions/properties/UIPropertyMapEntryGenerator.h"

#include "definitions/properties/LoadedProperty.h"
#include "definitions/properties/PropertyDefinition.h"
#include "definitions/properties/SkuLookup.h"
#include "definitions/properties/UIPropertyMapEntry.h"
#include "definitions/textforms/Serialization.h"

namespace
{
namespace UIPropertyMapEntryGeneratorLocal
{
template <typename T>
Vantle::UIPropertyMapEntryGeneric* MakeEntry(Vantle::AsciiString const& name, T const& value)
{
    Vantle::UIPropertyMapEntry<T>* entry = new Vantle::UIPropertyMapEntry<T>();
    entry->SetName(Vantle::UIPropertyMapEntryGeneric::Name(name));
    // No map has adopted the entry yet, so a change event fired by this write finds no parent and
    // goes nowhere.
    entry->SetValue(value);
    // Must follow `SetValue`. For an int of 5, backing up first would keep the default 0 as the
    // backup, and `IsUnchanged` would be false on a brand new entry.
    entry->Backup();
    return entry;
}

template <typename T>
Vantle::UIPropertyMapEntryGeneric* FromLoaded(Vantle::QuoinUI::LoadedPropertyGeneric const& loaded)
{
    T const* value = static_cast<Vantle::QuoinUI::LoadedProperty<T> const&>(loaded).GetValueForSku(
        Vantle::QuoinUI::GetCurrentSku());
    // Null is a normal result even for a valid type, so callers have to check it although they
    // know the type.
    return value != nullptr ? MakeEntry<T>(loaded.GetName().GetValue(), *value) : nullptr;
}

template <typename T>
Vantle::UIPropertyMapEntryGeneric* FromDefinition(Vantle::PropertyDefinitionGeneric const& definition)
{
    return MakeEntry<T>(definition.GetName(),
                        static_cast<Vantle::PropertyDefinition<T> const&>(definition).GetDefaultValue());
}

template <typename T>
Vantle::UIPropertyMapEntryGeneric* FromText(Vantle::AsciiString const& name, char const* text)
{
    return MakeEntry<T>(name, Vantle::Deserialize<T>(text));
}

/// Calls `Maker<T>::Make` for the value type of the id; null for an invalid id.
template <template <typename> class Maker, typename... Args>
Vantle::UIPropertyMapEntryGeneric* ByType(u32 type, Args const&... args)
{
    using namespace Vantle;
    // Each maker is instantiated for every type listed here, so a new case needs a loaded
    // property, a definition and a `Deserialize` that work with that type.
    switch (type)
    {
    case UIPropertyType::UIPT_bool:
        return Maker<bool>::Make(args...);
    case UIPropertyType::UIPT_string:
        return Maker<AsciiString>::Make(args...);
    case UIPropertyType::UIPT_vector3:
        return Maker<_Vector3<float>>::Make(args...);
    case UIPropertyType::UIPT_vector2:
        return Maker<_Vector2<float>>::Make(args...);
    case UIPropertyType::UIPT_float:
        return Maker<float>::Make(args...);
    case UIPropertyType::UIPT_rotation:
        return Maker<ComponentRotation>::Make(args...);
    case UIPropertyType::UIPT_int:
        return Maker<int>::Make(args...);
    case UIPropertyType::UIPT_colour:
        return Maker<Colour>::Make(args...);
    case UIPropertyType::UIPT_Vector4:
        return Maker<_Vector4<float>>::Make(args...);
    case UIPropertyType::UIPT_uint:
        return Maker<unsigned int>::Make(args...);
    default:
        return nullptr;
    }
}

// The makers are class templates because C++ does not accept a function template as a template
// template argument; they only forward to the functions above.
template <typename T>
struct LoadedMaker
{
    static Vantle::UIPropertyMapEntryGeneric* Make(Vantle::QuoinUI::LoadedPropertyGeneric const& loaded)
    {
        return FromLoaded<T>(loaded);
    }
};

template <typename T>
struct DefinitionMaker
{
    static Vantle::UIPropertyMapEntryGeneric* Make(Vantle::PropertyDefinitionGeneric const& definition)
    {
        return FromDefinition<T>(definition);
    }
};

template <typename T>
struct TextMaker
{
    static Vantle::UIPropertyMapEntryGeneric* Make(Vantle::AsciiString const& name, char const* const& text)
    {
        return FromText<T>(name, text);
    }
};
} // namespace UIPropertyMapEntryGeneratorLocal
} // namespace

namespace Vantle
{
namespace QuoinUI
{

UIPropertyMapEntryGeneric* UIPropertyMapEntryGenerator::CreateFromLoadedData(LoadedPropertyGeneric const& loaded)
{
    return UIPropertyMapEntryGeneratorLocal::ByType<UIPropertyMapEntryGeneratorLocal::LoadedMaker>(loaded.GetType(),
                                                                                                   loaded);
}

UIPropertyMapEntryGeneric* UIPropertyMapEntryGenerator::CreateFromPropertyDefinition(
    PropertyDefinitionGeneric const& definition)
{
    UIPropertyMapEntryGeneric* entry =
        UIPropertyMapEntryGeneratorLocal::ByType<UIPropertyMapEntryGeneratorLocal::DefinitionMaker>(
            definition.GetType(), definition);
    // The flags do not depend on the value type, so they are set once through the untyped base
    // instead of in the maker. These setters change header bits without firing an event.
    if (entry != nullptr)
    {
        entry->SetAffectsLayout(definition.m_affectsLayout);
        entry->SetAffectsParentLayout(definition.m_affectsParentLayout);
        entry->SetAffectsTransform(definition.m_affectsTransform);
    }
    return entry;
}

UIPropertyMapEntryGeneric* UIPropertyMapEntryGenerator::CreateFromSerialized(UIPropertyType::UIPropertyType type,
                                                                            AsciiString const& name, char const* text)
{
    // `UIPT_Invalid`, which `UIPropertyType_Parse` returns for an unknown name, has no case in
    // `ByType` and so gives null here.
    return UIPropertyMapEntryGeneratorLocal::ByType<UIPropertyMapEntryGeneratorLocal::TextMaker>(type, name, text);
}

} // namespace QuoinUI
} // namespace Vantle
