// Text from data used where a format goes: converted from the printf form and filled, with
// arguments of every kind, so a placeholder can never reach past the arguments given.
#include "core/text/StringFormat.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace
{
namespace StringFormatFuzzLocal
{
const u32 kBufferSize = 64;
} // namespace StringFormatFuzzLocal
} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    std::string const text(reinterpret_cast<char const*>(data), size);
    std::string positional;
    Vantle::ConvertFormatting(text.c_str(), positional);
    int const number = -42;
    unsigned long long const large = 0xFFFFFFFFFFull;
    double const real = 3.25;
    char const* const word = "word";
    std::string out;
    Vantle::StringFormat(out, positional.c_str(), number, large, real, word, 'c', &out);
    out.clear();
    Vantle::StringFormat(out, text.c_str(), number, word);

    char buffer[StringFormatFuzzLocal::kBufferSize];
    u32 const written =
        Vantle::FormatBuffer::FormatIndexed(buffer, StringFormatFuzzLocal::kBufferSize, text.c_str(), number);
    if (written > StringFormatFuzzLocal::kBufferSize)
    {
        __builtin_trap();
    }
    return 0;
}
