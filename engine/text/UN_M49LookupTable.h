#pragma once

#include "core/base/Types.h"

#include <vector>

namespace Vantle
{
class IFileSystem;

namespace Locale
{
namespace UN_M49
{
// Two-letter region codes to UN M.49 numbers, and which regions contain which, read
// whole from "m49lookup.dat" in either byte order. One instance per process.
class LookupTable
{
public:
    static const u16 kNoRegion = 0xFFFF;

    static LookupTable& GetInstance();

    bool Load(char const* path, u32 fileSystemId);
    bool Load(char const* path, IFileSystem* fileSystem);
    // Loads from the locale data source; true when loaded (now or before).
    bool LoadDefault();
    // Takes a copy of the block in host order; a rejected block leaves the table unloaded.
    bool LoadBlob(u8 const* block, u32 size);
    void Unload();
    bool IsLoaded() const { return m_loaded; }

    // The M.49 number of a region subtag (two letters or up to three digits), or kNoRegion.
    u16 ToRegionCode(char const* text) const;
    // True when a is b or contains it.
    bool RegionAContainsB(u16 a, u16 b) const;
    // True when the subtags name the same region or one contains the other.
    bool RegionCodesMatch(char const* x, char const* y) const;

private:
    struct Alpha2
    {
        char m_letters[2];
        u16 m_code;
    };
    struct Containment
    {
        u16 m_region;
        u16 m_first;
        u16 m_second;
    };

    LookupTable() = default;
    bool Contains(u16 a, u16 b, u32 depth) const;

    std::vector<Alpha2> m_alpha2;
    std::vector<Containment> m_containment;
    std::vector<u16> m_parents;
    bool m_loaded = false;
};
} // namespace UN_M49
} // namespace Locale
} // namespace Vantle
