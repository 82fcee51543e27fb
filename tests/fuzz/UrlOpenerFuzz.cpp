// Links handed to the desktop's opener: any text, never an option of the opener and never run
// through a shell. No desktop session is given, so links are recorded rather than opened.
#include "platform/linux/web/UrlOpener.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    std::string const url(reinterpret_cast<char const*>(data), size);
    Vantle::UrlOpener& opener = Vantle::UrlOpener::GetInstance();
    opener.Open(url.c_str());
    if (opener.GetLaunchCount() != 0 || (!opener.GetRecordedUrls().empty() && opener.GetRecordedUrls().back()[0] == '-'))
    {
        __builtin_trap();
    }
    opener.ClearRecordedUrls();
    return 0;
}
