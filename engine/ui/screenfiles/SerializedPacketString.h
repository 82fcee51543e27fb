#pragma once

#include "core/base/Types.h"
#include "core/text/AsciiString.h"

namespace Vantle
{

class DataStreamReader;
class DataStreamWriter;

namespace QuoinUI
{
namespace Internal
{
class IDStringAbstract;
class IDStringTable;
} // namespace Internal

namespace Serialization
{

namespace StringTableId
{
/// The interned-string tables a string packet may refer to; 0 is none.
enum Type : u32
{
    STRINGTABLEID_NONE = 0,
    STRINGTABLEID_DEFAULT = 1,
    STRINGTABLEID_PROPERTY_NAME = 2,
    STRINGTABLEID_COMPONENT_TYPE_NAME = 3,
    STRINGTABLEID_EVENT_COMMAND_NAME = 4,
    STRINGTABLEID_COMPONENT_ID = 5,
    STRINGTABLEID_ANIMATION_NAME = 6,
};
} // namespace StringTableId

/// One text of a binary screen file: inline bytes (text, terminator, padding) or a reference to an
/// entry of one of the file's string tables, resolved once the tables are read.
class SerializedPacketString
{
public:
    /// The word that opens a string-table reference instead of a byte count.
    static constexpr u32 kTableReferenceMarker = 0x54414200u;
    /// The kind of reference that names a table and an entry.
    static constexpr u32 kReferenceKindTableAndIndex = 2;
    /// The kind of reference that names an entry only.
    static constexpr u32 kReferenceKindIndexOnly = 1;
    /// Texts shorter than this, terminator included, need no heap block.
    static constexpr u32 kInlineCapacity = 8;

    SerializedPacketString();
    explicit SerializedPacketString(AsciiString const& text);
    /// An empty packet, then `Set` from the other.
    SerializedPacketString(SerializedPacketString const& other);
    SerializedPacketString(SerializedPacketString&& other) noexcept;
    SerializedPacketString& operator=(SerializedPacketString const& other);
    /// Takes over the other packet's content and leaves it empty.
    SerializedPacketString& operator=(SerializedPacketString&& other) noexcept;
    /// `Set` with the text and its length; null empties the packet.
    SerializedPacketString& operator=(char const* text);
    ~SerializedPacketString();

    /// A reference keeps the table id and index (no text, unresolved); otherwise copies the text.
    void Set(SerializedPacketString const& other);
    /// Stores count characters and a terminator: inline below 8 bytes, else a block of the next
    /// multiple of 4 above count. Count 0 empties the packet.
    void Set(char const* text, u32 count);
    /// Makes the packet a reference to an entry of a string table, with no text of its own.
    void SetTableReference(u32 tableId, u32 entryIndex);
    void DeleteData();
    void Clear();

    /// The resolved entry's text, else the packet's own text; null when it has neither.
    char const* c_str() const;
    /// Characters of `c_str` before its terminator; 0 when it is null.
    u32 Length() const;
    /// The byte count as read or set (text, terminator and padding).
    u32 GetByteCount() const { return m_length; }
    /// A `StringTableId::Type`; 0 for a packet that holds its own text.
    u32 GetTableId() const { return m_tableId; }
    u32 GetEntryIndex() const { return m_entryIndex; }
    /// Not owned: the loader packet holds the interned entry for the reader's life.
    Internal::IDStringAbstract const* GetResolvedEntry() const { return m_resolvedEntry; }
    void SetResolvedEntry(Internal::IDStringAbstract const* entry) { m_resolvedEntry = entry; }

    /// The id under which the table's strings are stored in screen files; 0 for other tables.
    static StringTableId::Type GetStringTableId(Internal::IDStringTable const& table);

    /// Room for `length` bytes and a terminator that no read overwrites; the packet keeps
    /// `length` as its byte count. For readers.
    char* AllocateForRead(u32 length);

private:
    u32 m_length;
    /// Owned when it is not the inline buffer; null when empty.
    char* m_data;
    bool m_inline;
    char m_inlineBuffer[kInlineCapacity];
    u32 m_tableId;
    u32 m_entryIndex;
    Internal::IDStringAbstract const* m_resolvedEntry;
};

/// Reads one string packet; a table reference stays unresolved.
bool ReadInternal(DataStreamReader& stream, SerializedPacketString& packet);
/// Same as `ReadInternal`.
bool Read(DataStreamReader& stream, SerializedPacketString& packet);
/// Writes one string packet in the writer's byte order.
void Write(DataStreamWriter& writer, SerializedPacketString const& packet);

} // namespace Serialization
} // namespace QuoinUI
} // namespace Vantle
