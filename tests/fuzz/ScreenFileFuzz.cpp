// Binary screen files as the UI manager reads them: the header, string tables, SKUs and component
// packets into a screen definition, which is then destroyed.
#include "ui/UserInterfaceManager.h"
#include "ui/definitions/ComponentInstantiationDefinition.h"
#include "ui/screenfiles/SerializedScreenFileLoader.h"
#include "ui/screenfiles/SerializedScreenFileReader.h"

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    using namespace Vantle;
    using namespace Vantle::QuoinUI::Serialization;
    UserInterfaceManager::GetInstance();
    std::unique_ptr<ComponentInstantiationDefinition> root(ComponentInstantiationDefinition::NewScreen());
    SerializedScreenFileReader reader(data, static_cast<u32>(size), SerializedScreenFileReader::kScreenFileEndianness);
    SerializedScreenFileLoader::LoadFromSerializedData(*root, reader);
    return 0;
}
