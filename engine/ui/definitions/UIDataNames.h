#pragma once

#include "core/text/AsciiString.h"

namespace Vantle
{
namespace QuoinUI
{
namespace UIDataNames
{

/// Element names of the UI's XML files: two characters match when they are equal or differ by
/// exactly 32 (ASCII letter case). Null matches nothing.
bool ElementNameMatches(char const* name, char const* expected);

/// A name from data that is joined to a folder: not empty, no path separator, no ".." and no
/// drive or absolute root, so the joined path stays inside the folder.
bool IsPlainFileName(AsciiString const& name);

} // namespace UIDataNames
} // namespace QuoinUI
} // namespace Vantle
