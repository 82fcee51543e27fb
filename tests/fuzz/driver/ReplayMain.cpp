// Replays inputs through a fuzz target without a fuzzing engine: each argument is a file or a
// folder whose files (sorted by name, sub-folders included) are fed to the target one by one. A
// folder that does not exist is passed over; no input at all is a failure, so a corpus that went
// missing is noticed. A fault shows as a crash, or as a sanitizer report in a sanitized build.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace
{
namespace ReplayMainLocal
{
namespace fs = std::filesystem;

std::vector<fs::path> InputsOf(fs::path const& argument)
{
    std::vector<fs::path> inputs;
    std::error_code error;
    if (fs::is_regular_file(argument, error))
    {
        inputs.push_back(argument);
        return inputs;
    }
    if (!fs::is_directory(argument, error))
    {
        return inputs;
    }
    for (fs::directory_entry const& entry : fs::recursive_directory_iterator(argument, error))
    {
        if (entry.is_regular_file(error))
        {
            inputs.push_back(entry.path());
        }
    }
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

bool Replay(fs::path const& input)
{
    std::ifstream file(input, std::ios::binary);
    if (!file)
    {
        std::fprintf(stderr, "cannot read %s\n", input.c_str());
        return false;
    }
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // A block of exactly the input's size, as the fuzzing engine gives, so a sanitizer sees any
    // read past its end.
    std::unique_ptr<uint8_t[]> data(new uint8_t[bytes.size()]);
    std::copy(bytes.begin(), bytes.end(), data.get());
    LLVMFuzzerTestOneInput(data.get(), bytes.size());
    return true;
}
} // namespace ReplayMainLocal
} // namespace

int main(int argc, char** argv)
{
    using namespace ReplayMainLocal;
    if (argc < 2 || std::string(argv[1]) == "--help")
    {
        std::fprintf(stderr, "usage: %s FILE|FOLDER...\n", argv[0]);
        return argc < 2 ? 2 : 0;
    }
    if (LLVMFuzzerInitialize)
    {
        LLVMFuzzerInitialize(&argc, &argv);
    }
    unsigned replayed = 0;
    for (int i = 1; i < argc; ++i)
    {
        for (fs::path const& input : InputsOf(argv[i]))
        {
            if (!Replay(input))
            {
                return 1;
            }
            ++replayed;
        }
    }
    if (replayed == 0)
    {
        std::fprintf(stderr, "no inputs found\n");
        return 1;
    }
    std::printf("%u inputs replayed\n", replayed);
    return 0;
}
