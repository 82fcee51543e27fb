#pragma once

#include "core/text/AsciiString.h"
#include "ui/callbacks/OptionalParam.h"
#include "ui/callbacks/UICallback.h"

#include <cstddef>
#include <vector>

namespace Vantle
{
namespace UICallbackConversion
{

typedef std::vector<UICallback::Parameter> Parameters;

/// Reads a number the way "%i" does (leading blanks, a sign, then decimal, "0x" hexadecimal or
/// leading-zero octal digits; trailing text ignored), saturating at the int limits. False when
/// no digit can be read.
bool ParseNumber(char const* text, int& value);
/// The truth value of a typed "Bool" parameter: true exactly for "true" (case ignored) or "1".
bool ParseBool(AsciiString const& text);

// Converting parameter `index` to each declared type; `ok` turns false when a "Number" cannot be
// read. Positions past the end give the type's empty value (optional ones: not present).
Component* Convert(Component* caller, Parameters const& parameters, std::size_t index, bool& ok, Component** tag);
AsciiString Convert(Component* caller, Parameters const& parameters, std::size_t index, bool& ok, AsciiString* tag);
int Convert(Component* caller, Parameters const& parameters, std::size_t index, bool& ok, int* tag);
bool Convert(Component* caller, Parameters const& parameters, std::size_t index, bool& ok, bool* tag);
OptionalParam<bool> Convert(Component* caller, Parameters const& parameters, std::size_t index, bool& ok,
                            OptionalParam<bool>* tag);
OptionalParam<AsciiString> Convert(Component* caller, Parameters const& parameters, std::size_t index, bool& ok,
                                   OptionalParam<AsciiString>* tag);

} // namespace UICallbackConversion
} // namespace Vantle
