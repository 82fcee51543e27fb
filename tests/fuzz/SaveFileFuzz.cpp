// The save file as the game reads it at start: the bytes are the documents folder's save and the
// world manager and player data take what it holds, or refuse it whole.
#include "fuzz/support/MemoryFiles.h"
#include "fuzz/support/PropertyManager.h"
#include "fuzz/support/SaveFileWorld.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    FuzzSupport::StartPropertyManager();
    FuzzSupport::MemoryFiles::GetInstance().Put(GameSave::kFileName, data, size);
    WorldManager world;
    if (!FuzzSupport::BuildSaveFileWorld(world))
    {
        return 0;
    }
    GameSave save;
    save.Init(FuzzSupport::MemoryFiles::kSystemId);
    save.SetWorldManager(&world);
    world.SetGameSave(&save);
    world.SetUpStartingWorld();
    if (save.Load(GameSave::SAVE_TYPE_PROGRESS))
    {
        // What was taken in must be a campaign the game can go on with.
        world.RegisterAttack(1, 1);
        world.RegisterAttack(1, 2);
    }
    return 0;
}
