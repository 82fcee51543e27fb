// Key-store item files as they lie in the save folder: the item's file is replaced by the input
// and the item looked up. The file's name is the one the store gives the item when adding it.
#include "platform/linux/keychain/Keychain.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
namespace KeychainItemFuzzLocal
{
namespace fs = std::filesystem;

const char kAccessGroup[] = "FUZZ.org.vantle.fuzz";

Vantle::KeychainItemAttributes Item()
{
    Vantle::KeychainItemAttributes item;
    item.m_service = "fuzz-service";
    item.m_account = "player";
    item.m_generic = "generic";
    return item;
}

// A save folder of this process's own, holding one item; the path of that item's file.
struct Store
{
    Store()
    {
        m_folder = fs::temp_directory_path() / ("vantle-fuzz-keychain-" + std::to_string(getpid()));
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        Vantle::Keychain& keychain = Vantle::Keychain::GetInstance();
        keychain.SetSaveFolder(m_folder.string());
        keychain.SetAccessGroup(kAccessGroup);
        keychain.Add(Item(), "secret");
        for (fs::directory_entry const& entry : fs::directory_iterator(m_folder / Vantle::Keychain::kFolderName))
        {
            m_itemPath = entry.path();
        }
    }
    ~Store() { fs::remove_all(m_folder); }

    fs::path m_folder;
    fs::path m_itemPath;
};
} // namespace KeychainItemFuzzLocal
} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    using namespace KeychainItemFuzzLocal;
    static Store s_store;
    if (s_store.m_itemPath.empty())
    {
        return 0;
    }
    {
        std::ofstream file(s_store.m_itemPath, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<char const*>(data), static_cast<std::streamsize>(size));
    }
    Vantle::KeychainItemAttributes found;
    std::string value;
    Vantle::Keychain::GetInstance().CopyMatching(Item(), &found, &value);
    return 0;
}
