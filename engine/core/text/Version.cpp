/*
 * Orders versions part by part and builds them from text through VersionParser.
 */
#include "core/text/Version.h"

#include "core/text/VersionParser.h"

namespace
{
namespace VersionLocal
{
inline int CompareParts(i32 left, i32 right)
{
    return left < right ? -1 : (left > right ? 1 : 0);
}
} // namespace VersionLocal
} // namespace

namespace Vantle
{
int Version::Compare(Version const& left, Version const& right)
{
    if (int const major = VersionLocal::CompareParts(left.m_major, right.m_major))
        return major;
    if (int const minor = VersionLocal::CompareParts(left.m_minor, right.m_minor))
        return minor;
    if (int const patch = VersionLocal::CompareParts(left.m_patch, right.m_patch))
        return patch;
    return VersionLocal::CompareParts(left.m_build, right.m_build);
}

template <>
Version Deserialize<Version>(char const* text)
{
    Version version;
    VersionParser::TryParse(text, version);
    return version;
}
} // namespace Vantle
