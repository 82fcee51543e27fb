// The service configuration files: the input is at once the manager file, a provider file and
// the two files that provider file may include (so it can include itself, directly or through
// the other), read with the game's filter defines.
#include "fuzz/support/MemoryFiles.h"
#include "services/ServiceConfiguration.h"

#include <tinyxml.h>

#include <cstddef>
#include <cstdint>

namespace
{
namespace ServiceConfigurationFuzzLocal
{
const char* const kFiles[] = {"Services/ServiceManager.xml", "Services/Provider_Fuzz.xml", "Services/a.xml",
                              "Services/sub/b.xml"};
} // namespace ServiceConfigurationFuzzLocal
} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    using namespace ServiceConfigurationFuzzLocal;
    FuzzSupport::MemoryFiles& files = FuzzSupport::MemoryFiles::GetInstance();
    for (const char* name : kFiles)
    {
        files.Put(name, data, size);
    }
    Vantle::ServiceConfiguration::FilterMap filters;
    filters[Vantle::AsciiString("platform")] = Vantle::AsciiString("linux");
    filters[Vantle::AsciiString("tablet")] = Vantle::AsciiString("false");
    Vantle::ServiceConfiguration configuration("Services", &filters);
    const TiXmlElement* provider = configuration.GetProviderConfig("Provider_Fuzz");
    if (provider != nullptr)
    {
        const TiXmlElement* first = provider->FirstChildElement();
        if (first != nullptr)
        {
            configuration.GetServiceConfig("Provider_Fuzz", first->Value());
        }
    }
    return 0;
}
