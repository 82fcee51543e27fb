#pragma once

#include "core/text/AsciiString.h"
#include "definitions/properties/PropertyDefinition.h"
#include "definitions/properties/UIPropertyMap.h"
#include "gamecore/annotations/UIPropertyEditorHeader.h"

namespace Vantle
{
namespace GameCore
{
namespace MetaData
{

/// One declared property of a metadata class: its definition (name and default) and its editor
/// header, built once per class.
template <typename T>
class MetaDataProperty
{
public:
    MetaDataProperty(char const* name, T const& defaultValue, UIPropertyEditorHeader const& header)
        : m_definition(AsciiString(name)), m_editorHeader(header)
    {
        m_definition.SetDefaultValue(defaultValue);
    }

    /// Enters the property into the map with its default, which is also what a reset restores.
    UIPropertyMapEntry<T>* EnterInto(UIPropertyMap& map) const
    {
        UIPropertyMapEntryGeneric* generic = map.SetOrCreateProperty(m_definition);
        if (generic == nullptr)
            return nullptr;
        UIPropertyMapEntry<T>* entry = static_cast<UIPropertyMapEntry<T>*>(generic);
        entry->Backup();
        entry->SetEditorHeader(m_editorHeader.Get());
        return entry;
    }

private:
    PropertyDefinition<T> m_definition;
    /// Without an editor this refers to the shared placeholder; the annotations still say what an
    /// editor would show.
    UIPropertyEditorHeaderWrapper m_editorHeader;
};

} // namespace MetaData
} // namespace GameCore
} // namespace Vantle
