#pragma once

#include "core/text/AsciiString.h"

class GamePropertyContainer;
namespace Vantle
{
class DataStreamReader;
class DataStreamWriter;
} // namespace Vantle

/// A container in a ".prop" file: the common part, the path of its own file, then (unless that
/// file holds them) the count of saved children and one length-prefixed record for each.
class GamePropertyContainerBinaryForm
{
public:
    /// The common part, the path, then (in place) the counted, length-prefixed child records.
    static void Parse(GamePropertyContainer& container, Vantle::DataStreamReader& reader);
    static void Write(GamePropertyContainer& container, Vantle::DataStreamWriter& writer);
    /// Reads the ".prop" file beside the path into the container; false when there is none or
    /// it fails the check of GamePropertyBinaryValidator (the tree is then untouched).
    static bool ReadFile(GamePropertyContainer& container, Vantle::AsciiString const& path);
    /// Writes the container's record to the ".prop" file beside the path.
    static void WriteFile(GamePropertyContainer& container, Vantle::AsciiString const& path);
};
