#pragma once

#include "core/base/Types.h"

class GamePropertyTypeInfo;

namespace Vantle
{
class DataStreamReader;
}

namespace GamePropertyBinaryLayout
{
struct Body;
}

/// Checks a ".prop" file before any of it is read into the tree. The format has no header or
/// checksum, so the check is structural: every length and count must fit in the bytes that
/// remain of its record, every record must hold its whole body and nesting stays within a
/// bound. A file that fails is rejected as a whole, so a truncated or damaged file never leaves
/// a half-read tree behind. Values themselves (a flipped bit in a float) cannot be checked.
class GamePropertyBinaryValidator
{
public:
    /// Records nested deeper than this are rejected (they would only come from damaged data).
    static constexpr int kMaxDepth = 64;

    /// True when `data` holds one whole record for the root container of type `record` (read
    /// with its own-file flag set, so its children are always in place).
    static bool CheckFile(u8 const* data, u32 size, GamePropertyTypeInfo const* record);

private:
    static bool CheckRecord(Vantle::DataStreamReader& reader, GamePropertyTypeInfo const* record, bool ownFile,
                            int depth);
    /// CheckRecord with the body layout of the record's type already worked out.
    static bool CheckRecordOf(Vantle::DataStreamReader& reader, GamePropertyBinaryLayout::Body const& body,
                              bool ownFile, int depth);
    static bool CheckContainerBody(Vantle::DataStreamReader& reader, bool ownFile, int depth);
    /// The `count` entries of a container body at the reader's position, in `block` (the
    /// reader's bytes, in the processor's byte order); the reader moves past them.
    static bool CheckEntriesInBlock(Vantle::DataStreamReader& reader, u8 const* block, u32 count, int depth);
    static bool CheckString(Vantle::DataStreamReader& reader);
    static bool CheckBytes(Vantle::DataStreamReader& reader, u32 count);
};
