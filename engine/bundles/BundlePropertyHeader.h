#pragma once

#include "definitions/properties/UIPropertyMap.h"
#include "definitions/properties/UIPropertyMapEntry.h"
#include "gamecore/annotations/PropertyAnnotations.h"
#include "gamecore/annotations/UIPropertyEditorHeader.h"
#include "gamecore/metadata/MetaDataProperty.h"

namespace Vantle
{
namespace Bundle
{

/// The editor header of a bundle property from the few annotations it carries.
inline UIPropertyEditorHeader MakePropertyHeader(
    UIPropertyEditorHeader::Annotation const& first = UIPropertyEditorHeader::Annotation(),
    UIPropertyEditorHeader::Annotation const& second = UIPropertyEditorHeader::Annotation(),
    UIPropertyEditorHeader::Annotation const& third = UIPropertyEditorHeader::Annotation())
{
    UIPropertyEditorHeader::Annotation none;
    return UIPropertyEditorHeader(first, second, third, none, none, none, none, none, none, none);
}

/// Enters a declared property into an entity's map with the map as the entry's parent, so the
/// entity hears of every change to it (from code and from the entity file loader alike).
template <typename T>
UIPropertyMapEntry<T>* EnterProperty(GameCore::MetaData::MetaDataProperty<T> const& property, UIPropertyMap& map)
{
    UIPropertyMapEntry<T>* entry = property.EnterInto(map);
    if (entry != nullptr)
        entry->SetParent(&map);
    return entry;
}

} // namespace Bundle
} // namespace Vantle
