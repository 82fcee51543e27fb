// Base64 text from data and the network: decoded into blocks too small, just right and large.
#include "core/streams/Base64.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    std::string const text(reinterpret_cast<char const*>(data), size);
    // Three bytes for every four characters, and the sizes around it.
    unsigned long const exact = (text.size() + 3) / 4 * 3;
    for (unsigned long capacity : {0UL, exact / 2, exact, exact + 3})
    {
        // Exactly the capacity given, so a sanitizer sees a write past it.
        std::unique_ptr<unsigned char[]> output(new unsigned char[capacity]);
        unsigned long const written = Vantle::Base64::Decode(text.c_str(), output.get(), capacity);
        if (written != Vantle::Base64::kDecodeOutputTooSmall && written > capacity)
        {
            __builtin_trap();
        }
    }
    return 0;
}
