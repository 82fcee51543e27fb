/*
 * Converts between save-file attributes and fixed-width integers; the readers set their output on
 * success and leave it untouched on failure.
 */
#include "SaveValues.h"

#include <cerrno>
#include <cstdlib>
#include <limits>
#include <string>

namespace SaveValues
{

bool ReadI32(TiXmlElement const* element, char const* name, i32& out)
{
    char const* text = element != nullptr ? element->Attribute(name) : nullptr;
    if (text == nullptr || *text == '\0')
    {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    long long const value = std::strtoll(text, &end, 10);
    // A 64-bit parse lets the comparison catch 2147483648, one past the limit; errno catches
    // longer numbers, and *end catches "12x" or text without digits.
    if (errno != 0 || *end != '\0' || value < std::numeric_limits<i32>::min() || value > std::numeric_limits<i32>::max())
    {
        return false;
    }
    out = static_cast<i32>(value);
    return true;
}

bool ReadU64(TiXmlElement const* element, char const* name, u64& out)
{
    char const* text = element != nullptr ? element->Attribute(name) : nullptr;
    // strtoull accepts a minus sign and wraps, so "-1" would read as 18446744073709551615;
    // demanding a leading digit refuses it.
    if (text == nullptr || *text < '0' || *text > '9')
    {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    unsigned long long const value = std::strtoull(text, &end, 10);
    if (errno != 0 || *end != '\0')
    {
        return false;
    }
    out = static_cast<u64>(value);
    return true;
}

void WriteI32(TiXmlElement* element, char const* name, i32 value)
{
    element->SetAttribute(name, static_cast<int>(value));
}

void WriteU64(TiXmlElement* element, char const* name, u64 value)
{
    element->SetAttribute(name, std::to_string(value).c_str());
}

TiXmlElement* AddChild(TiXmlNode* parent, char const* name)
{
    TiXmlElement* child = new TiXmlElement(name);
    // The parent owns the child from here and deletes it.
    parent->LinkEndChild(child);
    return child;
}

} // namespace SaveValues
