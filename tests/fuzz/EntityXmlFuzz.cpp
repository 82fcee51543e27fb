// Entity files (bundles, screens, prefabs) as the game loads them: through the file manager,
// text or binary XML, into a tree of entities that is then destroyed again.
#include "core/io/File.h"
#include "fuzz/support/MemoryFiles.h"
#include "gamecore/EntityRegistry.h"
#include "gamecore/GameCoreEntity.h"
#include "gamecore/files/EntitySerializerXML.h"

#include <cstddef>
#include <cstdint>

namespace
{
namespace EntityXmlFuzzLocal
{
const char kPath[] = "fuzz/entities.xml";
} // namespace EntityXmlFuzzLocal
} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    FuzzSupport::MemoryFiles::GetInstance().Put(EntityXmlFuzzLocal::kPath, data, size);
    Vantle::File file(EntityXmlFuzzLocal::kPath, Vantle::FileOpenMode::FILEOPENMODE_READ);
    Vantle::GameCore::Serialization::EntitySerializerXML serializer;
    Vantle::GameCore::GameCoreEntity* root = serializer.LoadFromFile(file);
    if (root != nullptr)
        Vantle::GameCore::DestroyEntity(root);
    return 0;
}
