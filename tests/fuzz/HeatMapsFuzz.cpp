// Touch heat-map files as the UI manager loads them: the header, the metadata, the compressed
// body and every map record in each of its encodings; the maps read are then destroyed.
#include "core/base/Endian.h"
#include "core/streams/DataStreamReader.h"
#include "ui/heatmaps/SerializedTouchHeatMapsFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    using namespace Vantle;
    DataStreamReader reader(data, static_cast<u32>(size), Endian::ENDIANNESS_BIG);
    QuoinUI::Serialization::SerializedTouchHeatMapsFile file;
    QuoinUI::Serialization::SerializedTouchHeatMapsFile::Load(reader, file);
    return 0;
}
