/*
 * Lets one piece of editor metadata write itself into a property's header through a single virtual
 * call. Each override assigns the value held since construction to one header slot and replaces
 * what was there, so of two annotations of the same kind the one applied later wins. The calls are
 * const and copy their value, so one annotation can fill several headers.
 */
#include "gamecore/annotations/PropertyAnnotations.h"

#include "gamecore/annotations/UIPropertyEditorHeader.h"

#include <utility>

namespace Vantle
{
namespace GameCore
{
namespace PropertyAnnotations
{

void Abstract::AbstractAnnotation::Apply(UIPropertyEditorHeader&) const
{
}

void Category::Apply(UIPropertyEditorHeader& header) const
{
    header.m_category = m_text;
}

void FriendlyName::Apply(UIPropertyEditorHeader& header) const
{
    header.m_friendlyName = m_text;
}

void Description::Apply(UIPropertyEditorHeader& header) const
{
    header.m_description = m_text;
}

void EditorParam::Apply(UIPropertyEditorHeader& header) const
{
    header.m_editorParam = m_text;
}

void SortPriority::Apply(UIPropertyEditorHeader& header) const
{
    header.m_sortPriority = m_text;
}

void DropDownSource::Apply(UIPropertyEditorHeader& header) const
{
    header.m_dropDownSource = m_text;
}

void BackgroundColour::Apply(UIPropertyEditorHeader& header) const
{
    header.m_backgroundColour = m_colour;
}

void Min::Apply(UIPropertyEditorHeader& header) const
{
    header.m_min = m_value;
}

void Max::Apply(UIPropertyEditorHeader& header) const
{
    header.m_max = m_value;
}

void Increment::Apply(UIPropertyEditorHeader& header) const
{
    header.m_increment = m_value;
}

void Editable::Apply(UIPropertyEditorHeader& header) const
{
    header.m_editable = m_editable;
}

DropDowns::DropDowns(std::vector<Entry>& entries) : m_entries(std::move(entries))
{
    // The standard leaves a moved-from vector valid but with unspecified contents; the clear is
    // what guarantees the caller an empty one.
    entries.clear();
}

DropDowns::DropDowns(Entry const& first, Entry const& second) : m_entries{first, second}
{
}

void DropDowns::Apply(UIPropertyEditorHeader& header) const
{
    header.m_dropDowns = m_entries;
}

} // namespace PropertyAnnotations
} // namespace GameCore
} // namespace Vantle
