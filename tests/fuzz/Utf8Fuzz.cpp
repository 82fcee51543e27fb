// UTF-8 text from data decoded character by character, and each code point written back.
#include "core/text/Utf8.h"
#include "core/text/Utf8StringProxy.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace
{
namespace Utf8FuzzLocal
{
// The longest form encode_unicode_character writes.
const int kLongestEncoding = 6;
} // namespace Utf8FuzzLocal
} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    std::string const text(reinterpret_cast<char const*>(data), size);
    char const* cursor = text.c_str();
    char const* const end = text.c_str() + text.size();
    while (true)
    {
        char const* before = cursor;
        u32 const codePoint = Vantle::utf8::decode_next_unicode_character(&cursor);
        if (cursor < before || cursor > end)
        {
            __builtin_trap();
        }
        if (codePoint == 0 && *cursor == 0)
        {
            break;
        }
        if (cursor == before)
        {
            // A bad continuation byte: decoding goes on after it, as readers of text do.
            ++cursor;
        }
        char encoded[Utf8FuzzLocal::kLongestEncoding];
        i32 position = 0;
        Vantle::utf8::encode_unicode_character(encoded, position, codePoint);
        utf::to_upper(codePoint);
        utf::is_lower(codePoint);
    }
    Vantle::Utf8StringProxy proxy(text.c_str());
    Vantle::Utf8StringIterator iterator;
    iterator._Init(proxy);
    for (u32 i = 0; i <= proxy.GetLength(); ++i)
    {
        if (iterator.GetNextPosition() > end)
        {
            __builtin_trap();
        }
        iterator.Advance(1);
    }
    return 0;
}
