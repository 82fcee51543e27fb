#pragma once

#include "core/text/StringFormat.h"
#include "core/text/StringFunctions.h"

#include <string>

namespace Vantle
{
// Debug print with a printf-style format. The format is converted to the
// positional form and filled by StringFormat, never handed to printf, so a
// format that came from data cannot read stray arguments.
template <typename... Args>
void DebugPrint(char const* format, Args const&... args)
{
    // Room for the arguments' text beyond the converted format.
    constexpr size_t kArgumentReserve = 128;
    std::string positional;
    ConvertFormatting(format, positional);
    std::string text;
    text.reserve(positional.size() + kArgumentReserve);
    StringFormat(text, positional.c_str(), args...);
    OS_PutString(text.c_str());
}
} // namespace Vantle
