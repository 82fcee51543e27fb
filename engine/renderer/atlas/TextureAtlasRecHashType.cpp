/*
 * Builds image keys from names or bytes, using shifts so the byte layout is the same on any host.
 */
#include "renderer/atlas/TextureAtlasRecHashType.h"

#include "core/text/StringHash.h"

namespace Vantle
{

TextureAtlasRecHashType TextureAtlasRecHashType::FromName(char const* name)
{
    return TextureAtlasRecHashType(FileStringHash(name), 0);
}

TextureAtlasRecHashType TextureAtlasRecHashType::FromBytes(u8 const (&bytes)[12])
{
    TextureAtlasRecHashType key;
    // Goes from the last byte down, so byte 0 ends up lowest: bytes 1, 2 and then zeros give high
    // = 0x0201.
    for (int i = 7; i >= 0; --i)
    {
        key.high = (key.high << 8) | bytes[i];
    }
    for (int i = 11; i >= 8; --i)
    {
        key.low = (key.low << 8) | bytes[i];
    }
    return key;
}

void TextureAtlasRecHashType::ToBytes(u8 (&bytes)[12]) const
{
    for (int i = 0; i < 8; ++i)
    {
        bytes[i] = static_cast<u8>(high >> (8 * i));
    }
    for (int i = 0; i < 4; ++i)
    {
        bytes[8 + i] = static_cast<u8>(low >> (8 * i));
    }
}

} // namespace Vantle
