// The signed remote configuration: the input is at once a cache pair (the first 128 bytes as the
// signature, the rest as the data) and a stored override text split in two Base64 halves.
#include "services/remoteconfig/RemoteConfigPayload.h"

#include <json/value.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace
{
namespace RemoteConfigFuzzLocal
{
const size_t kSignatureSize = 128;
} // namespace RemoteConfigFuzzLocal
} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    using namespace RemoteConfigFuzzLocal;
    Json::Value out;
    const size_t signatureSize = size < kSignatureSize ? size : kSignatureSize;
    Vantle::RemoteConfigPayload::Open(data + signatureSize, static_cast<u32>(size - signatureSize), data,
                                      static_cast<u32>(signatureSize), out);
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string first = text.substr(0, size / 2);
    const std::string second = text.substr(size / 2);
    Vantle::RemoteConfigPayload::OpenBase64(first.c_str(), second.c_str(), out);
    return 0;
}
