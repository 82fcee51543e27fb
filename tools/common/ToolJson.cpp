#include "tools/common/ToolJson.h"

#include <cfloat>
#include <cmath>

namespace Vantle
{

namespace
{
std::string Quoted(std::string const& key)
{
    return "\"" + key + "\"";
}

// The member, or null when the holder has none; false (with the error) when the holder is no
// object, since looking a member up in anything else is what jsoncpp throws on.
bool Find(Json::Value const& holder, std::string const& key, Json::Value const*& member, std::string& error)
{
    member = nullptr;
    if (holder.isNull())
    {
        return true;
    }
    if (!holder.isObject())
    {
        error = "expected an object holding " + Quoted(key);
        return false;
    }
    Json::Value const* const found = holder.find(key.data(), key.data() + key.size());
    member = found != nullptr && !found->isNull() ? found : nullptr;
    return true;
}

bool Refuse(std::string const& key, char const* what, std::string& error)
{
    error = Quoted(key) + " is not " + what;
    return false;
}

// The member when it is of the kind `isKind` tells, or null when absent; false (with the error
// saying what it should be) when it is of another kind.
bool FindOfKind(Json::Value const& holder, std::string const& key, bool (Json::Value::*isKind)() const,
                char const* what, Json::Value const*& member, std::string& error)
{
    if (!Find(holder, key, member, error))
    {
        return false;
    }
    if (member != nullptr && !(member->*isKind)())
    {
        return Refuse(key, what, error);
    }
    return true;
}

// The member read with `as` when it is of the kind `isKind` tells; `out` kept when it is absent.
template <typename Out, typename As>
bool GetOfKind(Json::Value const& holder, std::string const& key, bool (Json::Value::*isKind)() const,
               char const* what, As (Json::Value::*as)() const, Out& out, std::string& error)
{
    Json::Value const* member = nullptr;
    if (!FindOfKind(holder, key, isKind, what, member, error))
    {
        return false;
    }
    if (member != nullptr)
    {
        out = Out((member->*as)());
    }
    return true;
}

// The member when it is of the kind `isKind` tells, or `empty` when it is absent.
bool GetContainer(Json::Value const& holder, std::string const& key, bool (Json::Value::*isKind)() const,
                  char const* what, Json::Value const& empty, Json::Value const*& out, std::string& error)
{
    Json::Value const* member = nullptr;
    if (!FindOfKind(holder, key, isKind, what, member, error))
    {
        return false;
    }
    out = member != nullptr ? member : &empty;
    return true;
}
} // namespace

bool ToolJson::GetString(Json::Value const& holder, std::string const& key, std::string& out, std::string& error)
{
    return GetOfKind(holder, key, &Json::Value::isString, "a string", &Json::Value::asString, out, error);
}

bool ToolJson::GetBool(Json::Value const& holder, std::string const& key, bool& out, std::string& error)
{
    return GetOfKind(holder, key, &Json::Value::isBool, "true or false", &Json::Value::asBool, out, error);
}

bool ToolJson::GetFloat(Json::Value const& holder, std::string const& key, float& out, std::string& error)
{
    Json::Value const* member = nullptr;
    if (!FindOfKind(holder, key, &Json::Value::isNumeric, "a number", member, error))
    {
        return false;
    }
    if (member == nullptr)
    {
        return true;
    }
    // Narrowed only once in range: a double beyond the float range narrows to undefined behaviour.
    double const number = member->asDouble();
    if (!std::isfinite(number) || std::fabs(number) > double(FLT_MAX))
    {
        return Refuse(key, "a number in the range of a float", error);
    }
    out = float(number);
    return true;
}

bool ToolJson::GetInt(Json::Value const& holder, std::string const& key, int& out, std::string& error)
{
    // isInt() also takes a real with no fraction, and only in the int range: asInt() then holds.
    return GetOfKind(holder, key, &Json::Value::isInt, "a whole number", &Json::Value::asInt, out, error);
}

bool ToolJson::GetUInt(Json::Value const& holder, std::string const& key, u32& out, std::string& error)
{
    return GetOfKind(holder, key, &Json::Value::isUInt, "a whole number of 0 or more", &Json::Value::asUInt, out,
                     error);
}

bool ToolJson::GetObject(Json::Value const& holder, std::string const& key, Json::Value const*& out,
                         std::string& error)
{
    static Json::Value const s_empty(Json::objectValue);
    return GetContainer(holder, key, &Json::Value::isObject, "an object", s_empty, out, error);
}

bool ToolJson::GetArray(Json::Value const& holder, std::string const& key, Json::Value const*& out,
                        std::string& error)
{
    static Json::Value const s_empty(Json::arrayValue);
    return GetContainer(holder, key, &Json::Value::isArray, "an array", s_empty, out, error);
}

bool ToolJson::GetStrings(Json::Value const& holder, std::string const& key, std::vector<std::string>& out,
                          std::string& error)
{
    Json::Value const* list = nullptr;
    if (!FindOfKind(holder, key, &Json::Value::isArray, "an array of strings", list, error))
    {
        return false;
    }
    if (list == nullptr)
    {
        return true;
    }
    std::vector<std::string> texts;
    for (Json::Value const& text : *list)
    {
        if (!text.isString())
        {
            return Refuse(key, "an array of strings", error);
        }
        texts.push_back(text.asString());
    }
    out.swap(texts);
    return true;
}

} // namespace Vantle
