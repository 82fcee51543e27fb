// Prefab files as the prefab cache reads them, and entity files written back: the input is both
// the entity file loaded and the two prefab files it may name (so it can name itself, directly or
// through the other), and the loaded tree is saved and loaded again.
#include "core/io/File.h"
#include "fuzz/support/MemoryFiles.h"
#include "gamecore/EntityRegistry.h"
#include "gamecore/GameCoreEntity.h"
#include "gamecore/files/EntitySerializerXML.h"
#include "gamecore/files/GameCoreEditor.h"

#include <tinyxml.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace
{
namespace PrefabFilesFuzzLocal
{
const char kScenePath[] = "fuzz/scene.xml";
const char kFirstPrefabPath[] = "fuzz/a.prefab";
const char kSecondPrefabPath[] = "fuzz/b.prefab";
} // namespace PrefabFilesFuzzLocal
} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    using namespace PrefabFilesFuzzLocal;
    using namespace Vantle::GameCore;
    FuzzSupport::MemoryFiles& files = FuzzSupport::MemoryFiles::GetInstance();
    files.Put(kScenePath, data, size);
    files.Put(kFirstPrefabPath, data, size);
    files.Put(kSecondPrefabPath, data, size);

    Vantle::File file(kScenePath, Vantle::FileOpenMode::FILEOPENMODE_READ);
    Serialization::EntitySerializerXML serializer;
    GameCoreEntity* root = serializer.LoadFromFile(file);
    if (root != nullptr)
    {
        std::string const saved = serializer.SaveToText(root);
        DestroyEntity(root);
        TiXmlDocument document;
        document.Parse(saved.c_str());
        GameCoreEntity* again = serializer.LoadEntityFromXML(document.FirstChildElement());
        if (again != nullptr)
            DestroyEntity(again);
    }
    GetEditor().UnloadAllPrefabs();
    return 0;
}
