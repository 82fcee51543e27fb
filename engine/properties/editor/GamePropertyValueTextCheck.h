#pragma once

#include "core/text/AsciiString.h"

class GameProperty;

/// Whether a typed text is a value of the property's type. The value parsers never fail (bad
/// text becomes 0, false or black), so the editor checks first and refuses what would silently
/// turn into another value.
namespace GamePropertyValueTextCheck
{
/// True when the text is a value of the property's type; otherwise false with a message for
/// the developer. Types without a strict form (strings and code-defined values) accept any
/// text; an enumeration accepts one of its choices.
bool Check(GameProperty* property, Vantle::AsciiString const& text, Vantle::AsciiString& message);
} // namespace GamePropertyValueTextCheck
