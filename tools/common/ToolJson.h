#pragma once

#include "core/base/Types.h"

#include <json/value.h>

#include <string>
#include <vector>

namespace Vantle
{
// Checked reads of the members of a tool's JSON source. jsoncpp's own accessors throw on a value
// of another kind (a text where a number belongs, a negative number read as unsigned, a member
// looked up in something that is no object) and the throw would end the tool; these refuse such a
// value with a one-line error naming the key, which the tool prints after the file's name.
//
// Every Get leaves `out` as it was, the default, when the member is absent or null. A `holder`
// that is null reads as an object without members; any other holder that is no object fails.
class ToolJson
{
public:
    static bool GetString(Json::Value const& holder, std::string const& key, std::string& out, std::string& error);
    static bool GetBool(Json::Value const& holder, std::string const& key, bool& out, std::string& error);
    // Any number a float holds.
    static bool GetFloat(Json::Value const& holder, std::string const& key, float& out, std::string& error);
    // Whole numbers only: 2.5 is refused, 2.0 is 2.
    static bool GetInt(Json::Value const& holder, std::string const& key, int& out, std::string& error);
    static bool GetUInt(Json::Value const& holder, std::string const& key, u32& out, std::string& error);
    // The member itself, which must be an object; an absent one reads as an empty object.
    static bool GetObject(Json::Value const& holder, std::string const& key, Json::Value const*& out,
                          std::string& error);
    // The member itself, which must be an array; an absent one reads as an empty array.
    static bool GetArray(Json::Value const& holder, std::string const& key, Json::Value const*& out,
                         std::string& error);
    // An array of texts, which replace those of `out`.
    static bool GetStrings(Json::Value const& holder, std::string const& key, std::vector<std::string>& out,
                           std::string& error);
};
} // namespace Vantle
