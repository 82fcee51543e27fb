#pragma once

#include "core/base/Types.h"
#include "core/streams/DataStreamWriter.h"
#include "ui/screenfiles/SerializedPacketString.h"

#include <initializer_list>
#include <vector>

namespace ScreenFileTestSupport
{

/// Hand-made screen files, word by word, in either byte order.
class ScreenFileBuilder
{
public:
    explicit ScreenFileBuilder(Vantle::Endian::Endianness endianness = Vantle::Endian::ENDIANNESS_BIG)
        : m_writer(256, endianness)
    {
    }

    ScreenFileBuilder& U(u32 word)
    {
        m_writer.Write(word);
        return *this;
    }
    ScreenFileBuilder& I(i32 word)
    {
        m_writer.Write(word);
        return *this;
    }
    ScreenFileBuilder& F(float value)
    {
        m_writer.Write(value);
        return *this;
    }
    ScreenFileBuilder& S(char const* text)
    {
        Vantle::QuoinUI::Serialization::SerializedPacketString packet;
        packet = text;
        Vantle::QuoinUI::Serialization::Write(m_writer, packet);
        return *this;
    }
    /// A reference to entry `index` of string table `table`.
    ScreenFileBuilder& Ref(u32 table, u32 index) { return U(0x54414200u).U(2).U(table).U(index); }
    ScreenFileBuilder& Strings(std::initializer_list<char const*> texts)
    {
        U(static_cast<u32>(texts.size()));
        for (char const* text : texts)
            S(text);
        return *this;
    }
    /// Header and string-table block of a file of that version, with these SKU and type names.
    ScreenFileBuilder& Header(u32 version, std::initializer_list<char const*> skus,
                              std::initializer_list<char const*> types);
    /// A component packet up to its property map (for the newest layout).
    ScreenFileBuilder& ComponentStart(char const* id, i32 parent, u32 type);
    /// An empty animation map, no events, states or bindings, and the footer.
    ScreenFileBuilder& ComponentEnd();
    /// A section header and its entry count, for the newest layout.
    ScreenFileBuilder& Section(u32 entries);
    /// A section without entries.
    ScreenFileBuilder& EmptySection();

    std::vector<u8> Bytes() const
    {
        return std::vector<u8>(m_writer.GetData(), m_writer.GetData() + m_writer.GetSize());
    }

private:
    Vantle::DataStreamWriter m_writer;
};

} // namespace ScreenFileTestSupport
