// The bundle's Info.plist as the shell reads it.
#include "platform/linux/device/InfoPlist.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    Vantle::InfoPlist plist;
    std::string error;
    if (plist.Parse(std::string(reinterpret_cast<char const*>(data), size), error))
    {
        plist.GetString("CFBundleVersion");
    }
    return 0;
}
