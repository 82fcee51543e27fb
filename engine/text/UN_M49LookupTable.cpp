/*
 * Parses a binary block of region records into three arrays and answers code and containment
 * questions from them. The load calls all end in LoadBlob, which fills local arrays and publishes
 * them only once the whole block has passed its checks. Lookups turn subtag text into a number,
 * then climb from the inner region through its parents. The binary searches rely on the block's
 * own order, so its letter records must be sorted by letters and its containment records by
 * region. Loading replaces the arrays without taking a lock, so it must not overlap lookups.
 */
#include "text/UN_M49LookupTable.h"

#include "text/IFileSystemReference.h"
#include "text/LocaleDataSource.h"
#include "text/LocaleText.h"

#include <algorithm>
#include <cstring>

namespace Vantle
{
namespace Locale
{
namespace UN_M49
{
namespace
{
const u32 kMarkValue = 0x01020304;
const u32 kVersion = 1;
// Mark, version and first record count: 4 + 4 + 2 bytes. LoadBlob indexes the first eight bytes
// directly on the strength of this minimum.
const u32 kMinimumSize = 10;
// Stored in m_first, it says that m_second is the parent's code itself and not the end of a range
// in the parent list.
const u16 kSingleParent = 0xFFFF;
const u32 kMaximumDigits = 3;
const size_t kMatchLength = 32;
// Containment never runs deeper than the world's few levels; a deeper chain is a cycle in a bad file.
const u32 kMaximumDepth = 32;

// Bounded cursor over the block, starting at byte 8, just past the mark and version. The position
// never passes the size, so the subtraction in U16 cannot wrap; that needs a block of at least
// eight bytes. A failed read changes neither the position nor the value.
class BlockReader
{
public:
    BlockReader(u8 const* data, u32 size, bool bigEndian) : m_data(data), m_size(size), m_position(8), m_big(bigEndian)
    {
    }
    bool U16(u16& value)
    {
        if (m_size - m_position < 2)
        {
            return false;
        }
        u8 const* p = m_data + m_position;
        value = m_big ? u16((p[0] << 8) | p[1]) : u16(p[0] | (p[1] << 8));
        m_position += 2;
        return true;
    }
    bool Byte(char& value)
    {
        if (m_position >= m_size)
        {
            return false;
        }
        value = char(m_data[m_position++]);
        return true;
    }

private:
    u8 const* m_data;
    u32 m_size;
    u32 m_position;
    bool m_big;
};

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char UpperAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}
} // namespace

LookupTable& LookupTable::GetInstance()
{
    static LookupTable s_instance;
    return s_instance;
}

bool LookupTable::Load(char const* path, u32 fileSystemId)
{
    IFileSystemReference reference;
    reference.m_fileSystemId = fileSystemId;
    std::vector<u8> bytes;
    return reference.ReadWholeFile(path, bytes) && LoadBlob(bytes.data(), u32(bytes.size()));
}

bool LookupTable::Load(char const* path, IFileSystem* fileSystem)
{
    IFileSystemReference reference;
    reference.m_fileSystem = fileSystem;
    std::vector<u8> bytes;
    return reference.ReadWholeFile(path, bytes) && LoadBlob(bytes.data(), u32(bytes.size()));
}

// A table loaded earlier from another source also counts as loaded and is kept.
bool LookupTable::LoadDefault()
{
    if (m_loaded)
    {
        return true;
    }
    std::vector<u8> bytes;
    return LocaleDataSource::ReadFile(LocaleDataSource::kM49File, bytes) && LoadBlob(bytes.data(), u32(bytes.size()));
}

void LookupTable::Unload()
{
    m_alpha2.clear();
    m_containment.clear();
    m_parents.clear();
    m_loaded = false;
}

bool LookupTable::LoadBlob(u8 const* block, u32 size)
{
    Unload();
    if (block == nullptr || size < kMinimumSize)
    {
        return false;
    }
    // The first four bytes are read in both orders, and the order that yields the mark governs the
    // rest. 04 03 02 01 is a little-endian block, 01 02 03 04 a big-endian one.
    u32 const little = u32(block[0]) | (u32(block[1]) << 8) | (u32(block[2]) << 16) | (u32(block[3]) << 24);
    u32 const big = u32(block[3]) | (u32(block[2]) << 8) | (u32(block[1]) << 16) | (u32(block[0]) << 24);
    bool const bigEndian = big == kMarkValue;
    if (little != kMarkValue && !bigEndian)
    {
        return false;
    }
    u32 const version = bigEndian ? (u32(block[7]) | (u32(block[6]) << 8) | (u32(block[5]) << 16) |
                                     (u32(block[4]) << 24))
                                  : (u32(block[4]) | (u32(block[5]) << 8) | (u32(block[6]) << 16) |
                                     (u32(block[7]) << 24));
    if (version != kVersion)
    {
        return false;
    }
    BlockReader reader(block, size, bigEndian);
    std::vector<Alpha2> alpha2;
    std::vector<Containment> containment;
    std::vector<u16> parents;
    u16 count = 0;
    if (!reader.U16(count))
    {
        return false;
    }
    // The 16-bit count caps this allocation at 65535 records, even when the block turns out to be
    // too short for them.
    alpha2.resize(count);
    for (Alpha2& record : alpha2)
    {
        if (!reader.Byte(record.m_letters[0]) || !reader.Byte(record.m_letters[1]) || !reader.U16(record.m_code))
        {
            return false;
        }
    }
    if (!reader.U16(count))
    {
        return false;
    }
    containment.resize(count);
    for (Containment& record : containment)
    {
        if (!reader.U16(record.m_region) || !reader.U16(record.m_first) || !reader.U16(record.m_second))
        {
            return false;
        }
    }
    if (!reader.U16(count))
    {
        return false;
    }
    parents.resize(count);
    for (u16& parent : parents)
    {
        if (!reader.U16(parent))
        {
            return false;
        }
    }
    // A parent range must lie inside the parent list.
    for (Containment const& record : containment)
    {
        // The range end is exclusive, so it may equal the list size, and equal ends mean no
        // parents. Contains indexes m_parents without a further check and depends on this one.
        if (record.m_first != kSingleParent && (record.m_first > record.m_second || record.m_second > parents.size()))
        {
            return false;
        }
    }
    m_alpha2 = std::move(alpha2);
    m_containment = std::move(containment);
    m_parents = std::move(parents);
    m_loaded = true;
    return true;
}

u16 LookupTable::ToRegionCode(char const* text) const
{
    if (text == nullptr || text[0] == 0)
    {
        return kNoRegion;
    }
    if (!IsLetter(text[0]) && !IsLetter(text[1]))
    {
        u32 value = 0;
        u32 digits = 0;
        for (char const* c = text; *c != 0; ++c)
        {
            // At most three digits pass, so "840" gives 840 and "0840" is rejected. The largest
            // result, 999, cannot be mistaken for kNoRegion.
            if (*c < '0' || *c > '9' || ++digits > kMaximumDigits)
            {
                return kNoRegion;
            }
            value = value * 10 + u32(*c - '0');
        }
        return u16(value);
    }
    if (IsLetter(text[0]) && IsLetter(text[1]) && text[2] == 0)
    {
        // Input is raised to upper case, so "us" finds a record stored as "US"; the records
        // themselves are compared as stored.
        char const key[2] = {UpperAscii(text[0]), UpperAscii(text[1])};
        auto found = std::lower_bound(m_alpha2.begin(), m_alpha2.end(), key, [](Alpha2 const& record, char const* k) {
            return std::memcmp(record.m_letters, k, 2) < 0;
        });
        if (found != m_alpha2.end() && std::memcmp(found->m_letters, key, 2) == 0)
        {
            return found->m_code;
        }
    }
    return kNoRegion;
}

bool LookupTable::RegionAContainsB(u16 a, u16 b) const
{
    return Contains(a, b, 0);
}

// Climbs from b towards the root looking for a. Single parents are followed in the loop and parent
// ranges by recursion; both kinds of step add to depth, which bounds the climb when the records
// form a cycle.
bool LookupTable::Contains(u16 a, u16 b, u32 depth) const
{
    while (depth < kMaximumDepth)
    {
        if (a == b)
        {
            return true;
        }
        auto found = std::lower_bound(m_containment.begin(), m_containment.end(), b,
                                      [](Containment const& record, u16 code) { return record.m_region < code; });
        // A region without a record of its own has no parent, so the climb ends here.
        if (found == m_containment.end() || found->m_region != b)
        {
            return false;
        }
        if (found->m_first == kSingleParent)
        {
            b = found->m_second;
            ++depth;
            continue;
        }
        for (u32 i = found->m_first; i < found->m_second; ++i)
        {
            if (Contains(a, m_parents[i], depth + 1))
            {
                return true;
            }
        }
        return false;
    }
    return false;
}

bool LookupTable::RegionCodesMatch(char const* x, char const* y) const
{
    if (x == y)
    {
        return true;
    }
    if (x == nullptr || y == nullptr)
    {
        return false;
    }
    u16 const a = ToRegionCode(x);
    u16 const b = ToRegionCode(y);
    if (a != kNoRegion && b != kNoRegion)
    {
        return a == b || RegionAContainsB(a, b) || RegionAContainsB(b, a);
    }
    // Two unknown subtags are compared as text through LowerAscii, and agreement over the first
    // kMatchLength characters is enough. One known and one unknown subtag never match.
    if (a == kNoRegion && b == kNoRegion)
    {
        size_t i = 0;
        for (; i < kMatchLength && x[i] != 0 && LowerAscii(x[i]) == LowerAscii(y[i]); ++i)
        {
        }
        return i == kMatchLength || LowerAscii(x[i]) == LowerAscii(y[i]);
    }
    return false;
}
} // namespace UN_M49
} // namespace Locale
} // namespace Vantle
