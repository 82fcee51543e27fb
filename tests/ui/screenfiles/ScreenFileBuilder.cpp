/*
 * Writes the fixed framing words of a screen file, so that a test spells out only the part it is
 * about. The methods append to one shared writer and return the builder, so the order of calls is
 * the order of bytes: header first, then components, each closed before the next.
 */
#include "ui/screenfiles/ScreenFileBuilder.h"

#include "ui/screenfiles/SerializedLoaderPacket.h"

namespace ScreenFileTestSupport
{

using namespace Vantle;
using Vantle::QuoinUI::Serialization::SerializedLoaderPacket;

ScreenFileBuilder& ScreenFileBuilder::Header(u32 version, std::initializer_list<char const*> skus,
                                             std::initializer_list<char const*> types)
{
    U(0x55495346u).U(version).U(0);
    if (version >= SerializedLoaderPacket::kOpaqueBlockVersion)
    {
        for (u32 word = 0; word < 8; ++word)
            U(0x01020304u);
    }
    // The blocks tested with >= stay in later versions, while these two words belong to the newest
    // version alone, so the order of the checks is the file's layout.
    if (version == SerializedLoaderPacket::kNewestVersion)
        I(640).I(960);
    U(0x55495342u).S("1.0");
    if (version >= SerializedLoaderPacket::kStringTablesVersion)
        U(0x55495354u);
    Strings(skus).Strings(types).U(0);
    if (version >= SerializedLoaderPacket::kStringTablesVersion)
        U(0).U(0).U(0).U(0).U(0);
    return *this;
}

ScreenFileBuilder& ScreenFileBuilder::ComponentStart(char const* id, i32 parent, u32 type)
{
    return U(0x55494348u).U(0).U(0).U(0xCB980001u).S(id).I(parent).U(type).U(0).S("").S("").U(0xCB980B91u);
}

ScreenFileBuilder& ScreenFileBuilder::ComponentEnd()
{
    return U(0x5549414Du).U(0x55494142u).U(0).U(0x55494D45u).U(0).U(0).U(0).U(0xCF980001u);
}

ScreenFileBuilder& ScreenFileBuilder::Section(u32 entries)
{
    return U(0x0007AAA1u).U(0).U(0x0007BBB1u).U(entries);
}

ScreenFileBuilder& ScreenFileBuilder::EmptySection()
{
    return U(0x0007AAA1u).U(0).U(0x0007BBBEu).U(0x0007FFF1u);
}

} // namespace ScreenFileTestSupport
