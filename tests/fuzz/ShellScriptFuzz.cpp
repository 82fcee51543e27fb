// The shell's input scripts (--script), as the shell reads them before a run starts.
#include "platform/linux/shell/script/ShellScript.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    Vantle::ShellScript script;
    std::string error;
    if (script.Parse(std::string(reinterpret_cast<char const*>(data), size), error))
    {
        std::vector<Vantle::ShellScript::Event> due;
        script.TakeDueEvents(script.GetQuitFrame(), due);
        script.TakeDueEvents(~0ull, due);
    }
    return 0;
}
