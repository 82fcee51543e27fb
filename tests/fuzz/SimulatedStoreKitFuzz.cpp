// The simulated store's files: the input is at once the bundle's products file and the save
// folder's payment-queue file, read as a new start reads them.
#include "platform/linux/store/SimulatedStoreKit.h"

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace
{
namespace SimulatedStoreKitFuzzLocal
{
const std::string& Folder()
{
    static const std::string s_folder = [] {
        char pattern[] = "/tmp/vantle-fuzz-store-XXXXXX";
        const char* made = mkdtemp(pattern);
        return std::string(made != nullptr ? made : "/tmp");
    }();
    return s_folder;
}

void Write(const std::string& path, uint8_t const* data, size_t size)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream stream(path, std::ios::binary | std::ios::trunc);
    stream.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}
} // namespace SimulatedStoreKitFuzzLocal
} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    using namespace SimulatedStoreKitFuzzLocal;
    const std::string& folder = Folder();
    Write(folder + "/" + Vantle::SimulatedStoreKit::kProductsFile, data, size);
    Write(folder + "/" + Vantle::SimulatedStoreKit::kStateFile, data, size);
    Vantle::SimulatedStoreKit store(folder, folder);
    std::set<std::string> products = {"a", "b"};
    store.RequestProducts(products);
    store.GetTransactions();
    return 0;
}
