#pragma once

#include "core/base/Types.h"
#include "core/text/AsciiString.h"

namespace Vantle
{

class ComponentInstantiationDefinition;

namespace QuoinUI
{
namespace Serialization
{

class SerializedScreenFileReader;

/// Reads binary screen files (".uiscreen") into definition trees. `LoadScreen` is the entry the UI
/// manager uses: a screen name in, a screen definition or the reason it was rejected out.
class SerializedScreenFileLoader
{
public:
    /// How a read ended.
    enum Result
    {
        SCREENFILERESULT_OK,
        /// The reader had read its file before: nothing was done.
        SCREENFILERESULT_ALREADY_READ,
        /// Wrong tag, byte order or version, or a damaged string-table block.
        SCREENFILERESULT_BAD_HEADER,
        /// No component list, or one with no components.
        SCREENFILERESULT_NO_COMPONENTS,
        /// A component packet failed or named an unknown type.
        SCREENFILERESULT_DAMAGED_COMPONENT,
    };

    /// Reads a whole screen file into the root and new nodes linked below it, in the order of the
    /// file: header and string tables, components, tree links, end word. Whatever was read before a
    /// failure stays in the root; nodes that end up outside the root's tree are freed.
    /// `failedComponent` (when given) receives the position of the first damaged component.
    static Result LoadFromSerializedData(ComponentInstantiationDefinition& root, SerializedScreenFileReader& reader,
                                         u32* failedComponent = nullptr);
    /// Reads one component packet into the node; false (and the node untouched) when the packet
    /// fails or its type index is out of range. `parentIndex` receives the packet's parent index.
    static bool Deserialize_Internal(ComponentInstantiationDefinition& node, SerializedScreenFileReader& reader,
                                     i32& parentIndex);

    /// "screens/" + name + ".uiscreen".
    static AsciiString ResolveScreenFileName(AsciiString const& screenName);
    /// Opens the named screen's file through the file manager and reads it into a new screen root
    /// (the caller owns it). A name that is not a plain file name, a missing file and a damaged file
    /// give null and an error naming the file and the reason.
    static ComponentInstantiationDefinition* LoadScreen(AsciiString const& screenName, AsciiString& error);
    /// Reads the screen file at the path (already checked by the caller) into a new screen root;
    /// null and an error naming the file and the reason when it is missing or damaged.
    static ComponentInstantiationDefinition* LoadScreenFile(AsciiString const& path, AsciiString& error);
    /// A short text for a result.
    static char const* DescribeResult(Result result);
};

} // namespace Serialization
} // namespace QuoinUI
} // namespace Vantle
