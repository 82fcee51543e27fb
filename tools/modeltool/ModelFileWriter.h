#pragma once

#include "core/base/Types.h"

#include <json/value.h>

#include <string>
#include <vector>

namespace Vantle
{

/// Writes the chunked layout that model and animation files share: keys, strings, floats and
/// counts, little-endian and packed.
class ModelFileWriter
{
public:
    /// A chunk key: its length, its bytes and a terminator.
    void WriteKey(std::string const& key);
    /// A string: its length, its bytes and a terminator.
    void WriteString(std::string const& text);
    void WriteFloat(float value);
    void WriteU32(u32 value);
    /// Three floats 0 to 255.
    void WriteColour(float red, float green, float blue);

    /// A material data block from a JSON object: each member's prefix ("rgb_", "f_", "b_", "s_")
    /// says how its value is written ([r, g, b] on the 0-255 scale, a number, a boolean or
    /// number, a string); "MatEnd" closes the block. False, with error set, for a member whose
    /// value does not fit its prefix or that has none.
    bool WriteMaterialData(Json::Value const& entries, std::string& error);

    std::vector<u8> const& Bytes() const { return m_bytes; }

private:
    std::vector<u8> m_bytes;
};

} // namespace Vantle
