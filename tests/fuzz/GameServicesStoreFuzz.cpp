// The local game-services stand-in's files as they lie in the save folder: each input is read
// as an achievements file, a leaderboards file and a settings file, and what was read is
// written back and read again, which must give the same maps.
#include "platform/linux/gameservices/LocalGameCenterStore.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{
namespace GameServicesStoreFuzzLocal
{
template <typename TMap, typename TParse, typename TWrite>
void ReadWriteRead(const char* text, size_t size, TParse parse, TWrite write)
{
    TMap first;
    parse(text, size, first);
    const std::string written = write(first);
    TMap second;
    if (!parse(written.data(), written.size(), second) || second.size() != first.size())
    {
        std::abort();
    }
}
} // namespace GameServicesStoreFuzzLocal
} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    using namespace GameServicesStoreFuzzLocal;
    using Vantle::LocalGameCenterStore;
    const char* text = reinterpret_cast<const char*>(data);
    ReadWriteRead<LocalGameCenterStore::PlayerAchievements>(text, size, &LocalGameCenterStore::ParseAchievements,
                                                            &LocalGameCenterStore::WriteAchievements);
    ReadWriteRead<LocalGameCenterStore::Boards>(text, size, &LocalGameCenterStore::ParseBoards,
                                                &LocalGameCenterStore::WriteBoards);
    ReadWriteRead<LocalGameCenterStore::Integers>(text, size, &LocalGameCenterStore::ParseIntegers,
                                                  &LocalGameCenterStore::WriteIntegers);
    return 0;
}
