#pragma once

#include "core/base/Types.h"

namespace Vantle
{
// A four-part version number (major.minor.patch.build) with a total order.
class Version
{
public:
    Version() = default;
    Version(int major, int minor, int patch, int build) : m_major(major), m_minor(minor), m_patch(patch), m_build(build) {}

    int GetMajor() const { return m_major; }

    // -1, 0 or 1, comparing major, minor, patch and build in turn as signed numbers.
    static int Compare(Version const& left, Version const& right);
    bool operator<=(Version const& other) const { return Compare(*this, other) <= 0; }

private:
    i32 m_major = 0;
    i32 m_minor = 0;
    i32 m_patch = 0;
    i32 m_build = 0;
};

// Generic text deserialisation of values; each type supplies its form.
template <typename T>
T Deserialize(char const* text);

// The parsed version, whether or not the text was valid.
template <>
Version Deserialize<Version>(char const* text);
} // namespace Vantle
