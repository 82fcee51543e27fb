// The input mapping file as the input manager reads it into its devices' action tables.
#include "core/io/FileManager.h"
#include "core/io/FileSystem_BasicMemFS.h"
#include "ui/input/InputDevice.h"
#include "ui/input/InputManager.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace
{
const unsigned kFileSystemId = 0x1A9F;
const int kFileSystemPriority = 50;
const char* const kPath = "input/Input.txt";

/// A device that only holds actions.
class ActionTable : public Vantle::InputDevice
{
public:
    void Init() override {}
    void Update(float) override {}
    unsigned GetDeviceType() const override { return 99; }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    Vantle::FileSystem_BasicMemFS* files = new Vantle::FileSystem_BasicMemFS();
    FileManager::GetInstance()->AddSystem(files, kFileSystemId, kFileSystemPriority);
    u8* content = files->CreateFile(kPath, static_cast<int>(size));
    // An empty input may come with a null pointer, which memcpy does not allow even for zero
    // bytes.
    if (size != 0)
    {
        std::memcpy(content, data, size);
    }
    {
        // This scope destroys the manager before its file system is removed below.
        Vantle::InputManager manager;
        // A device must be added first, since front() below needs a non-empty list.
        manager.AddInputDevice(new ActionTable());
        manager.LoadConfigFile(kPath);
        // The second load meets action tables the first may already have filled.
        manager.LoadConfigFile(kPath);
        manager.GetDevices().front()->ClearActions(0);
    }
    // Removed on each run, so the next input can register the same id with its own file.
    FileManager::GetInstance()->RemoveSystem(files);
    return 0;
}
