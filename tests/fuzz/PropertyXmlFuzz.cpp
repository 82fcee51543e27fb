// Property files in the XML form, loaded by path through the file manager as the game loads
// them (binary form first, which is absent here).
#include "fuzz/support/MemoryFiles.h"
#include "fuzz/support/PropertyManager.h"
#include "properties/GamePropertyContainer.h"

#include <tinyxml.h>

#include <cstddef>
#include <cstdint>

namespace
{
namespace PropertyXmlFuzzLocal
{
const char kPath[] = "fuzz/properties.xml";
} // namespace PropertyXmlFuzzLocal
} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    FuzzSupport::StartPropertyManager();
    FuzzSupport::MemoryFiles::GetInstance().Put(PropertyXmlFuzzLocal::kPath, data, size);
    _GamePropertyPtr<GamePropertyContainer> container = GamePropertyContainer::NewContainer("fuzz");
    container->LoadFromXml(Vantle::AsciiString(PropertyXmlFuzzLocal::kPath));
    // What was read writes back out whole.
    TiXmlElement element("GamePropertyContainer");
    container->Write(&element);
    return 0;
}
