// Version text from bundles, servers and saved data.
#include "core/text/Version.h"
#include "core/text/VersionParser.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Parses the same text with TryParse and then with Parse, and traps when the two versions compare
// as different, so rejected text too must leave both versions equal.
extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    std::string const text(reinterpret_cast<char const*>(data), size);
    Vantle::Version version;
    Vantle::VersionParser::TryParse(text.c_str(), version);
    Vantle::Version other;
    Vantle::VersionParser::Parse(text.c_str(), other);
    if (Vantle::Version::Compare(version, other) != 0)
    {
        __builtin_trap();
    }
    return 0;
}
