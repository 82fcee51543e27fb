// Property files in the binary form (".prop" beside the XML path), loaded through the file
// manager with the check that guards the reader.
#include "core/streams/DataStreamWriter.h"
#include "fuzz/support/MemoryFiles.h"
#include "fuzz/support/PropertyManager.h"
#include "properties/GamePropertyContainer.h"

#include <cstddef>
#include <cstdint>

namespace
{
namespace PropertyBinaryFuzzLocal
{
const char kXmlPath[] = "fuzz/properties.xml";
const char kBinaryPath[] = "fuzz/properties.prop";
const u32 kWriterStart = 256;
} // namespace PropertyBinaryFuzzLocal
} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    using namespace PropertyBinaryFuzzLocal;
    FuzzSupport::StartPropertyManager();
    FuzzSupport::MemoryFiles::GetInstance().Put(kBinaryPath, data, size);
    _GamePropertyPtr<GamePropertyContainer> container = GamePropertyContainer::NewContainer("fuzz");
    if (container->LoadFromBinary(Vantle::AsciiString(kXmlPath)))
    {
        Vantle::DataStreamWriter writer(kWriterStart, Vantle::Endian::ENDIANNESS_LITTLE);
        container->Write(writer);
    }
    return 0;
}
