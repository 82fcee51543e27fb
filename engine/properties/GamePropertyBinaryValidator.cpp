#include "properties/GamePropertyBinaryValidator.h"

#include "core/streams/DataStreamReader.h"
#include "properties/GamePropertyBaseType.h"
#include "properties/GamePropertyBuilder.h"
#include "properties/GamePropertyContainer.h"
#include "properties/GamePropertyManager.h"

#include <cstring>

/// How a record's body is laid out: shared with the class, which checks records by it.
namespace GamePropertyBinaryLayout
{
enum BodyKind
{
    BODYKIND_NONE,
    BODYKIND_FIXED,
    BODYKIND_STRING,
    BODYKIND_CONTAINER,
};

struct Body
{
    BodyKind m_kind;
    u32 m_size;
};
} // namespace GamePropertyBinaryLayout

namespace
{
namespace GamePropertyBinaryValidatorLocal
{
using namespace GamePropertyBinaryLayout;

template <typename T>
bool IsRecordOf(GamePropertyTypeInfo const* record)
{
    return record == &GamePropertyBaseType<T>::TypeInfo;
}

template <typename T>
Body FixedBody()
{
    return Body{BODYKIND_FIXED, GamePropertyBinaryForm::FixedSize<T>::kValue};
}

/// The body that a property of the record's class writes: the nearest basic type in its
/// chain decides; other values are enumerations (a name string); classes that are neither
/// value nor container write the common part only.
Body BodyOf(GamePropertyTypeInfo const* record)
{
    for (GamePropertyTypeInfo const* current = record; current != nullptr; current = current->m_base)
    {
        if (current == &GamePropertyContainer::TypeInfo)
        {
            return Body{BODYKIND_CONTAINER, 0};
        }
        if (IsRecordOf<Vantle::AsciiString>(current) || current == &GamePropertyValue::TypeInfo)
        {
            return Body{BODYKIND_STRING, 0};
        }
        if (IsRecordOf<int>(current))
        {
            return FixedBody<int>();
        }
        if (IsRecordOf<unsigned long long>(current))
        {
            return FixedBody<unsigned long long>();
        }
        if (IsRecordOf<float>(current))
        {
            return FixedBody<float>();
        }
        if (IsRecordOf<bool>(current))
        {
            return FixedBody<bool>();
        }
        if (IsRecordOf<_Vector2<float>>(current))
        {
            return FixedBody<_Vector2<float>>();
        }
        if (IsRecordOf<_Vector3<float>>(current))
        {
            return FixedBody<_Vector3<float>>();
        }
        if (IsRecordOf<_Vector4<float>>(current))
        {
            return FixedBody<_Vector4<float>>();
        }
        if (IsRecordOf<Colour>(current))
        {
            return FixedBody<Colour>();
        }
    }
    return Body{BODYKIND_NONE, 0};
}

/// Entries kept by a container's check: its entries mostly take turns among a few types.
const unsigned kRecentTypeCount = 8;
/// Bytes of a record's type word, and of each string's length word.
const u32 kWordSize = 4;
/// Bytes of a record's removable flag.
const u32 kFlagSize = 1;

/// A length word as it lies in the block (".prop" files are little-endian, as the processor).
u32 WordAt(u8 const* bytes)
{
    u32 word = 0;
    std::memcpy(&word, bytes, sizeof(word));
    return word;
}

/// True when `length` bytes at `bytes` (all known to be there) hold one whole record of a value
/// whose body is fixed, a string or nothing: the same checks as a record read step by step,
/// without a reader per field. Every length is checked against the bytes that remain before it
/// is passed over.
bool IsWholeFlatRecord(u8 const* bytes, u32 length, Body const& body)
{
    u32 remaining = length;
    if (remaining < kWordSize * 2)
    {
        return false;
    }
    u32 const idLength = WordAt(bytes + kWordSize);
    remaining -= kWordSize * 2;
    if (idLength > remaining || remaining - idLength < kFlagSize)
    {
        return false;
    }
    remaining -= idLength + kFlagSize;
    switch (body.m_kind)
    {
    case BODYKIND_NONE:
        return true;
    case BODYKIND_FIXED:
        return body.m_size <= remaining;
    case BODYKIND_STRING:
        return remaining >= kWordSize && WordAt(bytes + (length - remaining)) <= remaining - kWordSize;
    case BODYKIND_CONTAINER:
        break;
    }
    return false;
}

/// The bodies of the types a container's check met last, so that most entries skip the
/// manager's builder lookup and the walk up their type's chain.
class RecentBodies
{
public:
    /// False for a type no builder makes (its entries are skipped by the reader).
    bool Find(GamePropertyManager* manager, u32 typeHash, Body& body)
    {
        // Entries that take turns among a few types meet them in the order they were first
        // met: the search starts after the type met last.
        for (unsigned step = 1; step <= kRecentTypeCount; ++step)
        {
            unsigned const slot = (m_lastFound + step) % kRecentTypeCount;
            Entry const& entry = m_entries[slot];
            if (entry.m_known && entry.m_typeHash == typeHash)
            {
                m_lastFound = slot;
                body = entry.m_body;
                return true;
            }
        }
        IGamePropertyBuilder* builder = manager != nullptr ? manager->GetBuilder(typeHash) : nullptr;
        if (builder == nullptr)
        {
            return false;
        }
        body = BodyOf(builder->GetTypeInfo());
        m_entries[m_next] = Entry{typeHash, true, body};
        m_lastFound = m_next;
        m_next = (m_next + 1) % kRecentTypeCount;
        return true;
    }

private:
    struct Entry
    {
        u32 m_typeHash = 0;
        bool m_known = false;
        Body m_body = Body{BODYKIND_NONE, 0};
    };
    Entry m_entries[kRecentTypeCount];
    unsigned m_next = 0;
    unsigned m_lastFound = kRecentTypeCount - 1;
};
} // namespace GamePropertyBinaryValidatorLocal
} // namespace

bool GamePropertyBinaryValidator::CheckFile(u8 const* data, u32 size, GamePropertyTypeInfo const* record)
{
    if (data == nullptr || record == nullptr)
    {
        return false;
    }
    Vantle::DataStreamReader reader(data, size, Vantle::Endian::ENDIANNESS_LITTLE);
    return CheckRecord(reader, record, true, 0);
}

bool GamePropertyBinaryValidator::CheckRecord(Vantle::DataStreamReader& reader, GamePropertyTypeInfo const* record,
                                              bool ownFile, int depth)
{
    using namespace GamePropertyBinaryValidatorLocal;
    return CheckRecordOf(reader, BodyOf(record), ownFile, depth);
}

bool GamePropertyBinaryValidator::CheckRecordOf(Vantle::DataStreamReader& reader,
                                                GamePropertyBinaryLayout::Body const& body, bool ownFile,
                                                int depth)
{
    using namespace GamePropertyBinaryValidatorLocal;
    if (depth > kMaxDepth)
    {
        return false;
    }
    u32 typeHash = 0;
    u8 removable = 0;
    if (!reader.Read(typeHash) || !CheckString(reader) || !reader.Read(removable))
    {
        return false;
    }
    switch (body.m_kind)
    {
    case BODYKIND_NONE:
        return true;
    case BODYKIND_FIXED:
        return CheckBytes(reader, body.m_size);
    case BODYKIND_STRING:
        return CheckString(reader);
    case BODYKIND_CONTAINER:
        return CheckContainerBody(reader, ownFile, depth);
    }
    return false;
}

bool GamePropertyBinaryValidator::CheckContainerBody(Vantle::DataStreamReader& reader, bool ownFile, int depth)
{
    u32 pathLength = 0;
    if (!reader.Read(pathLength) || pathLength > reader.GetRemaining() || !reader.ReadTextBody(nullptr, pathLength))
    {
        return false;
    }
    // A child whose content lives in its own file carries only its path here.
    if (!ownFile && pathLength > 0)
    {
        return true;
    }
    u32 count = 0;
    if (!reader.Read(count))
    {
        return false;
    }
    using namespace GamePropertyBinaryValidatorLocal;
    // Value records are checked where they lie in the block; containers (and a reader without
    // a block, or of the other byte order) go through the reader, record by record.
    u8 const* const block = Vantle::Endian::NeedsSwap(reader.GetEndianness()) ? nullptr : reader.GetBase();
    if (block != nullptr && depth + 1 <= kMaxDepth)
    {
        return CheckEntriesInBlock(reader, block, count, depth);
    }
    GamePropertyManager* manager = GamePropertyManager::GetInstance();
    RecentBodies bodies;
    // Each entry takes at least its 4-byte length, so a count the data cannot hold fails at
    // the first missing length instead of looping on.
    for (u32 index = 0; index < count; ++index)
    {
        u32 length = 0;
        if (!reader.Read(length) || length > reader.GetRemaining())
        {
            return false;
        }
        u32 typeHash = 0;
        if (block != nullptr && length >= kWordSize)
        {
            typeHash = WordAt(block + reader.GetPosition());
        }
        else
        {
            Vantle::DataStreamReader record = reader.MakeSubReader(length);
            record.Read(typeHash);
        }
        GamePropertyBinaryLayout::Body body{};
        // Entries of unknown types are skipped by the reader, so only their length matters.
        if (bodies.Find(manager, typeHash, body))
        {
            // The record is checked from its start, type word included.
            Vantle::DataStreamReader record = reader.MakeSubReader(length);
            if (!CheckRecordOf(record, body, false, depth + 1))
            {
                return false;
            }
        }
        reader.ReadTextBody(nullptr, length);
    }
    return !reader.HasError();
}

bool GamePropertyBinaryValidator::CheckEntriesInBlock(Vantle::DataStreamReader& reader, u8 const* block, u32 count,
                                                      int depth)
{
    using namespace GamePropertyBinaryValidatorLocal;
    GamePropertyManager* manager = GamePropertyManager::GetInstance();
    RecentBodies bodies;
    // The same checks as the reader's loop in CheckContainerBody, with the position kept here:
    // a file's thousands of entries are passed over without a reader's call per field.
    u32 const size = reader.GetSize();
    u32 const start = reader.GetPosition();
    u32 position = start;
    for (u32 index = 0; index < count; ++index)
    {
        if (size - position < kWordSize)
        {
            return false;
        }
        u32 const length = WordAt(block + position);
        position += kWordSize;
        if (length > size - position)
        {
            return false;
        }
        u32 const typeHash = length >= kWordSize ? WordAt(block + position) : 0;
        GamePropertyBinaryLayout::Body body{};
        // Entries of unknown types are skipped by the reader, so only their length matters.
        if (bodies.Find(manager, typeHash, body))
        {
            if (body.m_kind != BODYKIND_CONTAINER)
            {
                if (!IsWholeFlatRecord(block + position, length, body))
                {
                    return false;
                }
            }
            else
            {
                // The record is checked from its start, type word included.
                Vantle::DataStreamReader record(block + position, length, reader.GetEndianness());
                if (!CheckRecordOf(record, body, false, depth + 1))
                {
                    return false;
                }
            }
        }
        position += length;
    }
    reader.ReadTextBody(nullptr, position - start);
    return !reader.HasError();
}

bool GamePropertyBinaryValidator::CheckString(Vantle::DataStreamReader& reader)
{
    u32 length = 0;
    return reader.Read(length) && CheckBytes(reader, length);
}

bool GamePropertyBinaryValidator::CheckBytes(Vantle::DataStreamReader& reader, u32 count)
{
    return count <= reader.GetRemaining() && reader.ReadTextBody(nullptr, count);
}
