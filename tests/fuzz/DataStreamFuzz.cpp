// Data streams read as a format reads them: the input's own bytes choose each next read (a
// scalar, a string, a text body, a sub-reader or raw bytes), so declared lengths come from the
// data too.
#include "core/base/Endian.h"
#include "core/math/Vector3.h"
#include "core/streams/DataStreamReader.h"
#include "core/streams/DataStreamVectors.h"
#include "core/text/AsciiString.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace
{
namespace DataStreamFuzzLocal
{
const unsigned kReadKinds = 10;
const u32 kLargestBody = 4096;
const int kDeepest = 4;

void ReadAll(Vantle::DataStreamReader& reader, int depth)
{
    using namespace Vantle;
    u8 kind = 0;
    while (reader.Read(kind))
    {
        switch (kind % kReadKinds)
        {
        case 0:
        {
            u16 value;
            reader.Read(value);
            break;
        }
        case 1:
        {
            u32 value;
            reader.Read(value);
            break;
        }
        case 2:
        {
            u64 value;
            reader.Read(value);
            break;
        }
        case 3:
        {
            double value;
            reader.Read(value);
            break;
        }
        case 4:
        {
            std::string text;
            reader.Read(text);
            break;
        }
        case 5:
        {
            AsciiString text;
            Read(reader, text);
            break;
        }
        case 6:
        {
            _Vector3<float> value;
            Read(reader, value);
            break;
        }
        case 7:
        {
            u16 length = 0;
            reader.Read(length);
            std::vector<char> body(length % kLargestBody);
            reader.ReadTextBody(body.data(), u32(body.size()));
            break;
        }
        case 8:
        {
            u16 length = 0;
            reader.Read(length);
            std::vector<u8> bytes(length % kLargestBody);
            reader.ReadUpTo(bytes.data(), u32(bytes.size()));
            break;
        }
        default:
        {
            u16 length = 0;
            reader.Read(length);
            DataStreamReader sub = reader.MakeSubReader(length);
            if (depth < kDeepest)
            {
                ReadAll(sub, depth + 1);
            }
            // The record read, its bytes are passed over as a format does.
            reader.ReadTextBody(nullptr, sub.GetSize());
            break;
        }
        }
    }
}
} // namespace DataStreamFuzzLocal
} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    for (Vantle::Endian::Endianness order : {Vantle::Endian::ENDIANNESS_LITTLE, Vantle::Endian::ENDIANNESS_BIG})
    {
        Vantle::DataStreamReader reader(data, static_cast<u32>(size), order);
        DataStreamFuzzLocal::ReadAll(reader, 0);
    }
    return 0;
}
