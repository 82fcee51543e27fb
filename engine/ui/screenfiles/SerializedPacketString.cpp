/*
 * Stores, reads and writes the strings of screen files. A packet holds its own bytes, inline or in
 * a heap block, or refers to a string-table entry by table id and index, which can later be paired
 * with a resolved entry. ReadInternal tells the forms apart by the first word, and c_str prefers
 * the resolved entry over the packet's own bytes. Storage changes go through DeleteData, which
 * frees bytes but leaves the reference fields alone; Clear resets both.
 */
#include "ui/screenfiles/SerializedPacketString.h"

#include "core/streams/DataStreamReader.h"
#include "core/streams/DataStreamWriter.h"
#include "definitions/AnimationNameTable.h"
#include "definitions/ComponentIdTable.h"
#include "definitions/ComponentTypeNameTable.h"
#include "definitions/EventCommandNameTable.h"
#include "definitions/IDStringAbstract.h"
#include "definitions/IDStringTableDefault.h"
#include "definitions/PropertyNameTable.h"

#include <cstring>

namespace Vantle
{
namespace QuoinUI
{
namespace Serialization
{

static const u32 kWordSize = 4;

SerializedPacketString::SerializedPacketString()
    : m_length(0), m_data(nullptr), m_inline(false), m_tableId(0), m_entryIndex(0), m_resolvedEntry(nullptr)
{
    std::memset(m_inlineBuffer, 0, sizeof(m_inlineBuffer));
}

SerializedPacketString::SerializedPacketString(AsciiString const& text) : SerializedPacketString()
{
    Set(text._GetPtr(), text.GetLength());
}

SerializedPacketString::SerializedPacketString(SerializedPacketString const& other) : SerializedPacketString()
{
    Set(other);
}

SerializedPacketString::SerializedPacketString(SerializedPacketString&& other) noexcept : SerializedPacketString()
{
    *this = static_cast<SerializedPacketString&&>(other);
}

SerializedPacketString& SerializedPacketString::operator=(SerializedPacketString const& other)
{
    Set(other);
    return *this;
}

// Takes the heap block without copying or allocating, which is what allows noexcept. The self
// check matters because DeleteData would otherwise free the very block being moved.
SerializedPacketString& SerializedPacketString::operator=(SerializedPacketString&& other) noexcept
{
    if (&other == this)
        return *this;
    DeleteData();
    m_length = other.m_length;
    m_inline = other.m_inline;
    std::memcpy(m_inlineBuffer, other.m_inlineBuffer, sizeof(m_inlineBuffer));
    // Inline text was copied with the buffer, so the pointer must aim at this packet's buffer; the
    // other's address would dangle once that packet is gone.
    m_data = other.m_inline ? m_inlineBuffer : other.m_data;
    m_tableId = other.m_tableId;
    m_entryIndex = other.m_entryIndex;
    m_resolvedEntry = other.m_resolvedEntry;
    // The block now belongs to this packet.
    other.m_data = nullptr;
    other.m_inline = false;
    // With its pointer already null, this frees nothing and just resets the other's length, buffer
    // and reference.
    other.Clear();
    return *this;
}

SerializedPacketString& SerializedPacketString::operator=(char const* text)
{
    if (text == nullptr)
        Clear();
    else
        Set(text, static_cast<u32>(std::strlen(text)));
    return *this;
}

SerializedPacketString::~SerializedPacketString()
{
    DeleteData();
}

void SerializedPacketString::Set(SerializedPacketString const& other)
{
    if (&other == this)
        return;
    if (other.m_tableId != 0)
    {
        // The copy is unresolved even when the source was resolved; its entry has to be set again
        // before c_str gives text.
        SetTableReference(other.m_tableId, other.m_entryIndex);
        return;
    }
    // Copies up to the first terminator, so padding is recomputed and the byte count may differ
    // from the source's.
    char const* text = other.c_str();
    if (text == nullptr)
        Clear();
    else
        Set(text, static_cast<u32>(std::strlen(text)));
}

void SerializedPacketString::Set(char const* text, u32 count)
{
    Clear();
    if (count == 0 || text == nullptr)
        return;
    // The byte count includes the terminator: 3 characters give 4 and 6 give 7, both inline. 7
    // characters would need 8, which is not below the inline capacity, so they go to the heap with
    // (7 / 4 + 1) * 4 = 8; 8 characters give 12.
    u32 length = count + 1 < kInlineCapacity ? count + 1 : (count / kWordSize + 1) * kWordSize;
    char* target = AllocateForRead(length);
    // No terminator is copied: the storage was zeroed and is longer than count.
    std::memcpy(target, text, count);
}

void SerializedPacketString::SetTableReference(u32 tableId, u32 entryIndex)
{
    Clear();
    m_tableId = tableId;
    m_entryIndex = entryIndex;
}

char* SerializedPacketString::AllocateForRead(u32 length)
{
    // Frees bytes but keeps any table reference or resolved entry, so Set and ReadInternal call
    // Clear beforehand.
    DeleteData();
    m_length = length;
    if (length < kInlineCapacity)
    {
        // A length of at most 7 leaves at least one zero byte in the 8-byte buffer as terminator.
        m_inline = true;
        m_data = m_inlineBuffer;
        std::memset(m_inlineBuffer, 0, sizeof(m_inlineBuffer));
        return m_data;
    }
    // One byte more than the count: bytes without a terminator still read as a terminated text.
    m_data = new char[static_cast<std::size_t>(length) + 1]();
    m_inline = false;
    return m_data;
}

void SerializedPacketString::DeleteData()
{
    // The inline buffer is part of the object and must not reach delete[].
    if (!m_inline)
        delete[] m_data;
    m_data = nullptr;
    m_inline = false;
    m_length = 0;
}

void SerializedPacketString::Clear()
{
    DeleteData();
    std::memset(m_inlineBuffer, 0, sizeof(m_inlineBuffer));
    m_tableId = 0;
    m_entryIndex = 0;
    m_resolvedEntry = nullptr;
}

char const* SerializedPacketString::c_str() const
{
    if (m_resolvedEntry != nullptr)
        return m_resolvedEntry->GetValue()._GetPtr();
    return m_data;
}

u32 SerializedPacketString::Length() const
{
    char const* text = c_str();
    return text != nullptr ? static_cast<u32>(std::strlen(text)) : 0;
}

StringTableId::Type SerializedPacketString::GetStringTableId(Internal::IDStringTable const& table)
{
    // Tables are told apart by address, as each id stands for one singleton instance, not for a
    // table's contents.
    if (&table == &Internal::IDStringTableDefault::GetInstance())
        return StringTableId::STRINGTABLEID_DEFAULT;
    if (&table == &Internal::PropertyNameTable::GetInstance())
        return StringTableId::STRINGTABLEID_PROPERTY_NAME;
    if (&table == &Internal::ComponentTypeNameTable::GetInstance())
        return StringTableId::STRINGTABLEID_COMPONENT_TYPE_NAME;
    if (&table == &Internal::EventCommandNameTable::GetInstance())
        return StringTableId::STRINGTABLEID_EVENT_COMMAND_NAME;
    if (&table == &Internal::ComponentIdTable::GetInstance())
        return StringTableId::STRINGTABLEID_COMPONENT_ID;
    if (&table == &Internal::AnimationNameTable::GetInstance())
        return StringTableId::STRINGTABLEID_ANIMATION_NAME;
    return StringTableId::STRINGTABLEID_NONE;
}

bool ReadInternal(DataStreamReader& stream, SerializedPacketString& packet)
{
    // Drops the previous text or reference first, so a zero or oversized count leaves the packet
    // empty.
    packet.Clear();
    u32 count = 0;
    stream.Read(count);
    if (count == SerializedPacketString::kTableReferenceMarker)
    {
        u32 kind = 0;
        stream.Read(kind);
        u32 tableId = 0;
        u32 entryIndex = 0;
        // Kind 2 is followed by a table id and an entry index, kind 1 by an index alone, which
        // leaves the table id 0. Other kinds take no further words and give table 0, entry 0.
        if (kind == SerializedPacketString::kReferenceKindTableAndIndex)
        {
            stream.Read(tableId);
            stream.Read(entryIndex);
        }
        else if (kind == SerializedPacketString::kReferenceKindIndexOnly)
            stream.Read(entryIndex);
        packet.SetTableReference(tableId, entryIndex);
        return !stream.HasError();
    }
    if (count == 0)
        return !stream.HasError();
    // The count is checked against what remains before anything is allocated.
    if (count > stream.GetRemaining())
    {
        stream.ReadTextBody(nullptr, count);
        return false;
    }
    char* text = packet.AllocateForRead(count);
    return stream.ReadTextBody(text, count);
}

bool Read(DataStreamReader& stream, SerializedPacketString& packet)
{
    return ReadInternal(stream, packet);
}

void Write(DataStreamWriter& writer, SerializedPacketString const& packet)
{
    // A reference is written back as a reference even when resolved, so the table id and index
    // survive a round trip.
    if (packet.GetTableId() != 0)
    {
        writer.Write(SerializedPacketString::kTableReferenceMarker);
        writer.Write(SerializedPacketString::kReferenceKindTableAndIndex);
        writer.Write(packet.GetTableId());
        writer.Write(packet.GetEntryIndex());
        return;
    }
    static const u8 kPadding[kWordSize] = {0, 0, 0, 0};
    if (packet.GetResolvedEntry() != nullptr)
    {
        AsciiString const& text = packet.GetResolvedEntry()->GetValue();
        u32 length = text.GetLength();
        if (length == 0)
        {
            writer.Write(u32(0));
            return;
        }
        // Rounds text plus terminator up to whole words: 7 characters give 8 bytes, 8 give 12. The
        // padding is therefore 1 to 4 bytes, which kPadding can cover in one write.
        u32 count = (length + 1 + kWordSize - 1) / kWordSize * kWordSize;
        writer.Write(count);
        writer.WriteBytes(text._GetPtr(), length);
        writer.WriteBytes(kPadding, count - length);
        return;
    }
    u32 length = packet.GetByteCount();
    writer.Write(length);
    if (length == 0)
        return;
    // The bytes after the text are zero whatever the packet held past its terminator.
    u32 textLength = packet.Length() < length ? packet.Length() : length;
    // The stored byte count is kept: a packet read as 8 bytes holding "abc" writes 3 characters
    // and 5 zeros. That remainder can exceed kPadding, hence the bytewise loop.
    writer.WriteBytes(packet.c_str(), textLength);
    for (u32 written = textLength; written < length; ++written)
        writer.WriteBytes(kPadding, 1);
}

} // namespace Serialization
} // namespace QuoinUI
} // namespace Vantle
