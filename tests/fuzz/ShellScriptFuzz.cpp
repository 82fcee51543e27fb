// The shell's input scripts (--script): read whole before a run starts, and streamed from
// standard input as the run goes (--script -).
#include "platform/linux/shell/script/ShellScript.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    Vantle::ShellScript script;
    std::string error;
    std::vector<Vantle::ShellScript::Event> due;
    if (script.Parse(std::string(reinterpret_cast<char const*>(data), size), error))
    {
        script.TakeDueEvents(script.GetQuitFrame(), due);
        script.TakeDueEvents(~0ull, due);
    }
    std::string text(reinterpret_cast<char const*>(data), size);
    FILE* stream = fmemopen(text.data(), text.size(), "r");
    if (stream == nullptr)
    {
        return 0;
    }
    Vantle::ShellScript streamed;
    streamed.OpenStream(stream);
    // Frame by frame first, as a run asks, then everything left.
    for (uint64_t frame = 1; frame <= 64; ++frame)
    {
        streamed.WaitsForLinesAt(frame);
        streamed.TakeDueEvents(frame, due);
    }
    streamed.TakeDueEvents(~0ull, due);
    std::fclose(stream);
    return 0;
}
