// The checked reads every data tool takes its JSON source's values with: a value of another kind
// is an ordinary failure naming the key, never a throw, and leaves the reader's default alone.
#include "core/json/JsonParser.h"
#include "tools/common/ToolJson.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace
{
namespace ToolJsonTestLocal
{
using Vantle::ToolJson;

// The values index kKindNames and kDefaultsShown, so the enum and both arrays must keep the same
// order and length.
enum Kind
{
    KIND_STRING,
    KIND_BOOL,
    KIND_FLOAT,
    KIND_INT,
    KIND_UINT,
    KIND_OBJECT,
    KIND_ARRAY,
    KIND_STRINGS,
};

char const* const kKindNames[] = {"string", "bool", "float", "int", "uint", "object", "array", "strings"};
// What Read shows of each kind's default, before any getter has run.
char const* const kDefaultsShown[] = {"default", "true", "7.5", "-7", "7", "none", "none", "default;"};

// Reads member "n" of the holder with the getter of the kind, starting from a default of each
// kind, and shows what the reader holds afterwards as text.
bool Read(Kind kind, std::string const& json, std::string& shown, std::string& error)
{
    Json::Value holder;
    // An expectation only, since the ASSERT macros cannot be used in a function that returns a
    // value. Bad JSON in a table row is reported here, and the getter still runs.
    EXPECT_TRUE(Vantle::JsonParser::Parse(json, holder)) << json;
    std::ostringstream text;
    bool read = false;
    // Each default below differs from what the reading table expects for a present member of that
    // kind, so a getter that returns true without storing anything is caught.
    switch (kind)
    {
    case KIND_STRING:
    {
        std::string value = "default";
        read = ToolJson::GetString(holder, "n", value, error);
        text << value;
        break;
    }
    case KIND_BOOL:
    {
        bool value = true;
        read = ToolJson::GetBool(holder, "n", value, error);
        text << (value ? "true" : "false");
        break;
    }
    case KIND_FLOAT:
    {
        float value = 7.5f;
        read = ToolJson::GetFloat(holder, "n", value, error);
        // The stream's default of six significant digits shows the table's floats in their short
        // form: 7.5, 0.25, and -3 without a fraction.
        text << value;
        break;
    }
    case KIND_INT:
    {
        int value = -7;
        read = ToolJson::GetInt(holder, "n", value, error);
        text << value;
        break;
    }
    case KIND_UINT:
    {
        u32 value = 7;
        read = ToolJson::GetUInt(holder, "n", value, error);
        text << value;
        break;
    }
    case KIND_OBJECT:
    case KIND_ARRAY:
    {
        // Starting from null lets the text tell three outcomes apart: a refusal leaves the pointer
        // null and shows "none", an absent or null member gives an empty value and shows "object
        // of 0" or "array of 0", and a member of the kind shows its size.
        Json::Value const* value = nullptr;
        read = kind == KIND_OBJECT ? ToolJson::GetObject(holder, "n", value, error)
                                   : ToolJson::GetArray(holder, "n", value, error);
        if (value == nullptr)
            text << "none";
        else
            text << (value->isObject() ? "object of " : value->isArray() ? "array of " : "other of ") << value->size();
        break;
    }
    case KIND_STRINGS:
    {
        std::vector<std::string> value = {"default"};
        read = ToolJson::GetStrings(holder, "n", value, error);
        // A semicolon closes each item, so an empty array, shown as "", differs from the untouched
        // default, shown as "default;".
        for (std::string const& item : value)
            text << item << ";";
        break;
    }
    }
    shown = text.str();
    return read;
}

struct ReadCase
{
    Kind kind;
    char const* json;
    char const* shown;
};

TEST(ToolJsonTest, AValueOfTheKindIsReadAndAnAbsentOrNullOneLeavesTheDefault)
{
    // Some rows sit on an edge: 2.0 is taken as an int because it has no fraction, and 2147483647
    // and 4294967295 are the largest values an int and a u32 hold. A document that is null as a
    // whole counts as a holder without members.
    ReadCase const cases[] = {
        {KIND_STRING, R"({"n": "text"})", "text"},
        {KIND_STRING, R"({"n": ""})", ""},
        {KIND_STRING, R"({"other": 1})", "default"},
        {KIND_STRING, R"({"n": null})", "default"},
        {KIND_STRING, "null", "default"},
        {KIND_BOOL, R"({"n": false})", "false"},
        {KIND_BOOL, R"({})", "true"},
        {KIND_FLOAT, R"({"n": 0.25})", "0.25"},
        {KIND_FLOAT, R"({"n": -3})", "-3"},
        {KIND_FLOAT, R"({})", "7.5"},
        {KIND_INT, R"({"n": -3})", "-3"},
        {KIND_INT, R"({"n": 2.0})", "2"},
        {KIND_INT, R"({"n": 2147483647})", "2147483647"},
        {KIND_INT, R"({})", "-7"},
        {KIND_UINT, R"({"n": 0})", "0"},
        {KIND_UINT, R"({"n": 4294967295})", "4294967295"},
        {KIND_UINT, R"({})", "7"},
        {KIND_OBJECT, R"({"n": {"a": 1, "b": 2}})", "object of 2"},
        {KIND_OBJECT, R"({})", "object of 0"},
        {KIND_ARRAY, R"({"n": [1, "two", null]})", "array of 3"},
        {KIND_ARRAY, R"({"n": null})", "array of 0"},
        {KIND_STRINGS, R"({"n": ["a", "b"]})", "a;b;"},
        {KIND_STRINGS, R"({"n": []})", ""},
        {KIND_STRINGS, R"({})", "default;"},
    };
    for (ReadCase const& c : cases)
    {
        SCOPED_TRACE(std::string(kKindNames[c.kind]) + " " + c.json);
        std::string shown;
        std::string error;
        EXPECT_TRUE(Read(c.kind, c.json, shown, error)) << error;
        EXPECT_EQ(c.shown, shown);
        EXPECT_EQ("", error);
    }
}

// Has no field for the shown value: a refusal must leave the default, so the expected text comes
// from kDefaultsShown.
struct RefusalCase
{
    Kind kind;
    char const* json;
    char const* error;
};

TEST(ToolJsonTest, AValueOfAnotherKindIsRefusedWithOneLineNamingTheKeyAndTheDefaultKept)
{
    // Some numbers lie just past the limits: 2147483648 and 4294967296 are one too many, and -1e39
    // fits a double but is beyond a float, which ends near 3.4e38. Kinds are not converted into
    // each other either: 1 is not true, and "2" is not a whole number.
    RefusalCase const cases[] = {
        {KIND_STRING, R"({"n": 5})", "\"n\" is not a string"},
        {KIND_STRING, R"({"n": ["a"]})", "\"n\" is not a string"},
        {KIND_STRING, R"({"n": {"a": "b"}})", "\"n\" is not a string"},
        {KIND_BOOL, R"({"n": 1})", "\"n\" is not true or false"},
        {KIND_BOOL, R"({"n": "true"})", "\"n\" is not true or false"},
        {KIND_FLOAT, R"({"n": "fast"})", "\"n\" is not a number"},
        {KIND_FLOAT, R"({"n": true})", "\"n\" is not a number"},
        {KIND_FLOAT, R"({"n": [1]})", "\"n\" is not a number"},
        {KIND_FLOAT, R"({"n": 1e300})", "\"n\" is not a number in the range of a float"},
        {KIND_FLOAT, R"({"n": -1e39})", "\"n\" is not a number in the range of a float"},
        {KIND_INT, R"({"n": 2.5})", "\"n\" is not a whole number"},
        {KIND_INT, R"({"n": 2147483648})", "\"n\" is not a whole number"},
        {KIND_INT, R"({"n": "2"})", "\"n\" is not a whole number"},
        {KIND_UINT, R"({"n": -1})", "\"n\" is not a whole number of 0 or more"},
        {KIND_UINT, R"({"n": 4294967296})", "\"n\" is not a whole number of 0 or more"},
        {KIND_UINT, R"({"n": 0.5})", "\"n\" is not a whole number of 0 or more"},
        {KIND_UINT, R"({"n": false})", "\"n\" is not a whole number of 0 or more"},
        {KIND_OBJECT, R"({"n": [1]})", "\"n\" is not an object"},
        {KIND_OBJECT, R"({"n": "x"})", "\"n\" is not an object"},
        {KIND_ARRAY, R"({"n": {"a": 1}})", "\"n\" is not an array"},
        {KIND_STRINGS, R"({"n": "a"})", "\"n\" is not an array of strings"},
        {KIND_STRINGS, R"({"n": ["a", 1]})", "\"n\" is not an array of strings"},
        // Members are looked up only in objects.
        {KIND_STRING, R"([1, 2])", "expected an object holding \"n\""},
        {KIND_UINT, R"("n")", "expected an object holding \"n\""},
        {KIND_OBJECT, "5", "expected an object holding \"n\""},
        {KIND_STRINGS, "true", "expected an object holding \"n\""},
    };
    for (RefusalCase const& c : cases)
    {
        SCOPED_TRACE(std::string(kKindNames[c.kind]) + " " + c.json);
        std::string shown;
        std::string error;
        EXPECT_FALSE(Read(c.kind, c.json, shown, error));
        EXPECT_EQ(c.error, error);
        // This matters most for ["a", 1], where the first item is good: a getter that filled the
        // vector as it went would show something other than "default;" here.
        EXPECT_EQ(kDefaultsShown[c.kind], shown);
    }
}

} // namespace ToolJsonTestLocal
} // namespace
