#pragma once

#include "core/base/Types.h"

namespace Vantle
{

/// What a texture of the game may be once decoded: every reader and converter that decodes
/// pixels holds a picture to these, so that a small file declaring a huge picture is refused
/// before its pixels are allocated. Where a GL context exists its maximum texture size should be
/// set as the side; the defaults are the limits without one.
class TextureLimits
{
public:
    static constexpr unsigned kDefaultMaxSide = 8192;
    static constexpr u64 kDefaultMaxDecodedBytes = u64(256) << 20;

    /// Largest width or height, and largest decoded size in bytes (all layers together).
    static void Set(unsigned maxSide, u64 maxDecodedBytes);
    static unsigned GetMaxSide();
    static u64 GetMaxDecodedBytes();

    /// True when a width x height picture of decodedBytes bytes is within the limits.
    static bool Allow(unsigned width, unsigned height, u64 decodedBytes);
};

} // namespace Vantle
