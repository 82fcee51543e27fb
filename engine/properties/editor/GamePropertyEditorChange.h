#pragma once

#include "properties/GamePropertyBaseType.h"

/// The editor's write of a typed value: stores it without comparing it with the current one and
/// fires the value-change event, with the previous value as text only when a listener wants it.
template <typename T>
void GamePropertyEditorChange(GamePropertyBaseType<T>* property, T const& value)
{
    Vantle::AsciiString before;
    if (property->HasRegisteredValueChangeWithBeforeValueEvent())
    {
        GamePropertyBaseType<T>::ToString(property->m_value, before);
    }
    property->m_value = value;
    property->SendValueChangeEvent(before);
}
