#pragma once

namespace Vantle
{
namespace GameCore
{
namespace Serialization
{

/// Whether a file path taken from an entity file may be opened: relative (no leading separator,
/// no drive root), and no ".." element climbs above the start, so once normalised the path has
/// no ".." left and stays below the file systems' roots.
bool IsContainedEntityPath(char const* path);

} // namespace Serialization
} // namespace GameCore
} // namespace Vantle
