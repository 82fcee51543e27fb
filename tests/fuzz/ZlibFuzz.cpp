// zlib streams read through the engine's LZW front end, and the raw copies beside it.
#include "core/base/Endian.h"
#include "core/streams/DataStreamReader.h"
#include "core/streams/DataStreamWriter.h"
#include "core/streams/LZW.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace
{
namespace ZlibFuzzLocal
{
const u32 kWriterStart = 256;
const u32 kRawCopy = 64;
} // namespace ZlibFuzzLocal
} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    using namespace Vantle;
    DataStreamReader reader(data, static_cast<u32>(size), Endian::ENDIANNESS_LITTLE);
    DataStreamWriter writer(ZlibFuzzLocal::kWriterStart, Endian::ENDIANNESS_LITTLE);
    LZW::Inflate(reader, writer);

    DataStreamReader raw(data, static_cast<u32>(size), Endian::ENDIANNESS_LITTLE);
    std::vector<u8> copy(ZlibFuzzLocal::kRawCopy);
    LZW::ReadFromStream(copy.data(), ZlibFuzzLocal::kRawCopy, raw);
    return 0;
}
