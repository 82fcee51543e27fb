/*
 * Parses a registry block into flat tables and uses them to replace language subtags by their
 * preferred values. Groups hold ranges of items, items hold ranges of fields, and fields lead to
 * one or more offsets into a single string pool. LoadInternal checks these links once, which lets
 * the lookups index the tables directly. Canonicalize repeats the lookups on a parsed tag until
 * nothing changes, while SwapRedundant works on the text of a whole tag. Before a successful load,
 * both leave their input as it is.
 */
#include "text/SubTagRegistry.h"

#include "text/IFileSystemReference.h"
#include "text/LanguageTag.h"
#include "text/LocaleDataSource.h"
#include "text/LocaleText.h"

#include <cstring>

namespace Vantle
{
namespace Locale
{
namespace IETF
{
namespace RFC5646
{
namespace
{
const u32 kMarkValue = 0x01020304;
// The tables start here; of the bytes before them only the first four, the mark, are looked at.
const u32 kGroupsOffset = 12;
const u16 kSingleValue = 0xFFFF;
// Preferred values never chain back, but a bad file could; canonicalisation stops after this many.
const u32 kMaximumReplacements = 64;
// The capacities count the closing NUL, so 9 leaves room for eight characters.
const size_t kLanguageCapacity = 9;
const size_t kScriptCapacity = 5;
const size_t kRegionCapacity = 4;
const size_t kVariantCapacity = 9;
const char kEmpty[] = "";

// Walks the block front to back, reading little-endian u16 values. A failed read leaves the
// position where it was.
class BlockReader
{
public:
    BlockReader(u8 const* data, u32 size) : m_data(data), m_size(size), m_position(kGroupsOffset) {}
    bool U16(u16& value)
    {
        // Comparing the bytes that remain, instead of adding to the position, cannot wrap around.
        if (m_size < m_position || m_size - m_position < 2)
        {
            return false;
        }
        value = u16(m_data[m_position] | (m_data[m_position + 1] << 8));
        m_position += 2;
        return true;
    }
    bool Bytes(u32 count, u8 const*& bytes)
    {
        // Has no test for a position beyond the size, so it relies on an earlier U16 having
        // succeeded or on the size check in LoadInternal.
        if (m_size - m_position < count)
        {
            return false;
        }
        bytes = m_data + m_position;
        m_position += count;
        return true;
    }

private:
    u8 const* m_data;
    u32 m_size;
    u32 m_position;
};
} // namespace

bool SubTagRegistry::Field::HasValue(char const* text, SubTagRegistry const& archive) const
{
    u32 const count = archive.GetValueCount(*this);
    for (u32 i = 0; i < count; ++i)
    {
        if (EqualNoCase(archive.GetValue(*this, i), text))
        {
            return true;
        }
    }
    return false;
}

SubTagRegistry& SubTagRegistry::GetInstance()
{
    static SubTagRegistry s_instance;
    return s_instance;
}

bool SubTagRegistry::Load(char const* path, u32 fileSystemId)
{
    IFileSystemReference reference;
    reference.m_fileSystemId = fileSystemId;
    std::vector<u8> bytes;
    // When the file cannot be read, LoadInternal is not reached and the earlier tables stay. When
    // it is read but refused, the registry ends up empty.
    return reference.ReadWholeFile(path, bytes) && LoadInternal(bytes.data(), u32(bytes.size()));
}

bool SubTagRegistry::Load(char const* path, IFileSystem* fileSystem)
{
    IFileSystemReference reference;
    reference.m_fileSystem = fileSystem;
    std::vector<u8> bytes;
    return reference.ReadWholeFile(path, bytes) && LoadInternal(bytes.data(), u32(bytes.size()));
}

bool SubTagRegistry::LoadDefault()
{
    // Tables loaded earlier through either Load count as well, and are not replaced by the default
    // file.
    if (m_loaded)
    {
        return true;
    }
    std::vector<u8> bytes;
    return LocaleDataSource::ReadFile(LocaleDataSource::kRegistryFile, bytes) &&
           LoadInternal(bytes.data(), u32(bytes.size()));
}

void SubTagRegistry::Unload()
{
    m_groups.clear();
    m_items.clear();
    m_fields.clear();
    m_values.clear();
    m_strings.clear();
    m_loaded = false;
}

bool SubTagRegistry::LoadInternal(u8 const* block, u32 size)
{
    // The old tables go first, so a refused block leaves the registry unloaded instead of keeping
    // the earlier data.
    Unload();
    if (block == nullptr || size < kGroupsOffset)
    {
        return false;
    }
    u32 mark = 0;
    // Copied out because the block need not be aligned for a u32; the comparison uses the
    // machine's own byte order.
    std::memcpy(&mark, block, sizeof(mark));
    if (mark != kMarkValue)
    {
        return false;
    }
    BlockReader reader(block, size);
    u16 count = 0;
    // Everything is read into locals and moved to the members only after all checks, so the
    // members never hold a half-read block.
    std::vector<TypeGroup> groups;
    std::vector<SubItem> items;
    std::vector<Field> fields;
    std::vector<u16> values;
    if (!reader.U16(count))
    {
        return false;
    }
    // The count is a u16, so a bad file can ask for at most 65535 entries here; a block too short
    // for them fails in the loop.
    groups.resize(count);
    for (TypeGroup& group : groups)
    {
        if (!reader.U16(group.m_name) || !reader.U16(group.m_firstItem) || !reader.U16(group.m_endItem))
        {
            return false;
        }
    }
    if (!reader.U16(count))
    {
        return false;
    }
    items.resize(count);
    for (SubItem& item : items)
    {
        if (!reader.U16(item.m_firstField) || !reader.U16(item.m_endField))
        {
            return false;
        }
    }
    if (!reader.U16(count))
    {
        return false;
    }
    fields.resize(count);
    for (Field& field : fields)
    {
        if (!reader.U16(field.m_name) || !reader.U16(field.m_valueStart) || !reader.U16(field.m_valueEnd))
        {
            return false;
        }
    }
    if (!reader.U16(count))
    {
        return false;
    }
    values.resize(count);
    for (u16& value : values)
    {
        if (!reader.U16(value))
        {
            return false;
        }
    }
    u8 const* strings = nullptr;
    // The last count is the size of the string pool in bytes, and the pool follows it directly.
    if (!reader.U16(count) || !reader.Bytes(count, strings))
    {
        return false;
    }
    u32 const stringSize = count;
    // Ranges are checked only now because each one refers to a table stored later in the block. An
    // end equal to the table's size is allowed, since ends are not included.
    for (TypeGroup const& group : groups)
    {
        if (group.m_name >= stringSize || group.m_firstItem > group.m_endItem || group.m_endItem > items.size())
        {
            return false;
        }
    }
    for (SubItem const& item : items)
    {
        if (item.m_firstField > item.m_endField || item.m_endField > fields.size())
        {
            return false;
        }
    }
    for (Field const& field : fields)
    {
        // A single value never looks like an empty range: the pool holds at most 65535 bytes, so
        // an m_valueEnd of 0xFFFF is refused here and cannot equal the start.
        bool const single = field.m_valueStart == kSingleValue;
        if (field.m_name >= stringSize || (single && field.m_valueEnd >= stringSize) ||
            (!single && (field.m_valueStart > field.m_valueEnd || field.m_valueEnd > values.size())))
        {
            return false;
        }
    }
    for (u16 value : values)
    {
        if (value >= stringSize)
        {
            return false;
        }
    }
    m_groups = std::move(groups);
    m_items = std::move(items);
    m_fields = std::move(fields);
    m_values = std::move(values);
    m_strings.assign(strings, strings + stringSize);
    m_strings.push_back(0);
    m_loaded = true;
    return true;
}

char const* SubTagRegistry::GetString(u16 offset) const
{
    // The test matters before a load, when the pool is empty and even offset 0 lies outside it.
    return offset < m_strings.size() ? m_strings.data() + offset : kEmpty;
}

u32 SubTagRegistry::GetValueCount(Field const& field) const
{
    // A range from 5 to 8 gives 3 values; equal start and end give 0.
    return field.m_valueStart == kSingleValue ? 1u : u32(field.m_valueEnd - field.m_valueStart);
}

char const* SubTagRegistry::GetValue(Field const& field, u32 index) const
{
    if (field.m_valueStart == kSingleValue)
    {
        return GetString(field.m_valueEnd);
    }
    // The index is not checked, so callers must keep it below GetValueCount.
    return GetString(m_values[field.m_valueStart + index]);
}

SubTagRegistry::TypeGroup const* SubTagRegistry::GetTypeGroup(char const* name) const
{
    for (TypeGroup const& group : m_groups)
    {
        if (EqualNoCase(GetString(group.m_name), name))
        {
            return &group;
        }
    }
    return nullptr;
}

SubTagRegistry::Field const* SubTagRegistry::FindField(SubItem const& item, char const* name) const
{
    for (u32 i = item.m_firstField; i < item.m_endField; ++i)
    {
        Field const& field = m_fields[i];
        // A field without a value is skipped.
        if (field.m_valueStart != field.m_valueEnd && EqualNoCase(GetString(field.m_name), name))
        {
            return &field;
        }
    }
    return nullptr;
}

bool SubTagRegistry::FieldHasValue(SubItem const& item, char const* name, char const* value) const
{
    for (u32 i = item.m_firstField; i < item.m_endField; ++i)
    {
        Field const& field = m_fields[i];
        // The search goes on after a field with the right name but other values, because a record
        // may repeat a field, such as several "prefix" fields.
        if (field.m_valueStart != field.m_valueEnd && EqualNoCase(GetString(field.m_name), name) &&
            field.HasValue(value, *this))
        {
            return true;
        }
    }
    return false;
}

char const* SubTagRegistry::FirstValue(Field const* field) const
{
    return field != nullptr && GetValueCount(*field) > 0 ? GetValue(*field, 0) : nullptr;
}

// Scans all fields before answering, so "tag" and "preferred-value" may come in either order. The
// first preferred value with content wins, and a "tag" field that lacks the text ends the scan at
// once.
char const* SubTagRegistry::TryGetTagReplacement(SubItem const& item, char const* text) const
{
    bool tagMatches = false;
    char const* preferred = nullptr;
    for (u32 i = item.m_firstField; i < item.m_endField; ++i)
    {
        Field const& field = m_fields[i];
        if (field.m_valueStart == field.m_valueEnd)
        {
            continue;
        }
        char const* name = GetString(field.m_name);
        if (EqualNoCase(name, "tag"))
        {
            if (!field.HasValue(text, *this))
            {
                return nullptr;
            }
            tagMatches = true;
        }
        else if (EqualNoCase(name, "preferred-value") && preferred == nullptr)
        {
            preferred = FirstValue(&field);
        }
    }
    return tagMatches ? preferred : nullptr;
}

// Searches the items of every group and takes the first match. A replacement points into the
// string pool and is valid only until the next load or Unload.
char const* SubTagRegistry::SwapRedundant(char const* text) const
{
    for (TypeGroup const& group : m_groups)
    {
        for (u32 i = group.m_firstItem; i < group.m_endItem; ++i)
        {
            if (char const* preferred = TryGetTagReplacement(m_items[i], text))
            {
                return preferred;
            }
        }
    }
    return text;
}

// The record must match on both extlang and language. With subtag "yue", prefix "zh" and preferred
// value "yue", the tag zh-yue becomes yue.
bool SubTagRegistry::CanonicalizeExtLang(TypeGroup const& group, LanguageTag& tag) const
{
    for (u32 i = group.m_firstItem; i < group.m_endItem; ++i)
    {
        SubItem const& item = m_items[i];
        char const* preferred = FirstValue(FindField(item, "preferred-value"));
        if (preferred == nullptr || !FieldHasValue(item, "subtag", tag.m_extlang) ||
            !FieldHasValue(item, "prefix", tag.m_language))
        {
            continue;
        }
        // A value that does not fit ends the search with the tag unchanged; later records are not
        // tried.
        if (std::strlen(preferred) >= kLanguageCapacity)
        {
            return false;
        }
        CopySubtag(tag.m_language, kLanguageCapacity, preferred);
        // Without this the same record could match again in the next round.
        tag.m_extlang[0] = 0;
        return true;
    }
    return false;
}

// Uses the first record that both lists the subtag and has a preferred value. For a region record
// with subtag "BU" and preferred value "MM", BU becomes MM.
bool SubTagRegistry::CanonicalizeSubTag(TypeGroup const& group, char* subtag, size_t capacity) const
{
    for (u32 i = group.m_firstItem; i < group.m_endItem; ++i)
    {
        SubItem const& item = m_items[i];
        char const* preferred = FirstValue(FindField(item, "preferred-value"));
        if (preferred == nullptr || !FieldHasValue(item, "subtag", subtag))
        {
            continue;
        }
        // The same value again would change nothing and never end.
        if (std::strlen(preferred) >= capacity || std::strcmp(preferred, subtag) == 0)
        {
            return false;
        }
        CopySubtag(subtag, capacity, preferred);
        return true;
    }
    return false;
}

void SubTagRegistry::Canonicalize(LanguageTag& tag) const
{
    if (!m_loaded)
    {
        return;
    }
    // A group the file does not have comes back null, and its step is skipped below.
    TypeGroup const* extlang = GetTypeGroup("extlang");
    TypeGroup const* language = GetTypeGroup("language");
    TypeGroup const* script = GetTypeGroup("script");
    TypeGroup const* region = GetTypeGroup("region");
    TypeGroup const* variant = GetTypeGroup("variant");
    // Each round makes at most one replacement and then starts over from the extlang, so a new
    // value is itself looked up again. If A leads to B and B to C, two rounds replace and the
    // third finds nothing and returns.
    for (u32 round = 0; round < kMaximumReplacements; ++round)
    {
        bool replaced = false;
        if (tag.m_extlang[0] != 0 && extlang != nullptr)
        {
            replaced = CanonicalizeExtLang(*extlang, tag);
        }
        if (!replaced && tag.m_language[0] != 0 && language != nullptr)
        {
            replaced = CanonicalizeSubTag(*language, tag.m_language, kLanguageCapacity);
        }
        if (!replaced && tag.m_script[0] != 0 && script != nullptr)
        {
            replaced = CanonicalizeSubTag(*script, tag.m_script, kScriptCapacity);
        }
        if (!replaced && tag.m_region[0] != 0 && region != nullptr)
        {
            replaced = CanonicalizeSubTag(*region, tag.m_region, kRegionCapacity);
        }
        // Stops at the first variant replaced; the others get their turn in later rounds.
        for (size_t i = 0; !replaced && variant != nullptr && i < tag.m_variants.size(); ++i)
        {
            replaced = CanonicalizeSubTag(*variant, tag.m_variants[i].m_text, kVariantCapacity);
        }
        if (!replaced)
        {
            return;
        }
    }
}
} // namespace RFC5646
} // namespace IETF
} // namespace Locale
} // namespace Vantle
