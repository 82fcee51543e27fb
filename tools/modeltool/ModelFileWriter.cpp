/*
 * Appends keys, strings, numbers and material data blocks to one growing byte buffer, which
 * callers read back through Bytes. Counts, lengths and floats all pass through WriteU32, which
 * alone fixes their byte order. WriteMaterialData checks each member before writing it, but what
 * it has already appended stays in the buffer when a later member fails, so a caller must then
 * drop the whole writer.
 */
#include "tools/modeltool/ModelFileWriter.h"

#include <cstring>

namespace
{
namespace ModelFileWriterLocal
{
const std::size_t kColourComponents = 3;

// Ignores case on the key's side only, so prefix has to be given in lower case: "RGB_Tint" matches
// "rgb_".
bool HasPrefix(std::string const& key, char const* prefix)
{
    std::size_t const length = std::strlen(prefix);
    if (key.size() < length)
    {
        return false;
    }
    for (std::size_t i = 0; i < length; ++i)
    {
        char const c = key[i];
        char const lower = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
        if (lower != prefix[i])
        {
            return false;
        }
    }
    return true;
}
} // namespace ModelFileWriterLocal
} // namespace

namespace Vantle
{

void ModelFileWriter::WriteKey(std::string const& key)
{
    WriteString(key);
}

void ModelFileWriter::WriteString(std::string const& text)
{
    // The length leaves out the terminator: "MatEnd" has length 6 and takes 4 + 6 + 1 = 11 bytes.
    WriteU32(u32(text.size()));
    m_bytes.insert(m_bytes.end(), text.begin(), text.end());
    m_bytes.push_back(0);
}

void ModelFileWriter::WriteFloat(float value)
{
    u32 word = 0;
    // Copies the bits instead of converting the number: 1.0f becomes 0x3F800000, stored as 00 00
    // 80 3F.
    std::memcpy(&word, &value, sizeof(word));
    WriteU32(word);
}

void ModelFileWriter::WriteU32(u32 value)
{
    for (int shift = 0; shift < 32; shift += 8)
    {
        m_bytes.push_back(u8(value >> shift));
    }
}

void ModelFileWriter::WriteColour(float red, float green, float blue)
{
    WriteFloat(red);
    WriteFloat(green);
    WriteFloat(blue);
}

bool ModelFileWriter::WriteMaterialData(Json::Value const& entries, std::string& error)
{
    using ModelFileWriterLocal::HasPrefix;
    if (!entries.isObject())
    {
        error = "material data must be an object";
        return false;
    }
    // The block's leading float: read and ignored.
    WriteFloat(0.0f);
    for (std::string const& key : entries.getMemberNames())
    {
        Json::Value const& value = entries[key];
        if (HasPrefix(key, "rgb_"))
        {
            if (!value.isArray() || value.size() != ModelFileWriterLocal::kColourComponents || !value[0].isNumeric()
                || !value[1].isNumeric() || !value[2].isNumeric())
            {
                error = "\"" + key + "\" needs [red, green, blue]";
                return false;
            }
            WriteKey(key);
            WriteColour(value[0].asFloat(), value[1].asFloat(), value[2].asFloat());
        }
        else if (HasPrefix(key, "f_") || HasPrefix(key, "b_"))
        {
            if (!value.isNumeric() && !value.isBool())
            {
                error = "\"" + key + "\" needs a number";
                return false;
            }
            WriteKey(key);
            // Both prefixes share one stored form, a float, so true becomes 1 and false 0.
            WriteFloat(value.isBool() ? (value.asBool() ? 1.0f : 0.0f) : value.asFloat());
        }
        else if (HasPrefix(key, "s_"))
        {
            if (!value.isString())
            {
                error = "\"" + key + "\" needs a string";
                return false;
            }
            WriteKey(key);
            WriteString(value.asString());
        }
        else
        {
            error = "\"" + key + "\" has no value prefix (rgb_, f_, b_ or s_)";
            return false;
        }
    }
    // No member count precedes the block, so this string is what marks its end.
    WriteString("MatEnd");
    return true;
}

} // namespace Vantle
