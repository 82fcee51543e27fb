/*
 * Packs the yes/no properties of an entry into one word, one bit each, so a whole header can be
 * copied or compared at once.
 */
#pragma once

#include "core/base/Types.h"

namespace Vantle
{

/// One word of flags per property entry.
class UIPropertyMapEntryHeader
{
public:
    static constexpr u32 kExplicit = 1u << 0;
    static constexpr u32 kAffectsLayout = 1u << 1;
    static constexpr u32 kAffectsParentLayout = 1u << 2;
    static constexpr u32 kAffectsTransform = 1u << 3;

    constexpr UIPropertyMapEntryHeader() : m_flags(0) {}
    constexpr explicit UIPropertyMapEntryHeader(u32 flags) : m_flags(flags) {}

    constexpr u32 GetFlags() const { return m_flags; }
    constexpr bool Has(u32 flag) const { return (m_flags & flag) != 0; }
    // Leaves the other bits alone: with flags 0b0101, switching off `kAffectsParentLayout`
    // (0b0100) gives 0b0001.
    void Set(u32 flag, bool on) { m_flags = on ? (m_flags | flag) : (m_flags & ~flag); }

    constexpr bool operator==(UIPropertyMapEntryHeader const& other) const { return m_flags == other.m_flags; }

private:
    u32 m_flags;
};

} // namespace Vantle
