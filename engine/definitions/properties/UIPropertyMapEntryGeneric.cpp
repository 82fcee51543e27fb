#include "definitions/properties/UIPropertyMapEntryGeneric.h"

#include "definitions/properties/UIPropertyMap.h"

namespace Vantle
{

void UIPropertyMapEntryGeneric::SetEditorHeader(UIPropertyEditorHeader const&) {}

void UIPropertyMapEntryGeneric::SetExplicit(bool isExplicit)
{
    if (IsExplicit() == isExplicit)
    {
        return;
    }
    m_header.Set(UIPropertyMapEntryHeader::kExplicit, isExplicit);
    FireHeaderChangedEvent();
}

void UIPropertyMapEntryGeneric::FireValueChangedEvent()
{
    if (m_parent != nullptr)
    {
        m_parent->FireValueChangedEvent(this);
    }
}

void UIPropertyMapEntryGeneric::FireHeaderChangedEvent()
{
    // Only a connected UI editor listens to header changes, and none connects in this system.
}

} // namespace Vantle
