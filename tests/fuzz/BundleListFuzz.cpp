// The bundle list and the bundle files it names, as the bundle manager reads them at start-up.
// The input is the list, then a zero byte, then the file "bundles/a.xml"; the manager builds its
// tree, runs the first update (start-up loads) and tears the tree down again. Loads are queued on
// a work group without workers, so no job runs and nothing reaches a GPU.
#include "bundles/BundleManager.h"
#include "core/threads/WorkGroup.h"
#include "fuzz/support/MemoryFiles.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace
{
namespace BundleListFuzzLocal
{
const char kListPath[] = "bundles/bundlemanager.xml";
const char kBundlePath[] = "bundles/a.xml";
} // namespace BundleListFuzzLocal
} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    using namespace BundleListFuzzLocal;
    static Vantle::WorkGroup s_idle;
    uint8_t const* split = static_cast<uint8_t const*>(std::memchr(data, 0, size));
    size_t const listSize = split != nullptr ? static_cast<size_t>(split - data) : size;
    FuzzSupport::MemoryFiles& files = FuzzSupport::MemoryFiles::GetInstance();
    files.Put(kListPath, data, listSize);
    size_t const bundleStart = split != nullptr ? listSize + 1 : size;
    files.Put(kBundlePath, data + bundleStart, size - bundleStart);

    Vantle::Bundle::BundleManager* manager = Vantle::Bundle::BundleManager::GetInstance();
    manager->SetWorkGroup(&s_idle);
    manager->SetProblemReporter(Vantle::Bundle::BundleManager::ProblemReporter());
    manager->LoadBundleManager();
    manager->Update(0.0f);
    manager->Update(0.0f);
    manager->Destroy();
    s_idle.CancelAllJobs();
    return 0;
}
